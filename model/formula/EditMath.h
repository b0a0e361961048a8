// The formula placed in running text, the root of a stand-alone formula and the in-text
// answer inside a formula.
#pragma once

#include "model/formula/EditMathContainer.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/xml/XmlDom.h"

class CEditMath : public CEditMathContainer {
    DECLARE_SERIAL(CEditMath)
public:
    CEditMath();
    ~CEditMath() override;

    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;

    // The single empty row of a new formula; with useDefaults the default formula font.
    void AppendEmptyArgs(BOOL useDefaults);
};

class CEditEditMath : public CEditMathContainer {
    DECLARE_SERIAL(CEditEditMath)
public:
    CEditEditMath();
    ~CEditEditMath() override;

    CEditNode* HitTest(int x, int y, int* pAfter) override;
    CEditNode* GetFirstLeafStop() override;
    CEditNode* GetLastLeafStop() override;

    // --- added virtual operations ---
    virtual CEditNode* GetPrevLineNodeInBox(CEditNode* pNode, CEditCaret* pCaret);
    virtual CEditNode* GetNextLineNodeInBox(CEditNode* pNode, CEditCaret* pCaret);
    virtual int GetInputLimit(int which);
    virtual BOOL IsEmpty();
    virtual void Clear();

    // A new formula of one empty 10.5-point row, then a line break.
    void AppendEmptyFormula();

    // Replaces the content with the formula of a MathML "math" node (model/mathml).
    void ReadMathML(const IXMLDOMNodePtr& pNode);
#if QM_MODEL_FIGURE
    // The figure editor's formula labels (model/figure).
    // A new label: a formula of one empty row in the formula font as it stands, then a line
    // break.
    void AppendEmptyArgs();
    // The formula as the text of one "math" element (cp932, no XML declaration, characters
    // without a cp932 form as numeric references): its length, or 0 when the root holds no
    // formula or the text cannot be made (out is then unchanged).
    int GetMathXml(CString& out);
    // Replaces the content with the formula of such a text. Empty text, text that is no
    // well-formed "math" element or any other failure leaves the content as it was; 1 when a
    // "math" element was read.
    int SetMathXml(LPCSTR xml);
    // Lays the formula out and draws it with its top-left corner at the rectangle's, in a
    // context that maps 480 logical units to an inch (the figure editor's drawing units).
    // Failures end the drawing silently.
    void DrawInRect(CDC* pDC, const RECT* pRect);
#endif
    // The formula drawn on a white monochrome bitmap of its own size; null on failure
    // (model/mathml).
    HBITMAP RenderToBitmap();
};

class CEditMathCyukai : public CEditMathContainer {
    DECLARE_SERIAL(CEditMathCyukai)
public:
    CEditMathCyukai();
    ~CEditMathCyukai() override;

    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    CEditNode* CaretBackward(CEditCaret* pCaret, BOOL extend) override;

    // --- added virtual operation ---
    virtual int GetInputLimit(int which);

    void AppendEmptyArgs();
};
