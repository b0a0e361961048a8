// The format bar's face and size boxes and the font command through the view: the bar follows
// the caret, a choice becomes the input format and the selection's format, the gaiji face is
// refused for a selection, and a whole paragraph also moves the program's defaults.
#include "model/core/Units.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"
#include "model/edit/EditChar.h"
#include "model/textparts/EditRuby.h"
#include "platform/afxwin/PropertySheet.h"
#include "sheet_editor/view/ViewCommandIds.h"
#include "sheet_editor/view/ViewFormatBar.h"
#include "tests/sheet_editor/view_commands/CommandTest.h"

#include <cstring>

namespace {

using commandtest::ClickOn;
using commandtest::CommandTest;

// The frame's bar as the test sets it: a face entry and a size text, and what the view showed.
class CTestFormatBar : public CViewFormatBar {
public:
    // Gives -1 and leaves pOut untouched until Choose has supplied a face. After that the index is
    // a fixed 3 whatever the face, so the tests judge by the LOGFONTA and not by the index.
    int GetSelectedFont(LOGFONTA* pOut) override {
        if (!m_bHasFace) return -1;
        *pOut = m_Face;
        return 3;
    }
    void SelectFontName(const char* face) override { m_strShownFace = face; }
    // Zero or a negative m_nSize counts as no size: the result is FALSE and pSize is not written.
    // The view's answer to that FALSE is the error message checked in ASizeThatIsNoSizeIsRefused.
    BOOL GetFontSize(int* pSize) override {
        if (m_nSize <= 0) return FALSE;
        *pSize = m_nSize;
        return TRUE;
    }
    // Kept apart from m_nSize, so a size the view shows does not come back as one the user typed.
    void SetFontSize(int size) override { m_nShownSize = size; }

    void Choose(const LOGFONTA& face) {
        m_Face = face;
        m_bHasFace = TRUE;
    }
    LOGFONTA m_Face{};
    BOOL m_bHasFace = FALSE;
    int m_nSize = 0; // 0: the box holds no size
    std::string m_strShownFace;
    int m_nShownSize = 0;
};

// The zeroed struct and the LF_FACESIZE - 1 limit keep the name terminated even when it is too
// long. lfHeight stays 0, which lets a test notice if the view copied the whole struct instead of
// keeping its own height.
LOGFONTA Face(const char* name) {
    LOGFONTA lf{};
    lf.lfCharSet = 128;
    lf.lfPitchAndFamily = 0x31;
    std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
    return lf;
}

// Puts a recording bar between the test and the view. A test fills in what the bar offers, sends
// the view the notification or selection change a frame would send, then reads the caret's input
// format, the nodes' layout, the undo count and the program's defaults.
class FormatBarCommandsTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        // g_DefaultFonts is global and the whole-paragraph tests change it, so a copy is taken
        // here and put back in TearDown.
        m_Defaults = g_DefaultFonts;
        SetViewFormatBar(&bar);
    }
    void TearDown() override {
        // The view holds a pointer to a member of this fixture. It is cleared before the base
        // TearDown closes the window, so the closing view has no bar to call.
        SetViewFormatBar(nullptr);
        g_DefaultFonts = m_Defaults;
        CommandTest::TearDown();
    }
    // The header can live on the stack because SendMessage returns after the view has handled it.
    // The result tells whether the view took the notification: the tests expect 1 for a sync or
    // for Enter in the size box, and 0 for Enter in the face box.
    LRESULT Notify(UINT control, UINT code) {
        NMHDR header{nullptr, control, code};
        return view->SendMessage(WM_NOTIFY, control, (LPARAM)&header);
    }
    // Hands the change straight to the view's command routing, without a real combo box. The
    // result is dropped; the tests look at the effects instead.
    void SelChange(UINT control) { view->OnCmdMsg(control, CBN_SELCHANGE, nullptr, nullptr); }
    // An installed face other than the given one (the sheet's text is in some installed face).
    static LOGFONTA OtherInstalledFace(const char* than) {
        LOGFONTA lf{};
        // The loop ends when GetInstalledFont gives a negative index. Faces starting with '@' are
        // Windows' rotated variants for vertical text and are skipped. If no face fits, the last
        // entry read is returned, which is why the caller asserts that the name differs.
        for (int i = 0; GetInstalledFont(i, &lf) >= 0; ++i)
            if (std::strcmp(lf.lfFaceName, than) && !std::strstr(lf.lfFaceName, "Orvane") &&
                lf.lfFaceName[0] != '@')
                return lf;
        return lf;
    }
    // For a paragraph this is the closing line break. The container must have at least one child,
    // since an empty one would ask for index -1.
    CEditNode* LastChild(CEditNode* n) { return n->GetEditChild(n->GetChildCount() - 1); }

    CTestFormatBar bar;
    CDefaultFonts m_Defaults;
};

TEST_F(FormatBarCommandsTest, TheBarShowsTheCaretsInputFormat) {
    OpenText([](printsample::CPartWriter& w) { w.Text(u"あい"); });
    PutCaret(FindChar(u"い"));
    const LOGFONTA& input = view->GetCaret().m_InputFont;
    EXPECT_EQ(Notify(ID_FORMAT_FONT_SIZE, FORMAT_NOTIFY_SYNC), 1);
    EXPECT_EQ(bar.m_strShownFace, std::string(input.lfFaceName));
    // The input font holds its height as a negative number while the bar takes a positive size,
    // hence the abs.
    EXPECT_EQ(bar.m_nShownSize, std::abs(input.lfHeight));
}

TEST_F(FormatBarCommandsTest, AFaceWithoutASelectionChangesOnlyTheInputFormat) {
    OpenText([](printsample::CPartWriter& w) { w.Text(u"あい"); });
    PutCaret(FindChar(u"い"));
    const LONG height = view->GetCaret().m_InputFont.lfHeight;
    for (const char* name : {"\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e", "Orvane Gaiji"}) {
        bar.Choose(Face(name));
        SelChange(ID_FORMAT_FONT_NAME);
        EXPECT_STREQ(view->GetCaret().m_InputFont.lfFaceName, name);
        EXPECT_EQ(view->GetCaret().m_InputFont.lfPitchAndFamily, 0x31);
        EXPECT_EQ(view->GetCaret().m_InputFont.lfHeight, height); // size and style stay
    }
    EXPECT_EQ(Messages(), 0); // the gaiji face too, silently
    // The input format belongs to the caret and not to the sheet, so changing it adds no undo step
    // and leaves the document unmodified.
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(FormatBarCommandsTest, AFaceAppliesToTheSelectionButTheGaijiFaceIsRefused) {
    OpenText([](printsample::CPartWriter& w) { w.Text(u"あい").Ruby(u"計", u"けい").Text(u"う"); });
    CEditNode* a = FindChar(u"あ");
    CEditNode* i = FindChar(u"い");
    // Copied into a string because the node's own face name is overwritten further down.
    const std::string before = a->m_Layout.lf.lfFaceName;
    // A character already in the gaiji face keeps it.
    std::strcpy(i->m_Layout.lf.lfFaceName, "Orvane Gaiji");
    Select(a, FindChar(u"う"));

    bar.Choose(Face("Orvane Gaiji"));
    SelChange(ID_FORMAT_FONT_NAME);
    EXPECT_EQ(Messages(), 1);
    EXPECT_EQ(LastMessage(), "外字を入力する際は、外字パレットを使用して下さい。");
    EXPECT_EQ(ui.Last(CScriptedUiServices::CRequest::MessageBox)->nType & MB_ICONMASK,
              (UINT)MB_ICONINFORMATION);
    // The refusal comes before any node is touched: the face is the old one and no undo step
    // exists.
    EXPECT_EQ(std::string(a->m_Layout.lf.lfFaceName), before);
    EXPECT_EQ(UndoCount(), 0);

    const LOGFONTA other = OtherInstalledFace(before.c_str());
    ASSERT_NE(std::string(other.lfFaceName), before);
    bar.Choose(other);
    SelChange(ID_FORMAT_FONT_NAME);
    EXPECT_STREQ(a->m_Layout.lf.lfFaceName, other.lfFaceName);
    EXPECT_STREQ(i->m_Layout.lf.lfFaceName, "Orvane Gaiji");
    // The ruby's base text sits in a container of its own, so the character is looked up there.
    // This shows that the change reaches into nested nodes.
    CEditNode* base = static_cast<CEditRuby*>(Find(NodeCode::EditRuby))->GetBase();
    EXPECT_STREQ(FindChar(u"計", base)->m_Layout.lf.lfFaceName, other.lfFaceName);
    // One choice is one undo step, although it changed both plain text and the ruby's base.
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_TRUE(doc->IsModified());
    Command(ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(std::string(a->m_Layout.lf.lfFaceName), before);
}

TEST_F(FormatBarCommandsTest, ASizeThatIsNoSizeIsRefused) {
    OpenText([](printsample::CPartWriter& w) { w.Text(u"あい"); });
    Select(FindChar(u"あ"), FindChar(u"い"));
    const LONG height = view->GetCaret().m_InputFont.lfHeight;
    bar.m_nSize = 0;
    SelChange(ID_FORMAT_FONT_SIZE);
    EXPECT_EQ(LastMessage(), "数値が正しくありません。");
    EXPECT_EQ(view->GetCaret().m_InputFont.lfHeight, height);
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(FormatBarCommandsTest, ASizeOnPartOfAParagraphChangesOnlyTheSelection) {
    OpenText([](printsample::CPartWriter& w) { w.Text(u"あいう"); });
    CEditNode* a = FindChar(u"あ");
    CEditNode* u = FindChar(u"う");
    const LONG before = u->m_Layout.lf.lfHeight;
    // A copy by value, so the comparison below is against the format from before the command.
    const LOGFONTA closing = LastChild(Paragraph())->m_Layout.lf;
    const int defaultSize = GetDefaultFontSize();
    Select(a, u);
    bar.m_nSize = PointsToUnits(20, 0);
    SelChange(ID_FORMAT_FONT_SIZE);
    EXPECT_EQ(view->GetCaret().m_InputFont.lfHeight, -PointsToUnits(20, 0));
    EXPECT_EQ(a->m_Layout.lf.lfHeight, -PointsToUnits(20, 0));
    EXPECT_EQ(FindChar(u"い")->m_Layout.lf.lfHeight, -PointsToUnits(20, 0));
    // The selection stops before the node the caret is on: from あ to う it covers あ and い, and う
    // keeps its size.
    EXPECT_EQ(u->m_Layout.lf.lfHeight, before);
    EXPECT_EQ(GetDefaultFontSize(), defaultSize);
    EXPECT_EQ(0, std::memcmp(&LastChild(Paragraph())->m_Layout.lf, &closing, sizeof closing));
    Command(ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(a->m_Layout.lf.lfHeight, before);
}

TEST_F(FormatBarCommandsTest, ASizeOnAWholeParagraphAlsoSetsTheDefaultAndTheClosingLineBreak) {
    OpenText([](printsample::CPartWriter& w) { w.Text(u"あいう"); });
    // With the caret on the closing line break all three characters are selected, which makes this
    // a whole paragraph. Stopping at う, as in the test above, would make it a part.
    Select(FindChar(u"あ"), LastChild(Paragraph()));
    bar.m_nSize = PointsToUnits(16, 0);
    // Enter in the size box applies the typed size; Enter in the face box does nothing here.
    EXPECT_EQ(Notify(ID_FORMAT_FONT_NAME, FORMAT_NOTIFY_ENTER), 0);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(Notify(ID_FORMAT_FONT_SIZE, FORMAT_NOTIFY_ENTER), 1);
    EXPECT_EQ(FindChar(u"う")->m_Layout.lf.lfHeight, -PointsToUnits(16, 0));
    EXPECT_EQ(GetDefaultFontSize(), PointsToUnits(16, 0));
    // The closing line break lies outside the selection but takes the complete input format, not
    // just the height, so the whole struct is compared.
    EXPECT_EQ(0, std::memcmp(&LastChild(Paragraph())->m_Layout.lf, &view->GetCaret().m_InputFont,
                             sizeof(LOGFONTA)));
    // Undo takes back the paragraph; the default stays the teacher's choice.
    Command(ID_VIEW_EDIT_UNDO);
    EXPECT_NE(FindChar(u"う")->m_Layout.lf.lfHeight, -PointsToUnits(16, 0));
}

TEST_F(FormatBarCommandsTest, ASizeOnAFormulaResizesItsParts) {
    OpenText([](printsample::CPartWriter& w) {
        w.Text(u"あ").Formula(u"<mfrac><mi>x</mi><mn>2</mn></mfrac>").Text(u"い");
    });
    CEditNode* formula = Find(NodeCode::EditMath);
    CEditNode* x = FindChar(u"x", formula);
    ASSERT_NE(x, nullptr);
    const LONG before = x->m_Layout.lf.lfHeight;
    Select(formula, FindChar(u"い"));
    bar.m_nSize = PointsToUnits(24, 0);
    SelChange(ID_FORMAT_FONT_SIZE);
    // The formula node gets exactly the chosen size. For the x in the numerator just the direction
    // of the change is checked.
    EXPECT_EQ(formula->m_Layout.lf.lfHeight, -PointsToUnits(24, 0));
    EXPECT_LT(x->m_Layout.lf.lfHeight, before); // larger: the heights are negative
    Command(ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(x->m_Layout.lf.lfHeight, before);
}

TEST_F(FormatBarCommandsTest, TheFontCommandAppliesTheChosenSetAndAWholeParagraphMakesItTheDefault) {
    OpenText([](printsample::CPartWriter& w) { w.Text(u"あいう"); });
    // Nothing is selected yet, and the font command needs a selection.
    EXPECT_FALSE(State(ID_FORMAT_FONT).m_bEnabled);
    struct Case {
        bool whole;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.whole ? "whole paragraph" : "part");
        // The whole-paragraph case changes the defaults, so each pass starts from the saved ones;
        // the assertion below confirms that they are upright.
        g_DefaultFonts = m_Defaults;
        ASSERT_EQ(GetDefaultFontItalic(0), 0);
        // The part runs from あ to い and so covers あ alone, leaving う to show that the rest is
        // untouched.
        Select(FindChar(u"あ"), c.whole ? LastChild(Paragraph()) : FindChar(u"い"));
        EXPECT_TRUE(State(ID_FORMAT_FONT).m_bEnabled);
        CString caption;
        // The answer must be queued before Command, which does not return until the sheet is
        // closed. The check box is on the active page and not on the sheet itself, so the click
        // goes to the page.
        ui.AnswerModal(IDOK, [&](CWnd& sheet) {
            sheet.GetWindowText(caption);
            ClickOn(*static_cast<CPropertySheet&>(sheet).GetActivePage(), 1201); // full-width italic
        });
        Command(ID_FORMAT_FONT);
        EXPECT_EQ(commandtest::Utf8(caption), "フォント");
        EXPECT_EQ(FindChar(u"あ")->m_Layout.lf.lfItalic, 1);
        EXPECT_EQ(FindChar(u"う")->m_Layout.lf.lfItalic, c.whole ? 1 : 0);
        EXPECT_EQ(GetDefaultFontItalic(0), c.whole ? 1 : 0);
        if (c.whole) {
            EXPECT_EQ(0, std::memcmp(&LastChild(Paragraph())->m_Layout.lf, &view->GetCaret().m_InputFont,
                                     sizeof(LOGFONTA)));
        }
        // Also returns the text to upright, so the next pass starts from the same state.
        Command(ID_VIEW_EDIT_UNDO);
        EXPECT_EQ(FindChar(u"あ")->m_Layout.lf.lfItalic, 0);
    }
    // A cancelled sheet changes nothing.
    Select(FindChar(u"あ"), FindChar(u"う"));
    // The loop has already used the undo list, so the count is compared with the one taken here
    // and not with 0.
    const int actions = UndoCount();
    ui.AnswerModal(IDCANCEL);
    Command(ID_FORMAT_FONT);
    EXPECT_EQ(FindChar(u"あ")->m_Layout.lf.lfItalic, 0);
    EXPECT_EQ(UndoCount(), actions);
}

} // namespace

#ifdef QM_TEST_FORMAT_BAR
#include "sheet_editor/shell/FormatBar.h"

namespace {

// The frame's own bar behind the view's link: what the view shows lands in its boxes, and what
// a person picks or types there reaches the input format.
TEST_F(FormatBarCommandsTest, TheRealBarShowsAndGivesTheFormat) {
    CFormatBar real;
    auto* frame = new CFrameWnd; // it deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "frame"));
    ASSERT_TRUE(real.Create(frame));
    CFormatBarLink<CFormatBar> link(real);
    // Replaces the recording bar set in SetUp, so the view's calls go through the link to the real
    // boxes.
    SetViewFormatBar(&link);
    OpenText([](printsample::CPartWriter& w) { w.Text(u"あい"); });
    PutCaret(FindChar(u"い"));
    // Set directly on the caret, so the expected text is known: 12 points stored as negative units
    // must come back as "12".
    view->GetCaret().m_InputFont.lfHeight = -PointsToUnits(12, 0);
    Notify(ID_FORMAT_FONT_SIZE, FORMAT_NOTIFY_SYNC);
    CString shown;
    real.GetFontSizeBox().GetWindowText(shown);
    EXPECT_EQ(commandtest::Utf8(shown), "12");
    const int face = real.GetFontNameBox().GetCurSel();
    LOGFONTA entry{};
    // The position in the face box is used as an index into the installed fonts, so both lists
    // must keep the same order.
    ASSERT_GE(GetInstalledFont(face, &entry), 0);
    EXPECT_STREQ(entry.lfFaceName, view->GetCaret().m_InputFont.lfFaceName);

    // A person types a size into the box; the frame hands the change to the view.
    commandtest::TypeInto(real, ID_FORMAT_FONT_SIZE, "14");
    // Typing alone does not reach the view in this test; the change is passed on by hand, as the
    // frame would do.
    SelChange(ID_FORMAT_FONT_SIZE);
    EXPECT_EQ(view->GetCaret().m_InputFont.lfHeight, -PointsToUnits(14, 0));
    commandtest::TypeInto(real, ID_FORMAT_FONT_SIZE, "x");
    SelChange(ID_FORMAT_FONT_SIZE);
    EXPECT_EQ(LastMessage(), "数値が正しくありません。");
    // link and real are locals of this test, so the view is pointed back at the fixture's bar
    // before they go out of scope.
    SetViewFormatBar(&bar);
    frame->DestroyWindow();
}

} // namespace
#endif
