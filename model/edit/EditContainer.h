// Containers: nodes whose children are laid out in lines inside layout boxes, with the run
// decorations of characters; and the edit root of texts edited in a control of their own.
#pragma once

#include "model/edit/EditNode.h"
#include "model/edit/EditBox.h"

#include <vector>

class CEditContainer : public CEditNode {
    DECLARE_SERIAL(CEditContainer)
public:
    CEditContainer();
    explicit CEditContainer(DWORD type);
    ~CEditContainer() override;

    void Serialize(CArchive& ar) override;
    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    CEditNode* GetFirstLeafStop() override;

    // --- added virtual operations, in slot order ---
    virtual CEditNode* GetLineBreakFrom(CEditNode* pChild);
    virtual CEditNode* GetFirstLineBreak();
    virtual void DrawRunUnderline(CDC* pDC, CEditMapper* pMapper, CEditNode* pFirst, CEditNode* pLast);
    virtual void DrawRunStrike(CDC* pDC, CEditMapper* pMapper, CEditNode* pFirst, CEditNode* pLast);
    virtual void DrawRunBorder(CDC* pDC, CEditMapper* pMapper, CEditNode* pFirst, CEditNode* pLast);
    virtual void DrawRunSerial(CDC* pDC, CEditMapper* pMapper, CEditNode* pFirst, CEditNode* pLast);
    virtual void DrawBlockUnderline(CDC* pDC, CEditMapper* pMapper);
    virtual void DrawKanUnderline(CDC* pDC, CEditMapper* pMapper);

    void RemoveAllBoxes();
    int GetBoxCount() const { return (int)m_Boxes.size(); }
    CEditBox* GetBox(int i) { return m_Boxes[(size_t)i]; }
    void SetBoxAtGrow(int i, CEditBox* pBox);

    // Alignment of the line that the break ends (0 for anything that is not a CEditCR).
    static int LineBreakAlignment(CEditNode* pBreak);
    // Offset of a line of the given width inside this container for the alignment.
    int AlignmentOffset(int alignment, int lineWidth);

protected:
    // Draws the line of a decoration kind between two document points (horizontal runs).
    void DrawDecorationLine(CDC* pDC, CEditMapper* pMapper, int kind, int width, POINT from, POINT to,
                            int awayDir, BOOL strike, BOOL thickShift);

public:
    CMarginAttr m_MarginAttr;
    CLineSpacingAttr m_LineSpacingAttr;

protected:
    std::vector<CEditBox*> m_Boxes;
};

#if !QM_MODEL_FIGURE
// The sheet editor's edit roots; the figure editor's build has none.
class CEditEdit : public CEditContainer {
    DECLARE_SERIAL(CEditEdit)
public:
    CEditEdit();
    explicit CEditEdit(DWORD type);
    ~CEditEdit() override;

    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    CEditNode* GetFirstLeafStop() override;

    // --- added virtual operations ---
    // Neighbouring line nodes within a box: an edit root has no neighbouring lines.
    virtual CEditNode* GetPrevLineNodeInBox(CEditNode* pNode, CEditCaret* pCaret);
    virtual CEditNode* GetNextLineNodeInBox(CEditNode* pNode, CEditCaret* pCaret);
    // Whether the root limits what may be typed into it; plain roots limit nothing.
    virtual int GetInputLimit(int which);
};
#endif
