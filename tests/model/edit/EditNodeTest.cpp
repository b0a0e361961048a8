/*
 * Checks single nodes and small trees: starting values, setters and their undo records, font
 * preparation, numbering of labels, the stored form, and the exchange of formats with formatting
 * elements. The archive tests store an object into a byte vector and either read fields at
 * computed offsets or load it again, sometimes after damaging the bytes. Because those offsets add
 * up block by block, a change in the size of one block moves everything behind it. The file also
 * defines the static counters of TestItem and registers the set-up that creates the shared GDI
 * resources before the first test runs.
 */
#include "EditTestUtil.h"

#include "model/draw/GdiResourceSet.h"
#include "model/edit/EditUndo.h"
#include "model/xml/ElementNodes.h"

#include <gtest/gtest.h>

using namespace edittest;

// Static members need exactly one definition in the test program, and these are the ones for the
// counters.
int TestItem::s_deleted = 0;
int TestItem::s_destroyed = 0;

namespace {
// The process-wide fonts and pens exist from start-up on, as in the programs.
struct GdiResourcesEnvironment : ::testing::Environment {
    void SetUp() override { CreateGdiResources(); }
};
// The variable exists for its initialiser, which registers the environment before main starts. The
// test framework owns the object from then on and deletes it.
const ::testing::Environment* const g_gdiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GdiResourcesEnvironment);
} // namespace

TEST(EditNode, StartsWithTheDefaults) {
    CEditNode n;
    EXPECT_EQ(n.GetType(), 0);
    EXPECT_EQ(n.m_Layout.bRelayout, 1);
    EXPECT_EQ(n.m_Layout.bCaretStop, 1);
    EXPECT_EQ(n.m_Layout.nPage, 1);
    EXPECT_EQ(n.m_Layout.lf.lfHeight, -371);
    EXPECT_EQ(n.m_ColorAttr.m_color, 0u);
    EXPECT_EQ(n.m_ShadingAttr.m_shadingColor, 0xFFFFFFu);
    EXPECT_EQ(n.m_ShadingAttr.m_borderWidth, 1);
    EXPECT_EQ(n.m_BangoAttr.m_fixedNumber, -1);
    EXPECT_EQ(n.m_BangoAttr.m_size, 176);
    EXPECT_EQ(n.m_nSerial, 1);
    CEditChar c;
    EXPECT_EQ((DWORD)c.GetType(), NodeCode::EditChar);
    EXPECT_EQ((DWORD)CEditCR().GetType(), NodeCode::EditCR);
    EXPECT_EQ(CEditCR().m_LineFormat.m_spacing, 71);
}

// Follows one character through nine setter calls and then undoes them in one go.
TEST(EditNode, SettersRecordOldAndNewValuesBeforeChanging) {
    CEditChar c(u'a');
    CEditUndoList undo;
    c.m_Layout.bRelayout = 0;
    // A positive height is turned into the negative form, 371 into -371. Nothing changes by this,
    // but a record is written all the same.
    c.SetFontSize(SIZE{0, 371}, &undo);
    EXPECT_EQ(c.m_Layout.lf.lfHeight, -371);
    c.SetFontSize(SIZE{0, -400}, &undo);
    EXPECT_EQ(c.m_Layout.lf.lfHeight, -400);
    c.SetBold(TRUE, &undo);
    // Both scripts share one position field: superscript stores 2 and subscript then replaces it
    // with 1.
    c.SetSuperscript(TRUE, &undo);
    c.SetSubscript(TRUE, &undo);
    // Switching superscript off clears the position even though it is a subscript by now, so the
    // record runs from 1 to 0.
    c.SetSuperscript(FALSE, &undo);
    c.SetTextColor(0xFF, &undo);
    c.SetSerialFace("Times New Roman", &undo);
    c.SetSerialText(u"x", &undo);
    EXPECT_EQ(c.m_ScriptAttr.m_position, 0);
    ASSERT_EQ(undo.GetCount(), 9);
    struct {
        int op, oldValue, newValue;
    } values[] = {{16, 400, 700}, {27, 0, 2}, {26, 2, 1}, {27, 1, 0}, {21, 0, 0xFF}, {513, 0, 0}};
    CEditUndoRecord* r0 = undo.GetAt(0);
    EXPECT_EQ(r0->m_nOperation, 3);
    EXPECT_EQ(r0->m_OldSize.cy, -371);
    EXPECT_EQ(r0->m_NewSize.cy, -371);
    EXPECT_EQ(undo.GetAt(1)->m_NewSize.cy, -400);
    // Records 0 and 1 carry sizes in other fields, so the table starts at record 2.
    for (int i = 0; i < 5; i++) {
        CEditUndoRecord* r = undo.GetAt(i + 2);
        EXPECT_EQ(r->m_nOperation, values[i].op) << i;
        EXPECT_EQ(r->m_nOldValue, values[i].oldValue) << i;
        EXPECT_EQ(r->m_nNewValue, values[i].newValue) << i;
        EXPECT_EQ(r->m_pNode, &c);
    }
    EXPECT_EQ(undo.GetAt(7)->m_nOperation, 515);
    EXPECT_STREQ((LPCSTR)undo.GetAt(7)->m_strNew, "Times New Roman");
    EXPECT_EQ(undo.GetAt(8)->m_wstrNew, u"x");
    EXPECT_EQ(c.m_Layout.bRelayout, 1);

    // Undo replays backwards and restores each field.
    ASSERT_EQ(ReplayUndoList(&undo, TRUE, nullptr, nullptr), 1);
    EXPECT_EQ(c.m_Layout.lf.lfHeight, -371);
    EXPECT_EQ(c.m_Layout.lf.lfWeight, 400);
    EXPECT_EQ(c.m_ScriptAttr.m_position, 0);
    EXPECT_EQ(c.m_ColorAttr.m_color, 0u);
    EXPECT_EQ(c.m_BangoAttr.m_text, u"");
}

TEST(EditNode, ReplayPassesOverRecordsItCannotApply) {
    CEditChar a(u'a'), b(u'b');
    CEditUndoList undo;
    a.SetBold(TRUE, &undo);
    // Placed between two valid records, so that in either direction one of them comes after the
    // unknown code and shows that the replay went on.
    undo.AddValueRecord(999, &a, 0, 1); // a code nobody knows
    b.SetBold(TRUE, &undo);
    EXPECT_EQ(ReplayUndoList(&undo, TRUE, nullptr, nullptr), 0); // no refresh...
    EXPECT_EQ(a.m_Layout.lf.lfWeight, 400);                      // ...but the whole group is undone
    EXPECT_EQ(b.m_Layout.lf.lfWeight, 400);
    EXPECT_EQ(ReplayUndoList(&undo, FALSE, nullptr, nullptr), 0);
    EXPECT_EQ(a.m_Layout.lf.lfWeight, 700);
    EXPECT_EQ(b.m_Layout.lf.lfWeight, 700);

    // An alignment record on a node that is no longer a line break changes nothing.
    CEditUndoList align;
    align.AddValueRecord(UndoOp::Alignment, &a, 0, 2);
    // Cleared so that the byte comparison below would also notice a request for a new layout.
    a.m_Layout.bRelayout = 0;
    const EDIT_LAYOUT_INFO before = a.m_Layout;
    EXPECT_EQ(ReplayUndoList(&align, TRUE, nullptr, nullptr), 1);
    EXPECT_EQ(std::memcmp(&before, &a.m_Layout, sizeof before), 0);
}

TEST(EditNode, FaceChangesOnlyForInstalledFacesAndKeepsTheWholeFontForUndo) {
    CEditChar c(u'a');
    CEditUndoList undo;
    // The face is looked up before anything is recorded, so a refused name leaves neither a change
    // nor a record.
    EXPECT_EQ(c.SetFaceFromName("No Such Face At All", &undo), 0);
    EXPECT_EQ(undo.GetCount(), 0);
    LOGFONTA before = c.m_Layout.lf;
    ASSERT_EQ(c.SetFaceFromName("Times New Roman", &undo), 1);
    EXPECT_STREQ(c.m_Layout.lf.lfFaceName, "Times New Roman");
    EXPECT_EQ(c.m_Layout.lf.lfCharSet, 0);
    EXPECT_EQ(c.m_Layout.lf.lfHeight, before.lfHeight);
    ASSERT_EQ(undo.GetCount(), 1);
    EXPECT_EQ(undo.GetAt(0)->m_nOperation, 20);
    // The record holds the complete old LOGFONTA rather than just the name, so one undo restores
    // each field the new face may have altered.
    EXPECT_EQ(std::memcmp(&undo.GetAt(0)->m_OldFont, &before, sizeof(LOGFONTA)), 0);
    ReplayUndoList(&undo, TRUE, nullptr, nullptr);
    EXPECT_EQ(std::memcmp(&c.m_Layout.lf, &before, sizeof(LOGFONTA)), 0);
}

TEST(EditNode, PreparesMeasuringFontsForStretchAndScripts) {
    CEditChar c(u'a');
    c.m_Layout.lf.lfHeight = -371;
    c.m_Layout.lf.lfEscapement = c.m_Layout.lf.lfOrientation = 900;
    c.SetCondensedWidth(TRUE, nullptr);
    c.SetSuperscript(TRUE, nullptr);
    LOGFONTA lf;
    // The measuring font has its rotation removed, 900 becoming 0, and already includes the
    // smaller script size, 371 reduced to 212.
    c.PrepareLayoutLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -212);
    EXPECT_EQ(lf.lfWidth, 52);
    EXPECT_EQ(lf.lfEscapement, 0);
    // Flat width takes the place of the condensed width set above: the character is now as wide as
    // it is high, 371.
    c.SetFlatWidth(TRUE, nullptr);
    c.SetSuperscript(FALSE, nullptr);
    c.PrepareDisplayLogFont(&lf, 0);
    EXPECT_EQ(lf.lfWidth, 371);
    EXPECT_EQ(lf.lfEscapement, 900);
    // The last argument turns the text by a further 180 degrees: 900 + 1800 = 2700, in tenths of a
    // degree.
    c.PrepareDisplayLogFont(&lf, 1);
    EXPECT_EQ(lf.lfEscapement, 2700);
    EXPECT_EQ(lf.lfOrientation, 2700);
}

// Characters that differ only in shading can still be handled as one run of text. Italic changes
// the font itself and so separates them in both comparisons.
TEST(EditNode, RunFormatIgnoresShadingButFullFormatDoesNot) {
    CEditChar a(u'a'), b(u'b');
    EXPECT_TRUE(a.HasSameFormat(&b));
    b.SetShadingColor(0xFF, nullptr);
    EXPECT_TRUE(a.HasSameRunFormat(&b));
    EXPECT_FALSE(a.HasSameFormat(&b));
    b.SetItalic(1, nullptr);
    EXPECT_FALSE(a.HasSameRunFormat(&b));
}

TEST(EditNode, VisibilityAndDeepFlags) {
    std::unique_ptr<CEditContainer> c(MakeLine(u"ab"));
    EXPECT_TRUE(Child(c.get(), 0)->IsCaretStop());
    // Only the container is hidden. The child's own fields are untouched, so its visibility must
    // be worked out through its parent, and a hidden node is no caret stop.
    c->m_Layout.nHidden = 2;
    EXPECT_FALSE(Child(c.get(), 0)->IsVisible());
    EXPECT_FALSE(Child(c.get(), 0)->IsCaretStop());
    c->m_Layout.nHidden = 0;
    // Unlike hiding, this is written into the nodes below, and the child answers for itself.
    c->SetCaretStopDeep(FALSE);
    EXPECT_FALSE(Child(c.get(), 1)->IsCaretStop());
    EXPECT_EQ(Child(c.get(), 0)->GetBigQuestionIndex(), -1);
    std::unique_ptr<CEditContainer> s(MakeLine(u"a", NodeCode::EditSentence));
    // The mark is set through a character but ends up on the sentence that contains it.
    Child(s.get(), 0)->SetSentenceDirty(1);
    EXPECT_EQ(s->m_Layout.bSentenceEdited, 1);
}

TEST(EditNode, RenumbersSerialRunsWithinAParagraph) {
    // Runs: (a b) x (c) y (d e) z (f: fixed 5) w (g)
    const char16_t* text = u"abxcydezfwg";
    std::unique_ptr<CEditContainer> p(MakeLine(text));
    for (int i = 0; text[i]; i++) {
        // The letters from w on get no label style and thereby separate the runs. Neighbouring
        // labelled characters share one number.
        if (text[i] >= u'w') continue;
        CEditNode* c = Child(p.get(), i);
        c->SetSerialStyle(1, nullptr);
        c->SetUnderlineKind(1, nullptr);
        c->SetUnderlineWidth(1, nullptr);
    }
    // A fixed number overrides the count and the count goes on from it: after 1, 2 and 3 the run f
    // becomes 5 and g becomes 6. Without it they would be 4 and 5.
    Child(p.get(), 8)->SetSerialNumber(5, nullptr);
    p->RenumberSerials(1, 1, 1, 1);
    // The value -1 marks the characters without a label, whose numbers are not compared.
    int expected[] = {1, 1, -1, 2, -1, 3, 3, -1, 5, -1, 6};
    for (int i = 0; i < 11; i++)
        if (expected[i] > 0) {
            EXPECT_EQ(Child(p.get(), i)->m_nSerial, expected[i]) << i;
        }
}

namespace {

// Offsets of the node part of the stored form, from its start.
const size_t kLayoutLen = 0, kLayout = 4, kFontLen = 276, kColorLen = 328, kShadingLen = 336,
             kScriptByteLen = 372, kScriptLen = 377, kFixedLen = 389, kDecorationLen = 401,
             kFixedNumber = 433, kStyle = 437, kFace = 441, kSize = 473, kText = 477, kOverhang = 483,
             kTreePart = 491;

// Gives the number of bytes MFC writes before the data of the first object of a class: a two-byte
// mark for a new class, a two-byte schema number, a two-byte name length, and the name without a
// terminator. For CEditNode that is 6 + 9 = 15.
size_t TagLength(const char* name) {
    return 6 + std::strlen(name);
}

} // namespace

TEST(EditNodeArchive, NodePartHasItsBlocksInOrder) {
    CEditNode n(NodeCode::EditGraphic);
    n.m_Layout.nWidth = 1234;
    n.SetSerialNumber(7, nullptr);
    n.SetSerialStyle(3, nullptr);
    n.SetSerialFontSize(200, nullptr);
    n.m_nOverhangLeft = 11;
    n.m_nOverhangRight = 12;
    n.SetSubscript(TRUE, nullptr);
    std::vector<BYTE> b = StoreObject(&n);
    size_t o = TagLength("CEditNode");
    // Each block is led by its length in four bytes. The layout block therefore has its contents
    // at 4, and the next length stands at 4 + 272 = 276.
    EXPECT_EQ(ReadInt(b, o + kLayoutLen), 272);
    EXPECT_EQ(ReadInt(b, o + kLayout + 20), 1234);
    EXPECT_EQ(ReadInt(b, o + kFontLen), 48);
    EXPECT_EQ(ReadInt(b, o + kColorLen), 4);
    EXPECT_EQ(ReadInt(b, o + kShadingLen), 32);
    // The script block is preceded by a block of a single byte, which is why the offsets are odd
    // from here on: 372 + 4 + 1 = 377.
    EXPECT_EQ(ReadInt(b, o + kScriptByteLen), 1);
    EXPECT_EQ(b[o + kScriptByteLen + 4], 1); // first byte of the script block: its spare field
    EXPECT_EQ(ReadInt(b, o + kScriptLen), 8);
    EXPECT_EQ(ReadInt(b, o + kScriptLen + 8), 1); // script position
    EXPECT_EQ(ReadInt(b, o + kFixedLen), 8);
    EXPECT_EQ(ReadInt(b, o + kDecorationLen), 28);
    // The number, style, face and size follow as bare values without a length, the face as 32
    // bytes from 441 to 473.
    EXPECT_EQ(ReadInt(b, o + kFixedNumber), 7);
    EXPECT_EQ(ReadInt(b, o + kStyle), 3);
    EXPECT_EQ(ReadInt(b, o + kSize), 200);
    // An empty text still counts its two-byte terminator, so the overhangs begin at 477 + 4 + 2 =
    // 483.
    EXPECT_EQ(ReadInt(b, o + kText), 2);
    EXPECT_EQ(ReadInt(b, o + kOverhang), 11);
    EXPECT_EQ(ReadInt(b, o + kOverhang + 4), 12);
    // The tree part comes last: empty text, then the type code.
    EXPECT_EQ(ReadInt(b, o + kTreePart), 2);
    EXPECT_EQ((DWORD)ReadInt(b, o + kTreePart + 6), NodeCode::EditGraphic);
    EXPECT_EQ(b.size(), o + kTreePart + 6 + 24);
}

// The parts are written from the most derived class down to the base: the line format, the
// character part, the node part, and at its end the tree part.
TEST(EditNodeArchive, CharacterAndLineBreakWriteTheirOwnFieldsFirst) {
    CEditCR cr;
    cr.SetAlignment(2, nullptr);
    std::vector<BYTE> b = StoreObject(&cr);
    size_t o = TagLength("CEditCR");
    // The line format is four integers with the alignment last, hence 12 bytes into the block.
    // With its length it takes 20 bytes, and the character part begins there.
    EXPECT_EQ(ReadInt(b, o), 16);
    EXPECT_EQ(ReadInt(b, o + 4 + 12), 2); // alignment
    size_t ch = o + 20;                   // the character part
    EXPECT_EQ(ReadInt(b, ch), 0);         // content kind
    // The kind has no length before it. Then come blocks of 60, 48, 4 and 32 bytes, each with its
    // own length, which puts the node part at 4 + 64 + 52 + 8 + 36 = 164.
    EXPECT_EQ(ReadInt(b, ch + 4), 60);
    EXPECT_EQ(ReadInt(b, ch + 8), -371); // lfHeight
    EXPECT_EQ(ReadInt(b, ch + 68), 48);
    EXPECT_EQ(ReadInt(b, ch + 120), 4);
    EXPECT_EQ(ReadInt(b, ch + 128), 32);
    EXPECT_EQ(ReadInt(b, ch + 164), 272); // the node part
    EXPECT_EQ(b.size(), ch + 164 + kTreePart + 6 + 24);
}

TEST(EditNodeArchive, TreeRoundTripKeepsEveryBlock) {
    std::unique_ptr<CEditContainer> c(MakeLine(u"ab\ncd"));
    c->m_MarginAttr.m_left = 500;
    c->m_LineSpacingAttr.m_spacing = 90;
    CEditNode* a = Child(c.get(), 0);
    a->SetBold(TRUE, nullptr);
    a->SetShadingPattern(3, nullptr);
    a->SetUnderlineKind(7, nullptr);
    a->SetSerialText(u"注", nullptr);
    a->m_FixedSize.m_first = 300;
    static_cast<CEditCR*>(Child(c.get(), 2))->SetAlignment(1, nullptr);
    CEditObject* obj = new CEditObject;
    obj->AttachItem(new TestItem);
    static_cast<TestItem*>(obj->GetItem())->m_nData = 42;
    obj->m_strSourcePath = "figure1.bin";
    // Goes in at index 1 and moves the rest up by one, so the first break is at 3 in the loaded
    // tree, and there are 7 children in all.
    c->InsertChild(1, obj);
    CEditMapper m = UnitMapper();
    FixedDevice dev;
    // Laying out first gives the container a box with real line records; without it there would be
    // nothing of that kind to compare after loading.
    LayOut(c.get(), dev, m, 10000);

    // Loading creates the item through this factory, so it must be in place before LoadObject and
    // must make the same class that was stored.
    SetEditObjectItemFactory([]() -> CEditObjectItem* { return new TestItem; });
    std::vector<BYTE> bytes = StoreObject(c.get());
    std::unique_ptr<CObject> loaded(LoadObject(bytes));
    CEditContainer* l = dynamic_cast<CEditContainer*>(loaded.get());
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->GetChildCount(), 7);
    EXPECT_EQ(l->m_MarginAttr.m_left, 500);
    EXPECT_EQ(l->m_LineSpacingAttr.m_spacing, 90);
    CEditNode* la = Child(l, 0);
    // Parent links and the item's link to its node are pointers, which have no meaning in a file;
    // they have to be set up again on loading.
    EXPECT_EQ(la->GetParent(), l);
    EXPECT_EQ(la->GetText(), u"a");
    EXPECT_EQ(la->m_Layout.lf.lfWeight, 700);
    EXPECT_EQ(la->m_ShadingAttr.m_shadingPattern, 3);
    EXPECT_EQ(la->m_DecorationAttr.m_underlineKind, 7);
    EXPECT_EQ(la->m_BangoAttr.m_text, u"注");
    EXPECT_EQ(la->m_FixedSize.m_first, 300);
    EXPECT_EQ(static_cast<CEditChar*>(la)->m_nContentKind, 2);
    CEditObject* lo = dynamic_cast<CEditObject*>(Child(l, 1));
    ASSERT_NE(lo, nullptr);
    EXPECT_STREQ((LPCSTR)lo->m_strSourcePath, "figure1.bin");
    ASSERT_NE(lo->GetItem(), nullptr);
    EXPECT_EQ(static_cast<TestItem*>(lo->GetItem())->m_nData, 42);
    EXPECT_EQ(lo->GetItem()->GetEditNode(), lo);
    CEditCR* br = dynamic_cast<CEditCR*>(Child(l, 3));
    ASSERT_NE(br, nullptr);
    EXPECT_EQ(br->GetAlignment(), 1);
    // The boxes and their line records come back byte for byte.
    ASSERT_EQ(l->GetBoxCount(), 1);
    ASSERT_EQ(l->GetBox(0)->GetLineCount(), c->GetBox(0)->GetLineCount());
    for (int i = 0; i < l->GetBox(0)->GetLineCount(); i++)
        EXPECT_EQ(std::memcmp(&l->GetBox(0)->Line(i), &c->GetBox(0)->Line(i), sizeof(EDIT_LINE_INFO)), 0);
    EXPECT_EQ(std::memcmp(&la->m_Layout, &a->m_Layout, sizeof(EDIT_LAYOUT_INFO)), 0);
    // The factory is shared by the whole process, so it is taken out again for later tests.
    SetEditObjectItemFactory(nullptr);
}

TEST(EditNodeArchive, LongBlocksAreSkippedAndShortOnesKeepTheRest) {
    CEditNode n;
    n.m_nMode = 6;
    n.m_FixedSize.m_first = 10;
    n.m_FixedSize.m_second = 20;
    std::vector<BYTE> b = StoreObject(&n);
    size_t at = TagLength("CEditNode") + kFixedLen;
    ASSERT_EQ(ReadInt(b, at), 8);
    // Stored as 16 bytes: the first 8 are the block, 8 more are skipped.
    b[at] = 16;
    BYTE extra[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The extra bytes go behind the four of the length and the eight of the block itself.
    b.insert(b.begin() + (long)(at + 12), extra, extra + 8);
    std::unique_ptr<CObject> loaded(LoadObject(b));
    CEditNode* l = static_cast<CEditNode*>(loaded.get());
    EXPECT_EQ(l->m_FixedSize.m_first, 10);
    EXPECT_EQ(l->m_FixedSize.m_second, 20);
    EXPECT_EQ(l->m_BangoAttr.m_fixedNumber, -1);
    EXPECT_EQ(l->m_nMode, 6); // the rest of the stream read in step
}

TEST(EditNodeArchive, DamagedStreamsFailTheWholeLoad) {
    std::unique_ptr<CEditContainer> c(MakeLine(u"ab"));
    std::vector<BYTE> good = StoreObject(c.get());
    // Cut anywhere inside the tree: never a half-read success.
    for (size_t cut : {good.size() - 1, good.size() / 2, (size_t)40}) {
        std::vector<BYTE> b(good.begin(), good.begin() + (long)cut);
        EXPECT_TRUE(LoadFails(b)) << cut;
    }
    // A container record whose length is not 16.
    std::vector<BYTE> b = good;
    // The first value behind the class tag is the length of the first record. This one must match
    // exactly, unlike the block lengths in the test above.
    b[TagLength("CEditContainer")] = 12;
    EXPECT_TRUE(LoadFails(b));
    // A label text whose byte count runs past the stream.
    CEditNode n;
    std::vector<BYTE> t = StoreObject(&n);
    // The low byte of the text length goes from 2 to 64, while only 40 bytes are left in the
    // stream after it: 2 of text, 8 of overhangs and 30 of the tree part.
    t[TagLength("CEditNode") + kText] = 0x40;
    EXPECT_TRUE(LoadFails(t));
}

TEST(EditNodeFormat, TakesAndGivesTheFormatOfFormattingElements) {
    CFoInlineNode in;
    in.m_font.SetFace("Times New Roman");
    in.m_font.m_size = 500;
    in.m_font.m_weight = 700;
    in.m_font.m_italic = 1;
    in.m_color.m_color = RGB(0, 0, 255);
    in.m_script.m_position = 2;
    in.m_decoration.m_underlineKind = 3;
    in.m_bango.m_type = 1;
    CEditChar c(u'a');
    c.m_Layout.bRelayout = 0;
    c.SetFormatFromFoNode(&in);
    EXPECT_STREQ(c.m_Layout.lf.lfFaceName, "Times New Roman");
    // Formatting elements hold sizes as positive numbers and nodes as negative heights, so the
    // sign turns on the way in, 500 to -500, and again on the way out, -600 to 600.
    EXPECT_EQ(c.m_Layout.lf.lfHeight, -500);
    EXPECT_EQ(c.m_Layout.lf.lfWeight, 700);
    EXPECT_EQ(c.m_Layout.lf.lfItalic, 1);
    EXPECT_EQ(c.m_ScriptAttr.m_position, 2);
    EXPECT_EQ(c.m_DecorationAttr.m_underlineKind, 3);
    EXPECT_EQ(c.m_BangoAttr.m_type, 1);
    EXPECT_EQ(c.m_Layout.bRelayout, 1);
    // A block carries no script position or serial label.
    CFoBlockNode block;
    block.m_font.m_size = 300;
    CEditChar d(u'd');
    d.SetFormatFromFoNode(&block);
    EXPECT_EQ(d.m_Layout.lf.lfHeight, -300);
    EXPECT_EQ(d.m_ScriptAttr.m_position, 0);

    c.m_Layout.lf.lfHeight = -600;
    CFoInlineNode out;
    c.CopyFormatToFoNode(&out);
    EXPECT_EQ(out.m_font.m_size, 600);
    EXPECT_STREQ(out.m_font.m_face, "Times New Roman");
    EXPECT_EQ(out.m_color.m_color, RGB(0, 0, 255));
    EXPECT_EQ(out.m_script.m_position, 2);
    EXPECT_EQ(out.m_bango.m_type, 1);

    CFoBlockNode lines;
    lines.m_lineSpacing.m_spacing = 120;
    lines.m_lineSpacing.m_align = 1;
    CEditCR cr;
    // Alignment travels with the line spacing of the block, so this one call sets both on the
    // break.
    cr.SetLineFormatFromFoNode(&lines);
    EXPECT_EQ(cr.GetAlignment(), 1);
    EXPECT_EQ(cr.m_LineFormat.m_spacing, 120);
    CFoBlockNode back;
    cr.CopyLineFormatToFoNode(&back);
    EXPECT_EQ(back.m_lineSpacing.m_spacing, 120);
}

TEST(EditNodeArchive, ContainerWritesRecordsAndBoxesBeforeTheNodePart) {
    std::unique_ptr<CEditContainer> c(MakeLine(u"a"));
    c->m_MarginAttr.m_left = 111;
    c->m_LineSpacingAttr.m_align = 2;
    FixedDevice dev;
    CEditMapper m = UnitMapper();
    LayOut(c.get(), dev, m, 5000);
    ASSERT_EQ(c->GetBox(0)->GetLineCount(), 1);
    std::vector<BYTE> b = StoreObject(c.get());
    size_t o = TagLength("CEditContainer");
    // Two records of 16 bytes, each with its length, take 40 bytes; the box count follows at 40
    // and the first box at 44.
    EXPECT_EQ(ReadInt(b, o), 16);
    EXPECT_EQ(ReadInt(b, o + 4), 111);
    EXPECT_EQ(ReadInt(b, o + 20), 16);
    EXPECT_EQ(ReadInt(b, o + 24 + 12), 2);
    EXPECT_EQ(ReadInt(b, o + 40), 1);            // one box
    // The line count is two bytes wide, so it is put together here rather than read as a full
    // integer.
    EXPECT_EQ(b[o + 44] | b[o + 45] << 8, 1);    // of one line
    // The width is that of the single a, 371; the closing break adds nothing to it.
    EXPECT_EQ(ReadInt(b, o + 46 + 20), 742 / 2); // the line's width
    EXPECT_EQ(ReadInt(b, o + 46 + 328), 272);    // then the node part
}
