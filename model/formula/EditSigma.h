// Summations: a large sigma twice the height of the text that follows it, in the Mincho
// face, bare or with limits beside it or above and below it.
#pragma once

#include "model/formula/EditMathChar.h"
#include "model/formula/EditMathContainer.h"

// Copies the face items (face, character set, precisions, quality, pitch and family) of
// one font into another.
void CopyFaceItems(LOGFONTA* pTo, const LOGFONTA& from);
// A copy of the font with the face items of the named face (its name set directly when the
// face is not among the installed fonts).
LOGFONTA FontWithFace(const LOGFONTA& base, const char16_t* face);
// Whether drawing goes into a metafile.
BOOL IsMetafileDC(CDC* pDC);
// Draws a large sign's text with its top-left (or, on metafiles, top-right) at the origin.
void DrawSignText(CDC* pDC, CEditMapper* pMapper, CEditNode* pOwner, CEditMathChar* pSign,
                  const LOGFONTA& displayFont, COLORREF color, POINT origin, POINT metaOrigin);
// Archive form of a sign font: its length, then the font.
void SerializeSignFont(CArchive& ar, LOGFONTA* pFont);

class CEditSigma : public CEditMathChar {
    DECLARE_SERIAL(CEditSigma)
public:
    CEditSigma();
    ~CEditSigma() override;

    void Serialize(CArchive& ar) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;

    // The sign arrangement shared with the bare integral: centred on the row's middle line.
    static int ArrangeSign(CEditNode* pNode, EDIT_LAYOUT_CONTEXT* pCtx);

public:
    LOGFONTA m_SignFont;
    int m_nWidthCut = 0;
};

// The embedded sign of the summation layouts and its measures.
class CSigmaSign {
public:
    explicit CSigmaSign(CEditMathContainer* pOwner);

    void Measure(CDC* pDC, CEditMapper* pMapper);
    void Place(int x, int boxTop, int vertical);
    void Draw(CDC* pDC, CEditMapper* pMapper);
    void Serialize(CArchive& ar, BOOL withContentWidth);

    CEditMathContainer* m_pOwner;
    LOGFONTA m_SignFont;
    CEditMathChar m_Sign;
    int m_nWidthCut = 0;
    int m_nContentWidth = 0;
    int sw = 0, sh = 0, sa = 0, sc = 0;
};

#define QM_SIGMA_LAYOUT(class_name)                                                                          \
    QM_MATH_LAYOUT(class_name)                                                                               \
    void Serialize(CArchive& ar) override;                                                                   \
    void AppendEmptyArgs();                                                                                  \
    CSigmaSign m_Sign;

class CEditSigmaSub : public CEditMathContainer {
    QM_SIGMA_LAYOUT(CEditSigmaSub)
};

class CEditSigmaSubsup : public CEditMathContainer {
    QM_SIGMA_LAYOUT(CEditSigmaSubsup)
};

class CEditSigmaUnder : public CEditMathContainer {
    QM_SIGMA_LAYOUT(CEditSigmaUnder)
    int m_bStretched = 0;
};

class CEditSigmaUnderover : public CEditMathContainer {
    QM_SIGMA_LAYOUT(CEditSigmaUnderover)
    int m_bOverStretched = 0;
    int m_bUnderStretched = 0;
};
