#include "model/sheet/EditKimeiran.h"

#include "model/core/Switches.h"
#include "model/sheet/EditTable.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/MulDiv.h"

IMPLEMENT_SERIAL(CEditKimeiran, CEditSentence, 1)
IMPLEMENT_SERIAL(CEditGai, CEditSentence, 1)
IMPLEMENT_SERIAL(CEditKaiPage, CEditSentence, 1)

const WCHAR kPageBreakMarker[] = u"----- 改ページ -----";

namespace {

// One step of a cell's content: a text (one character node per code unit) or a line break.
struct CellItem {
    const WCHAR* text; // null = line break
    int repeat;        // the text is repeated this many times
};

void FillCell(CEditNode* pCell, const CellItem* items, int count) {
    // Insert at the start in reverse order so that the items end up in their order, before
    // the cell's closing line break.
    for (int i = count - 1; i >= 0; --i) {
        const CellItem& it = items[i];
        if (!it.text) {
            pCell->InsertChild(0, new CEditCR);
            continue;
        }
        for (int r = 0; r < it.repeat; ++r)
            for (int k = CStringW(it.text).GetLength() - 1; k >= 0; --k)
                pCell->InsertChild(0, new CEditChar(it.text[k]));
    }
}

} // namespace

CEditKimeiran::CEditKimeiran() : CEditSentence(NodeCode::EditKimeiran) {}
CEditKimeiran::~CEditKimeiran() {}

void CEditKimeiran::Serialize(CArchive& ar) {
    CEditSentence::Serialize(ar);
}

void CEditKimeiran::BuildDefaultContent() {
    try {
        const bool v = SheetIsVertical != 0;
        CEditTable* pTable = new CEditTable;
        AppendChild(pTable);
        pTable->CreateCells(1, 3);
        if (pTable->GetChildCount() != 3) return;
        const CellItem title[] = {
            {nullptr, 1}, {nullptr, 1}, {u"\u3000", v ? 3 : 6}, {u"テスト", 1}, {u"\u3000", v ? 2 : 4}};
        const CellItem pupil[] = {{nullptr, 1},
                                  {nullptr, 1},
                                  {u"\u3000", v ? 3 : 6},
                                  {u"年", 1},
                                  {u"\u3000", v ? 3 : 6},
                                  {u"組", 1},
                                  {u"\u3000", v ? 3 : 6},
                                  {u"番（名前）", 1},
                                  {u"\u3000", v ? 19 : 27}};
        const CellItem score[] = {{u"得点", 1}, {u"\u3000", v ? 4 : 7}, {nullptr, 1},
                                  {nullptr, 1}, {u"\u3000", v ? 4 : 7}, {u"／１００", 1}};
        FillCell(pTable->GetEditChild(0), title, 5);
        FillCell(pTable->GetEditChild(1), pupil, 9);
        FillCell(pTable->GetEditChild(2), score, 6);
        AppendChild(new CEditCR);
        AppendChild(new CEditCR);
    } catch (...) {
    }
}

CEditGai::CEditGai() : CEditSentence(NodeCode::EditGai) {}
CEditGai::~CEditGai() {}

void CEditGai::InitContent() {
    try {
        AppendChild(new CEditCR);
    } catch (...) {
    }
}

CEditKaiPage::CEditKaiPage() : CEditSentence(NodeCode::EditKaiPage) {
    m_bCollapseHidden = true;
}
CEditKaiPage::~CEditKaiPage() {}

void CEditKaiPage::AddMarkerLine() {
    try {
        CEditCR* pMark = new CEditCR;
        pMark->SetTextString(CStringW(kPageBreakMarker));
        pMark->m_ColorAttr.m_color = 0x808080;
        pMark->m_Layout.lf.lfHeight = -MulDiv(8, 2540, 72);
        pMark->SyncFormatFromLogFont();
        AppendChild(pMark);
    } catch (...) {
    }
}

void CEditKaiPage::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        m_Layout.nWidth = m_Layout.nHeight = m_Layout.nAscent = m_Layout.nAxis = 0;
        RemoveAllBoxes();
        if (!IsVisible()) return;
        // A page break shows only its last line. Whatever else was put into it stays in the
        // tree, hidden: the undo history and the caret may still name those nodes, so they are
        // never freed here.
        const int n = GetChildCount();
        for (int i = 0; i < n; ++i) {
            CEditNode* c = GetEditChild(i);
            if (i < n - 1)
                c->m_Layout.nHidden = 2;
            else if (c->m_Layout.nHidden == 2)
                c->m_Layout.nHidden = 0;
        }
        CEditSentence::Layout(pDC, pMapper, pCtx);
    } catch (...) {
    }
}

void CEditKaiPage::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    if (pDC->IsPrinting()) return;
    CEditSentence::Draw(pDC, pMapper, pCtx);
}
