// The installed fonts: one LOGFONTA and its new-style text metric per face, enumerated once from
// the screen and kept sorted by face name; they complete a LOGFONT from a face name.
#pragma once
#include "platform/afx/Object.h"
#include "platform/gdi/GdiTypes.h"

class CFontList : public CObject {
public:
    ~CFontList() override = default;

    // Shift-JIS families first, then ANSI ones, then the sort: a face in both keeps charset 128.
    static void Enumerate(HDC hdc);
    static int CALLBACK EnumProc(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD fontType, LPARAM lparam);
    static void Sort();
};

int GetInstalledFontCount();
int GetInstalledFont(int index, LOGFONTA* lf);               // index, or -1 outside the list
int GetInstalledFontMetric(int index, NEWTEXTMETRICEXA* tm); // index, or -1 outside the list
BOOL FindInstalledFont(const char* face, LOGFONTA* lf);      // the first entry of that face
BOOL ApplyFontFace(LOGFONTA* lf, const char* face);          // takes the face's charset and family
