// The point tables of the three flowchart symbols whose edges are sampled curves: the
// document's wavy bottom (also the front sheet of the multiple documents), the punched tape's
// two waves and the stored data's curved sides. Each table is transcribed once and read by the
// drawing and by its tests.
#pragma once
#include "platform/win/Rect.h"

constexpr int kDocumentPoints = 20;
constexpr int kTapeSteps = 13;
constexpr int kTapePoints = 105;
constexpr int kStoredDataSteps = 12;
constexpr int kStoredDataPoints = 55;

// The box edges a document point is measured from; the wave line lies a fifth of the height
// above the bottom.
enum DocumentEdge { kDocLeft, kDocRight, kDocTop, kDocBottom, kDocWave };

// base + num × (width or height) / den, the product before the truncating division; den 0
// means no offset.
struct DocumentPoint {
    DocumentEdge xBase;
    int xNum, xDen;
    DocumentEdge yBase;
    int yNum, yDen;
};

// One sample of a wave: dx = dxNum × X / dxDen of a half width X, dy = dyNum × H / dyDen, each
// in doubles and truncated on its own. The tape's last two steps sit at the wave's amplitude.
struct WaveStep {
    double dxNum, dxDen;
    double dyNum, dyDen;
    bool atAmplitude;
};

extern const DocumentPoint kDocumentOutline[kDocumentPoints];
extern const WaveStep kTapeWave[kTapeSteps];
extern const WaveStep kStoredDataArc[kStoredDataSteps];

// The outlines for a box (left, top, right, bottom as given, not normalised), in object units.
// Each writes its points (the last repeats the first) and returns their count.
int DocumentOutline(const CRect& box, CPoint* pts);
int TapeOutline(const CRect& box, CPoint* pts);
int StoredDataOutline(const CRect& box, CPoint* pts);
