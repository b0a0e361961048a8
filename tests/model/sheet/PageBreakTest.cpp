#include "model/draw/Caret.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/EditKimeiran.h"
#include "tests/model/sheet/SheetTestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(PageBreak, TypedTextIsHiddenButNeverFreed) {
    FixedDC d;
    CEditKaiPage br;
    br.AddMarkerLine();
    CEditNode* marker = br.GetEditChild(0);
    EXPECT_EQ(CStringW(kPageBreakMarker), marker->GetText());
    EXPECT_EQ(0x808080u, marker->m_ColorAttr.m_color);
    EXPECT_EQ(-282, marker->m_Layout.lf.lfHeight);

    // Typing before the marker, as the editing window would: the history names the new node.
    CEditCaret caret;
    caret.m_pNode = marker;
    CEditUndoList undo;
    ASSERT_TRUE(marker->InsertChar(&caret, CStringW(u"x"), &undo));
    ASSERT_EQ(1, undo.GetCount());
    CEditNode* typed = undo.GetAt(0)->m_pNode;
    ASSERT_EQ(2, br.GetChildCount());

    LayoutAlone(d, &br, 5000);
    // Only the marker line shows; the typed node stays in the tree, hidden and taking no room.
    ASSERT_EQ(2, br.GetChildCount());
    EXPECT_EQ(typed, br.GetEditChild(0));
    EXPECT_EQ(2, typed->m_Layout.nHidden);
    EXPECT_FALSE(typed->IsCaretStop());
    EXPECT_EQ(0, typed->m_Layout.nWidth);
    EXPECT_EQ(0, marker->m_Layout.nHidden);
    EXPECT_EQ(1, br.GetBox(0)->GetLineCount());

    // Undo still finds a live node.
    std::vector<CEditNode*> removed;
    CEditNode* caretNode = nullptr;
    ReplayUndoList(&undo, TRUE, &removed, &caretNode);
    EXPECT_EQ(1, br.GetChildCount());
    ASSERT_EQ(1u, removed.size());
    delete removed[0];
}

TEST(PageBreak, DrawsItsMarkerOnlyOnScreen) {
    FixedDC d;
    CEditKaiPage br;
    br.AddMarkerLine();
    LayoutAlone(d, &br, 50000);
    ClearDCRecords(d.hdc);
    EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
    br.Draw(&d.dc, &d.mapper, &c);
    bool marker = false;
    for (const GdiRecord& r : GetDCRecords(d.hdc))
        if (r.kind == GdiRecordKind::Text && r.text == std::u16string(kPageBreakMarker)) marker = true;
    EXPECT_TRUE(marker);
}

} // namespace
