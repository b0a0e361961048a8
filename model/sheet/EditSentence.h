// The paragraph: one part of a question (text, answer field, answer, explanation) and the
// base of text boxes, page breaks and the name field. It breaks its children into lines with
// the line-start rule and half-width word wrap, hangs later lines behind the question number,
// and splits its lines into boxes wherever the column runs out of height.
#pragma once

#include "model/edit/EditChar.h"
#include "model/edit/EditContainer.h"
#include "model/sheet/MondaiIdData.h"
#include "model/sheet/SheetTypes.h"

#include <vector>

class CEditSentence : public CEditContainer {
    DECLARE_SERIAL(CEditSentence)
public:
    CEditSentence();
    explicit CEditSentence(DWORD type);
    ~CEditSentence() override;

    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;

    // --- added virtual operations, in slot order ---
    virtual CEditNode* GetPrevLineNodeInBox(CEditNode* pNode, CEditCaret* pCaret);
    virtual CEditNode* GetNextLineNodeInBox(CEditNode* pNode, CEditCaret* pCaret);

    void AppendEmptyLine();
    int HasContent();
    void SetVisibilityFromFoNode(CQMXMLNode* pBlock);
    void CopyVisibilityToFoNode(CQMXMLNode* pBlock);
    void PrepareLabel(CEditMapper* pMapper);
    void RenumberSerialRuns();
    // Splits the lines of the last measure into boxes again, as a layout starting heightLeft
    // above the column's foot would; false (and nothing changed) where floating frames are
    // among the children, as they take part in the split (bNoFloats: the caller knows there are
    // none). The children learn their new boxes when they are next read, as with moves.
    bool SplitLinesAgain(int heightLeft, int columnHeight, bool bNoFloats = false);
    // Arrange for a box whose lines are those of the last arrangement, placed elsewhere: every
    // child stands where that arrangement put it, moved by its line's offset; bSplit when the
    // lines were split into boxes again since. For a paragraph without floating frames; one that
    // does not end its last line is arranged afresh.
    int ArrangeMoved(EDIT_LAYOUT_CONTEXT* pCtx, int vertical, bool bSplit);
    // A moved box stands at its new place at once; its lines and children are moved when
    // something reads or changes them (the paragraph's own operations do it first; readers from
    // outside call this).
    void SettleMoves();
    bool HasUnsettledMoves() const { return m_Owed.any; }
    void Serialize(CArchive& ar) override;
    // Completes a line record over its children first .. last; 0 when the record is empty.
    int ComputeLineMetrics(EDIT_LINE_INFO* pLine, int availWidth, int lineSpacing, int box, int lineIndex);

    // The part label's text and colour by part kind.
    static const WCHAR* LabelText(int partKind);
    static COLORREF LabelColor(int partKind);
    // Characters that may not begin a line.
    static BOOL IsNoLineStartChar(CEditNode* pNode);
    // One ASCII character that is not white space.
    static BOOL IsHalfWidthWordChar(CEditNode* pNode);

public:
    int m_nBigIndex;
    int m_nSmallIndex;
    int m_nPartKind;
    std::vector<CEditNode*> m_Scratch; // not owned
    CEditChar m_Label;
    CHaitenAttr m_Haiten;
    MONDAI_ID_DATA m_MondaiId;
    int m_nSharedIndent;

protected:
    // Hidden children take no room in the lines (page breaks).
    bool m_bCollapseHidden;

private:
    int m_nLabelState;             // part kind and direction the label was last prepared for
    std::vector<int> m_SplitLineX; // by line, the left of the box it stood in before the split
    // What the children still owe the boxes and lines as they stand. Lines are counted in the
    // paragraph's order, so that splitting them into other boxes keeps what each owes.
    // A line moved since its children were placed owes them the move from the left edge fromX
    // it was placed from to where its box stands now, and from its record's place to below the
    // box's earlier lines. Frozen: its box was split away and it has not been placed since; it
    // owes what it owed then.
    struct LineMove {
        bool on = false;
        bool frozen = false;
        int fromX = 0;
        int page = 0;          // frozen
        POINT offset = {0, 0}; // frozen
    };
    struct Owed {
        bool any = false;
        bool moves = false; // some line is on, moved as vertical, spacing and letter say
        int vertical = 0, spacing = 0, letter = 0;
        // By box as the children's box and line numbers still name them: its first line.
        // Empty while those numbers are the boxes' as they stand.
        std::vector<int> stampFirst;
        std::vector<LineMove> lines;
    };
    Owed m_Owed;
    int CountLines();
    bool DeferMove(const EDIT_LAYOUT_CONTEXT* pCtx, int vertical, bool bSplit, int firstLine);
    // The box pCtx names at its place, with the label and the paragraph's own place for the first.
    void PlaceBox(const EDIT_LAYOUT_CONTEXT* pCtx, int vertical);
    void Init();
    int AlignLineStart(const EDIT_LINE_INFO& line, int alignment, int x0, int avail, int floatPart,
                       int* pExtraSpace, int* pExtraChar);
};
