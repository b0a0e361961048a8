// The text control of the kunten settings dialog: one kanbun block, enlarged so that its main
// character always shows at the same size, every character of every part a caret stop. The
// dialog's own edits of the block (a mark chosen in a combo, the hyphen option) go into the
// control's history like typing does, so that undo never meets a node that is gone.
#pragma once
#include "gui/NodeEditCtrl.h"
#include "model/textparts/EditKan.h"

// Part n (0 to 6) of a block by its role; null when its form has no such part.
CEditNode* GetKanbunPart(CEditKan* pKan, int nPart);

class CKuntenTextCtrl : public CNodeEditCtrl {
public:
    CKuntenTextCtrl();
    // The history's nodes go first, then the root with the block it holds.
    ~CKuntenTextCtrl() override;

    CEditNode* GetEditRoot() override { return &m_Root; }
    CEditEditKan& GetRoot() { return m_Root; }

    // The main character's size (absolute font height, 0.01 mm) decides the zoom and the text's
    // offsets: 500 % for a 10.5-point character.
    void SetCharSize(int nSize);
    int GetZoom() const { return m_Mapper.m_nZoom; }
    POINT GetTextOffset() const override { return POINT{m_nOffsetX, m_nOffsetY}; }

    // Puts the block first in the root and gives back the one it held there (null when the root
    // held none, which then stays); the caret goes to the first stop.
    CEditKan* SwapKanbun(CEditKan* pNew);
    // The root's first child when it is a kanbun block.
    CEditKan* GetKanbun();
    // Selects the held block's main text.
    void FindKunten();

    // The parts the dialog shows in its combos (0, 4, 5 and 6): their text up to the line break;
    // TRUE when a character of it is in the gaiji face.
    BOOL GetPartText(int nPart, CStringW* pText);
    // Replaces the part's characters as one undo group: the old part goes out whole and a copy
    // comes in that takes the text (in the format of the part's first character and the face).
    // The caret goes to the part's first character.
    void SetPartText(int nPart, const CStringW& text, const LOGFONTA* pFace);
    int GetFrameMode();
    // The hyphen option as one undo group; the caret goes to the first stop.
    void SetFrameMode(int nMode);
    // The sizes (0.01 mm) of the main text's first character and of the left and right kana.
    void GetPartSizes(int* pMain, int* pLeft, int* pRight);
    // New sizes for the main text (the mark parts follow it) and the kana; not recorded.
    void SetPartSizes(int nMain, int nLeft, int nRight);

protected:
    // Inside a part only kanbun characters stand; elsewhere a character becomes a block.
    void PasteNodes(std::vector<CEditNode*>& nodes, CEditUndoList* pGroup) override;
    // The outlines of the mark parts.
    void DrawOver(CDC* pDC) override;

private:
    // After a change the dialog made: the layout, the caret and a repaint.
    void Refresh(BOOL bTakeFormat);

    CEditEditKan m_Root;
    int m_nOffsetX = 300;
    int m_nOffsetY = 100;
};
