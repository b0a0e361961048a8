// The word-processor wrappers against the recording fake: each member looks its name up and
// then calls it with its dispatch kind and argument types; the fixed identifiers go without a
// look-up; left-out arguments travel as DISP_E_PARAMNOTFOUND; failures surface as the driver's
// exceptions.
#include "sheet_editor/export/automation/AutomationCall.h"
#include "sheet_editor/export/taro/TaroWrappers.h"
#include "sheet_editor/export/word/WordWrappers.h"
#include "tests/sheet_editor/word_export/WordFake.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so a forgotten name, a pending error or a live
// object in one test's server can't reach another test.
class WrappersTest : public testing::Test {
public:
    WrappersTest() {
        // Both class families are registered before a test body runs. The Taro class is given the
        // full list of names it should answer to, because a name the server doesn't know resolves
        // to no identifier and the call fails.
        AddWordClasses(server);
        AddTaroClasses(server, TaroMemberNames());
    }
    // Runs the call on a new object of the class (released afterwards) and gives the log.
    template <class W> Lines Run(const char16_t* cls, const std::function<void(W&)>& call) {
        // The log is cleared before the object is created, yet the expected logs start with the
        // first look-up. Creating an object therefore leaves no entry of its own.
        server.ClearLog();
        {
            // The inner block ends the wrapper's life before the log is returned. The wrapper
            // takes over the reference that Create hands out, which is what lets a test expect
            // zero live objects after its calls.
            W wrapper(server.Create(cls));
            call(wrapper);
        }
        return server.Log();
    }
    // Static because the constructor needs the names before any test state exists. The body stands
    // further down, after the table it reads.
    static std::vector<std::u16string> TaroMemberNames();

    CRecordingServer server;
    VARIANT missing = MissingArgument();
};

TEST_F(WrappersTest, WordMembersLookUpThenCall) {
    // The cases below capture m and five by reference and run inside this test, so both locals
    // outlive each use.
    VARIANT m = missing;
    VARIANT five = LongArgument(5);
    // One row of the table: a deferred call and the exact log it must leave. The fixture comes in
    // as a parameter, so the rows can be built before anything runs.
    struct Case {
        std::function<Lines(WrappersTest&)> run;
        Lines log;
    };
    // Turns a function on the wrapper into the form Case::run needs. The inner lambda copies f,
    // since it is stored in the table and called long after this helper has returned. The two
    // helpers below work the same way.
    auto font = [](std::function<void(CWordFont&)> f) {
        return [f](WrappersTest& t) { return t.Run<CWordFont>(u"Font", f); };
    };
    auto sel = [](std::function<void(CWordSelection&)> f) {
        return [f](WrappersTest& t) { return t.Run<CWordSelection>(u"Selection", f); };
    };
    auto setup = [](std::function<void(CWordPageSetup&)> f) {
        return [f](WrappersTest& t) { return t.Run<CWordPageSetup>(u"PageSetup", f); };
    };
    // How to read the logs: "? Class.Member" is the name look-up and the next line is the call. A
    // bare name is a property read, "= TYPE:value" a property write, and parentheses hold
    // arguments. A & marks an argument passed by reference. So SetWindowState(1) must give "?
    // Application.WindowState" and then "Application.WindowState = I4:1".
    const Case cases[] = {
        {[&](WrappersTest& t) {
             return t.Run<CWordApplication>(u"Application", [&](auto& a) { a.Quit(&m, &m, &m); });
         },
         {"? Application.Quit", "Application.Quit(&ERR, &ERR, &ERR)"}},
        {[](WrappersTest& t) {
             // The getter returns a raw dispatch pointer that the caller owns. Putting it straight
             // into a wrapper releases it at the end of the statement block; dropping it would
             // leave the live-object count above zero at the end of the test.
             return t.Run<CWordApplication>(u"Application",
                                            [](auto& a) { CWordDocuments d(a.GetDocuments()); });
         },
         {"? Application.Documents", "Application.Documents"}},
        {[](WrappersTest& t) {
             // TRUE is 1 in C++, but Automation's true is VARIANT_TRUE, which is -1. The expected
             // BOOL:-1 pins that conversion.
             return t.Run<CWordApplication>(u"Application", [](auto& a) { a.SetVisible(TRUE); });
         },
         {"? Application.Visible", "Application.Visible = BOOL:-1"}},
        {[](WrappersTest& t) {
             return t.Run<CWordApplication>(u"Application", [](auto& a) { a.SetWindowState(1); });
         },
         {"? Application.WindowState", "Application.WindowState = I4:1"}},
        {[&](WrappersTest& t) {
             return t.Run<CWordDocuments>(u"Documents", [&](auto& d) { CWordDocument doc(d.Add(&m, &m)); });
         },
         {"? Documents.Add", "Documents.Add(&ERR, &ERR)"}},
        {[&](WrappersTest& t) {
             return t.Run<CWordDocument>(u"Document", [&](auto& d) {
                 // The variant owns a string, so it is cleared by hand once the call is over. The
                 // callee only gets its address and doesn't take the string over.
                 VARIANT path = StringArgument("a.docx");
                 // The path and ten omitted arguments make eleven. IDispatch::Invoke receives its
                 // arguments last to first, while the log shows them in declared order, so a path
                 // that is not first in the log means the order was mixed up.
                 d.SaveAs(&path, &m, &m, &m, &m, &m, &m, &m, &m, &m, &m);
                 VariantClear(&path);
             });
         },
         {"? Document.SaveAs",
          "Document.SaveAs(&BSTR:\"a.docx\", &ERR, &ERR, &ERR, &ERR, &ERR, &ERR, &ERR, &ERR, &ERR, &ERR)"}},
        {[&](WrappersTest& t) {
             return t.Run<CWordDocument>(u"Document", [&](auto& d) { CWordRange r(d.Range(&m, &m)); });
         },
         {"? Document.Range", "Document.Range(&ERR, &ERR)"}},
        {[](WrappersTest& t) {
             return t.Run<CWordDocument>(u"Document", [](auto& d) {
                 // The four getters run on the same document, and each must do its own look-up
                 // directly before its call. The wrappers have names so that they hold their
                 // objects until the lambda ends.
                 CWordTables a(d.GetTables());
                 CWordPageSetup b(d.GetPageSetup());
                 CWordWindow c(d.GetActiveWindow());
                 CWordInlineShapes e(d.GetInlineShapes());
             });
         },
         {"? Document.Tables", "Document.Tables", "? Document.PageSetup", "Document.PageSetup",
          "? Document.ActiveWindow", "Document.ActiveWindow", "? Document.InlineShapes",
          "Document.InlineShapes"}},
        {[](WrappersTest& t) {
             return t.Run<CWordWindow>(u"Window", [](auto& w) {
                 CWordPane p(w.GetActivePane());
                 // The call goes to the object returned one line earlier, so the logged class
                 // changes from Window to Pane. This shows that the wrapper holds the returned
                 // object and not its parent.
                 CWordSelection s(p.GetSelection());
             });
         },
         {"? Window.ActivePane", "Window.ActivePane", "? Pane.Selection", "Pane.Selection"}},
        {sel([&](CWordSelection& s) {
             s.Move(&five, &m);
             s.MoveStart(&five, &m);
             s.MoveRight(&five, &five, &m);
             // The omitted third argument sits between given ones. Arguments are matched by
             // position, so it must still travel as &ERR; leaving it out would move the last 5
             // into its place.
             CWordRange r(s.GoTo(&five, &five, &m, &five));
             s.InsertBreak(&five);
         }),
         {"? Selection.Move", "Selection.Move(&I4:5, &ERR)", "? Selection.MoveStart",
          "Selection.MoveStart(&I4:5, &ERR)", "? Selection.MoveRight",
          "Selection.MoveRight(&I4:5, &I4:5, &ERR)", "? Selection.GoTo",
          "Selection.GoTo(&I4:5, &I4:5, &ERR, &I4:5)", "? Selection.InsertBreak",
          "Selection.InsertBreak(&I4:5)"}},
        {sel([](CWordSelection& s) {
             s.Paste();
             // A method without arguments is logged with empty parentheses, which tells it apart
             // from a property read such as "Selection.Font".
             s.TypeText(u"数式 a");
             s.TypeParagraph();
             s.TypeBackspace();
             s.SelectColumn();
             s.SetOrientation(1);
             // A property read that takes an argument, hence the parentheses in the log. The
             // result is a whole VARIANT owned by the caller and is cleared whatever type it
             // holds.
             VARIANT info = s.GetInformation(5);
             VariantClear(&info);
         }),
         {"? Selection.Paste", "Selection.Paste()", "? Selection.TypeText",
          "Selection.TypeText(BSTR:\"数式 a\")", "? Selection.TypeParagraph", "Selection.TypeParagraph()",
          "? Selection.TypeBackspace", "Selection.TypeBackspace()", "? Selection.SelectColumn",
          "Selection.SelectColumn()", "? Selection.Orientation", "Selection.Orientation = I4:1",
          "? Selection.Information", "Selection.Information(I4:5)"}},
        {sel([](CWordSelection& s) {
             CWordFont a(s.GetFont());
             CWordParagraphFormat b(s.GetParagraphFormat());
             CWordColumns c(s.GetColumns());
             CWordRange d(s.GetRange());
             CWordInlineShapes e(s.GetInlineShapes());
         }),
         {"? Selection.Font", "Selection.Font", "? Selection.ParagraphFormat", "Selection.ParagraphFormat",
          "? Selection.Columns", "Selection.Columns", "? Selection.Range", "Selection.Range",
          "? Selection.InlineShapes", "Selection.InlineShapes"}},
        {[](WrappersTest& t) {
             return t.Run<CWordRange>(u"Range", [](auto& r) {
                 r.Select();
                 // The base text is given as UTF-16 but the font name as narrow double-byte
                 // characters, and both must arrive as Unicode strings. The result for the font
                 // name depends on converting with the code page its bytes were written in.
                 r.PhoneticGuide(u"かんじ", 2, 0, 5, "\x82\x6c\x82\x72 \x96\xbe\x92\xa9");
                 CWordParagraphFormat p(r.GetParagraphFormat());
             });
         },
         {"? Range.Select", "Range.Select()", "? Range.PhoneticGuide",
          "Range.PhoneticGuide(BSTR:\"かんじ\", I4:2, I4:0, I4:5, BSTR:\"ＭＳ 明朝\")",
          "? Range.ParagraphFormat", "Range.ParagraphFormat"}},
        {[](WrappersTest& t) {
             return t.Run<CWordParagraphFormat>(u"ParagraphFormat", [](auto& p) {
                 // Enumerated settings travel as I4, while the indents and the spacing below
                 // travel as R4. The integer literal 0 for the right indent still has to arrive as
                 // R4:0, because the parameter type decides and not the literal.
                 p.SetAlignment(3);
                 p.SetLineSpacingRule(3);
                 p.SetBaseLineAlignment(1);
                 p.SetRightIndent(0);
                 p.SetLeftIndent(12.5f);
                 // 12.5 and 0.5 have exact binary forms, so their logged text carries no rounding
                 // digits. Keep to such values when adding float cases.
                 p.SetLineSpacing(0.5f);
             });
         },
         {"? ParagraphFormat.Alignment", "ParagraphFormat.Alignment = I4:3",
          "? ParagraphFormat.LineSpacingRule", "ParagraphFormat.LineSpacingRule = I4:3",
          "? ParagraphFormat.BaseLineAlignment", "ParagraphFormat.BaseLineAlignment = I4:1",
          "? ParagraphFormat.RightIndent", "ParagraphFormat.RightIndent = R4:0",
          "? ParagraphFormat.LeftIndent", "ParagraphFormat.LeftIndent = R4:12.5",
          "? ParagraphFormat.LineSpacing", "ParagraphFormat.LineSpacing = R4:0.5"}},
        {font([](CWordFont& f) {
             // The on/off font members are sent as I4 and not as BOOL: 1 stays I4:1 and doesn't
             // become -1 as Application.Visible does.
             f.SetBold(1);
             f.SetItalic(0);
             f.SetStrikeThrough(1);
             f.SetColorIndex(14);
             f.SetSubscript(1);
             f.SetSuperscript(0);
             f.SetUnderline(6);
             f.SetScaling(200);
             f.SetSize(10.5f);
             // A narrow string literal goes in, and the call must carry it as a BSTR.
             f.SetName("Orvane Gaiji");
         }),
         {"? Font.Bold",          "Font.Bold = I4:1",
          "? Font.Italic",        "Font.Italic = I4:0",
          "? Font.StrikeThrough", "Font.StrikeThrough = I4:1",
          "? Font.ColorIndex",    "Font.ColorIndex = I4:14",
          "? Font.Subscript",     "Font.Subscript = I4:1",
          "? Font.Superscript",   "Font.Superscript = I4:0",
          "? Font.Underline",     "Font.Underline = I4:6",
          "? Font.Scaling",       "Font.Scaling = I4:200",
          "? Font.Size",          "Font.Size = R4:10.5",
          "? Font.Name",          "Font.Name = BSTR:\"Orvane Gaiji\""}},
        {font([](CWordFont& f) {
             CWordBorders b(f.GetBorders());
             // Item takes its index by value, so the log has I4:1 without a &, unlike the variant
             // arguments of Selection.
             CWordBorder one(b.Item(1));
             one.SetLineStyle(1);
             CWordShading s(f.GetShading());
             s.SetBackgroundPatternColorIndex(7);
             // A negative value checks that the sign survives: -12 must be logged as I4:-12.
             s.SetTexture(-12);
         }),
         {"? Font.Borders", "Font.Borders", "? Borders.Item", "Borders.Item(I4:1)", "? Border.LineStyle",
          "Border.LineStyle = I4:1", "? Font.Shading", "Font.Shading",
          "? Shading.BackgroundPatternColorIndex", "Shading.BackgroundPatternColorIndex = I4:7",
          "? Shading.Texture", "Shading.Texture = I4:-12"}},
        {setup([](CWordPageSetup& p) {
             CWordLineNumbering n(p.GetLineNumbering());
             n.SetActive(0);
             CWordTextColumns c(p.GetTextColumns());
             // Despite its name this is a method call on the server and not a property write, so
             // the log expects "TextColumns.SetCount(I4:2)" with no equals sign.
             c.SetCount(2);
             // The margins are R4 members, and the different values 1 to 4 would reveal two
             // margins that had been swapped.
             p.SetTopMargin(1), p.SetBottomMargin(2), p.SetLeftMargin(3), p.SetRightMargin(4), p.SetGutter(0);
             p.SetPageWidth(595.5f), p.SetPageHeight(842), p.SetHeaderDistance(0), p.SetFooterDistance(0);
             p.SetOrientation(0), p.SetFirstPageTray(0), p.SetOtherPagesTray(0), p.SetVerticalAlignment(0);
             p.SetMirrorMargins(0), p.SetSectionStart(2), p.SetOddAndEvenPagesHeaderFooter(0);
             // TwoPagesOnOne is the one BOOL among these settings. Its neighbours take 0 as I4:0,
             // while FALSE here must be logged as BOOL:0.
             p.SetDifferentFirstPageHeaderFooter(0), p.SetSuppressEndnotes(0), p.SetTwoPagesOnOne(FALSE);
             // The member is addressed by number, so the log shows "#131" and no "?" line before
             // it.
             p.SetFixedMember(kWordPageSetupFixed, 0);
         }),
         {"? PageSetup.LineNumbering",
          "PageSetup.LineNumbering",
          "? LineNumbering.Active",
          "LineNumbering.Active = I4:0",
          "? PageSetup.TextColumns",
          "PageSetup.TextColumns",
          "? TextColumns.SetCount",
          "TextColumns.SetCount(I4:2)",
          "? PageSetup.TopMargin",
          "PageSetup.TopMargin = R4:1",
          "? PageSetup.BottomMargin",
          "PageSetup.BottomMargin = R4:2",
          "? PageSetup.LeftMargin",
          "PageSetup.LeftMargin = R4:3",
          "? PageSetup.RightMargin",
          "PageSetup.RightMargin = R4:4",
          "? PageSetup.Gutter",
          "PageSetup.Gutter = R4:0",
          "? PageSetup.PageWidth",
          "PageSetup.PageWidth = R4:595.5",
          "? PageSetup.PageHeight",
          "PageSetup.PageHeight = R4:842",
          "? PageSetup.HeaderDistance",
          "PageSetup.HeaderDistance = R4:0",
          "? PageSetup.FooterDistance",
          "PageSetup.FooterDistance = R4:0",
          "? PageSetup.Orientation",
          "PageSetup.Orientation = I4:0",
          "? PageSetup.FirstPageTray",
          "PageSetup.FirstPageTray = I4:0",
          "? PageSetup.OtherPagesTray",
          "PageSetup.OtherPagesTray = I4:0",
          "? PageSetup.VerticalAlignment",
          "PageSetup.VerticalAlignment = I4:0",
          "? PageSetup.MirrorMargins",
          "PageSetup.MirrorMargins = I4:0",
          "? PageSetup.SectionStart",
          "PageSetup.SectionStart = I4:2",
          "? PageSetup.OddAndEvenPagesHeaderFooter",
          "PageSetup.OddAndEvenPagesHeaderFooter = I4:0",
          "? PageSetup.DifferentFirstPageHeaderFooter",
          "PageSetup.DifferentFirstPageHeaderFooter = I4:0",
          "? PageSetup.SuppressEndnotes",
          "PageSetup.SuppressEndnotes = I4:0",
          "? PageSetup.TwoPagesOnOne",
          "PageSetup.TwoPagesOnOne = BOOL:0",
          "PageSetup.#131 = I4:0"}},
        {[](WrappersTest& t) {
             return t.Run<CWordTables>(u"Tables", [&t](auto& tables) {
                 // A second server object, needed as an argument. The raw pointer is only lent to
                 // Add: the wrapper keeps its own reference and releases it when the lambda ends.
                 CWordRange where(t.server.Create(u"Range"));
                 CWordTable table(tables.Add(where.m_lpDispatch, 3, 2));
                 CWordCell cell(table.Cell(1, 2));
                 CWordRange r(cell.GetRange());
                 table.AutoFitBehavior(1);
                 table.Select();
                 CWordRange whole(table.GetRange());
                 // The same literal 0 is expected as R4:0 here but as I4:0 for the page setup's
                 // fixed member, so the value type depends on the class the call is made on.
                 table.SetFixedMember(kWordTableFixedFirst, 0);
                 CWordRows rows(table.GetRows());
                 // The returned count is ignored; the call is made for its log entry.
                 rows.GetCount();
                 CWordRow row(rows.Item(2));
                 row.SetHeight(20.25f);
                 rows.SetFixedMember(kWordRowsLeftIndent, 14.5f);
                 CWordColumns cols(table.GetColumns());
                 cols.GetCount();
                 // The same method is given a long and then a float, and the log expects I4:3 and
                 // then R4:40. The literal suffixes matter here, since they set the type that is
                 // sent.
                 cols.SetFixedMember(kWordColumnsPreferredWidthType, 3L);
                 cols.SetFixedMember(kWordColumnsPreferredWidth, 40.0f);
             });
         },
         {"? Tables.Add",
          "Tables.Add(DISPATCH:Range, I4:3, I4:2)",
          "? Table.Cell",
          "Table.Cell(I4:1, I4:2)",
          "? Cell.Range",
          "Cell.Range",
          "? Table.AutoFitBehavior",
          "Table.AutoFitBehavior(I4:1)",
          "? Table.Select",
          "Table.Select()",
          "? Table.Range",
          "Table.Range",
          "Table.#113 = R4:0",
          "? Table.Rows",
          "Table.Rows",
          "? Rows.Count",
          "Rows.Count",
          "? Rows.Item",
          "Rows.Item(I4:2)",
          "? Row.Height",
          "Row.Height = R4:20.25",
          "Rows.#17 = R4:14.5",
          "? Table.Columns",
          "Table.Columns",
          "? Columns.Count",
          "Columns.Count",
          "Columns.#106 = I4:3",
          "Columns.#105 = R4:40"}},
        {[&](WrappersTest& t) {
             return t.Run<CWordInlineShapes>(u"InlineShapes", [&](auto& shapes) {
                 // One string variant serves for two arguments and is cleared once, after the last
                 // use. The BOOL variant owns nothing and needs no clearing.
                 VARIANT cls = StringArgument("Nessik.Document"), no = BoolArgument(FALSE);
                 CWordInlineShape o(shapes.AddOLEObject(&cls, &cls, &no, &no, &m, &m, &m, &m));
                 o.SetWidth(30);
                 o.SetHeight(12.5f);
                 // The inner GetCount runs first, so its two log lines come before those of Item.
                 // The fake reports a count of 0 even after AddOLEObject, which is why the log
                 // ends in "InlineShapes.Item(I4:0)".
                 CWordInlineShape last(shapes.Item(shapes.GetCount()));
                 VariantClear(&cls);
             });
         },
         {"? InlineShapes.AddOLEObject",
          "InlineShapes.AddOLEObject(&BSTR:\"Nessik.Document\", &BSTR:\"Nessik.Document\", &BOOL:0, &BOOL:0, "
          "&ERR, "
          "&ERR, &ERR, &ERR)",
          "? InlineShape.Width", "InlineShape.Width = R4:30", "? InlineShape.Height",
          "InlineShape.Height = R4:12.5", "? InlineShapes.Count", "InlineShapes.Count", "? InlineShapes.Item",
          "InlineShapes.Item(I4:0)"}},
    };
    for (const Case& c : cases) {
        const Lines log = c.run(*this);
        // EXPECT lets the remaining cases run after a mismatch. Entry 0 of a log is the look-up,
        // so entry 1, the first real call, is printed to identify the case; a log that is not
        // empty therefore needs at least two entries.
        EXPECT_EQ(log, c.log) << (c.log.empty() ? "" : c.log[1]);
    }
    // Checked once after the loop, so a reference leaked in any of the cases shows up here, though
    // not which case leaked it.
    EXPECT_EQ(server.LiveObjects(), 0) << "every returned object is released by its wrapper";
}

TEST_F(WrappersTest, UnknownNamesAndServerErrorsSurfaceAsExceptions) {
    // This one object serves the whole test, so each later step also shows that the wrapper still
    // works after the failures before it.
    CWordFont font(server.Create(u"Font"));
    // A server version without the member: the identifier stays unresolved and the call fails.
    server.Forget("Font.Scaling");
    server.ClearLog();
    // LookUpMember returns DISPID_UNKNOWN instead of throwing. The exception comes only when a
    // call is made with that identifier.
    EXPECT_EQ(LookUpMember(font, u"Scaling"), DISPID_UNKNOWN);
    bool failed = false;
    // MFC throws pointers to exception objects, and the catcher must call Delete on them. That is
    // why these checks use their own try blocks with a flag or value that stays at its start value
    // if nothing is thrown.
    try {
        font.SetScaling(100);
    } catch (COleException* e) {
        failed = true;
        e->Delete();
    }
    EXPECT_TRUE(failed);
    // The first look-up is the direct one above and the second is made by SetScaling, so the
    // wrapper doesn't remember the earlier result. DISPID_UNKNOWN is -1, hence the refused call "!
    // Font.#-1".
    EXPECT_EQ(server.Log(), (Lines{"? Font.Scaling", "? Font.Scaling", "! Font.#-1"}));
    // An error of the server's own comes with its description; the next call goes through.
    server.Raise("Font.Size", "サイズが不正です");
    CString description;
    try {
        // COleDispatchException and COleException are separate classes, neither derived from the
        // other. An error raised as the wrong kind would pass this handler and fail the test.
        font.SetSize(7);
    } catch (COleDispatchException* e) {
        description = e->m_strDescription;
        e->Delete();
    }
    // An empty description would mean that nothing was thrown or that the server's text got lost
    // on the way, and both fail here.
    EXPECT_EQ(description, CString(u"サイズが不正です"));
    // A raised error applies to a single call, so the same call now has to succeed.
    EXPECT_NO_THROW(font.SetSize(7));
    // A status failure is a COleException with the code.
    server.FailWith("Font.Bold", E_OUTOFMEMORY);
    // Starts as S_OK so that a call that doesn't throw fails the comparison below.
    SCODE sc = S_OK;
    try {
        font.SetBold(1);
    } catch (COleException* e) {
        sc = e->m_sc;
        e->Delete();
    }
    EXPECT_EQ(sc, E_OUTOFMEMORY);
}

// Every library member with its argument count.
const std::pair<const char16_t*, int> kTaroMembers[] = {
    {u"CancelMode", 0},
    {u"CancelSelectFrame", 0},
    {u"CancelSelectRange", 0},
    {u"FormatLeft", 0},
    {u"GetColumn", 0},
    {u"GetLineType", 0},
    {u"GetPage", 0},
    {u"GetRow", 0},
    {u"KeisenEnd", 0},
    {u"KeisenStart", 0},
    {u"NewDocument", 0},
    {u"SetDocumentStyle", 0},
    {u"Columns", 1},
    {u"CursorDown", 1},
    {u"CursorLeft", 1},
    {u"CursorRight", 1},
    {u"DocumentStylePaper", 1},
    {u"FormatCenter", 1},
    {u"FormatRight", 1},
    {u"InputBold", 1},
    {u"InputItalic", 1},
    {u"InputSizePoint", 1},
    {u"Insert", 1},
    {u"InsertPage", 1},
    {u"OptionEnvironment", 1},
    {u"RightCell", 1},
    {u"SaveDocument", 1},
    {u"SelectFrameID", 1},
    {u"SelectRangeStart", 1},
    {u"ZoomFrameMode", 1},
    {u"InputFont", 2},
    {u"InsertReturn", 2},
    {u"InputCharacterSize", 3},
    {u"Jump", 3},
    {u"Keisen", 3},
    {u"KeisenMode", 3},
    {u"ZoomFrame", 3},
    {u"CharacterSize", 4},
    {u"DocumentStyleDoubleLeaf", 5},
    {u"DocumentStyleMargin", 5},
    {u"Indent", 6},
    {u"DocumentStyleLayout", 7},
    {u"InputDecoration", 7},
    {u"InsertPicture", 8},
    {u"DocumentStyleFont", 9},
    {u"InsertOLEObject", 10},
    {u"PasteOLEObject", 10},
    {u"Ruby", 10},
    {u"DocumentStylePageDecoration", 15},
    {u"DocumentStyleRoman", 17},
    {u"DocumentStylePage", 18},
    {u"CharacterAttribute", 27},
};

std::vector<std::u16string> WrappersTest::TaroMemberNames() {
    // These two members are not in the table because they don't fit its pattern: one takes a BOOL
    // and the other returns an object. They have tests of their own but must still be registered.
    std::vector<std::u16string> names{u"GetOptionEnvironment", u"WarningMode"};
    for (const auto& [name, count] : kTaroMembers) names.push_back(name);
    return names;
}

using TaroCall = VARIANT (*)(CTaroLibrary&, const VARIANT&);
// Builds a table entry from one token, so the name and the method can't drift apart: TARO0(GetRow)
// gives u"GetRow" and a lambda calling l.GetRow(). The lambdas capture nothing, which is what lets
// them convert to the plain function pointer TaroCall.
#define TARO0(N)                                                                                             \
    {                                                                                                        \
        u## #N, [](CTaroLibrary& l, const VARIANT&) { return l.N(); }                                        \
    }
// From here on the digit in the macro's name is the number of times the one variant is passed.
// Counts that only one member uses have no macro and are written out in the table.
#define TARO1(N)                                                                                             \
    {                                                                                                        \
        u## #N, [](CTaroLibrary& l, const VARIANT& a) { return l.N(a); }                                     \
    }
#define TARO2(N)                                                                                             \
    {                                                                                                        \
        u## #N, [](CTaroLibrary& l, const VARIANT& a) { return l.N(a, a); }                                  \
    }
#define TARO3(N)                                                                                             \
    {                                                                                                        \
        u## #N, [](CTaroLibrary& l, const VARIANT& a) { return l.N(a, a, a); }                               \
    }
#define TARO5(N)                                                                                             \
    {                                                                                                        \
        u## #N, [](CTaroLibrary& l, const VARIANT& a) { return l.N(a, a, a, a, a); }                         \
    }
#define TARO7(N)                                                                                             \
    {                                                                                                        \
        u## #N, [](CTaroLibrary& l, const VARIANT& a) { return l.N(a, a, a, a, a, a, a); }                   \
    }
#define TARO10(N)                                                                                            \
    {                                                                                                        \
        u## #N, [](CTaroLibrary& l, const VARIANT& a) { return l.N(a, a, a, a, a, a, a, a, a, a); }          \
    }

// Must list the members in the same order as kTaroMembers, since the test pairs the two tables by
// index. A new member needs an entry at the same place in both.
const std::pair<const char16_t*, TaroCall> kTaroCalls[] = {
    TARO0(CancelMode),
    TARO0(CancelSelectFrame),
    TARO0(CancelSelectRange),
    TARO0(FormatLeft),
    TARO0(GetColumn),
    TARO0(GetLineType),
    TARO0(GetPage),
    TARO0(GetRow),
    TARO0(KeisenEnd),
    TARO0(KeisenStart),
    TARO0(NewDocument),
    TARO0(SetDocumentStyle),
    TARO1(Columns),
    TARO1(CursorDown),
    TARO1(CursorLeft),
    TARO1(CursorRight),
    TARO1(DocumentStylePaper),
    TARO1(FormatCenter),
    TARO1(FormatRight),
    TARO1(InputBold),
    TARO1(InputItalic),
    TARO1(InputSizePoint),
    TARO1(Insert),
    TARO1(InsertPage),
    TARO1(OptionEnvironment),
    TARO1(RightCell),
    TARO1(SaveDocument),
    TARO1(SelectFrameID),
    TARO1(SelectRangeStart),
    TARO1(ZoomFrameMode),
    TARO2(InputFont),
    TARO2(InsertReturn),
    TARO3(InputCharacterSize),
    TARO3(Jump),
    TARO3(Keisen),
    TARO3(KeisenMode),
    TARO3(ZoomFrame),
    {u"CharacterSize", [](CTaroLibrary& l, const VARIANT& a) { return l.CharacterSize(a, a, a, a); }},
    TARO5(DocumentStyleDoubleLeaf),
    TARO5(DocumentStyleMargin),
    {u"Indent", [](CTaroLibrary& l, const VARIANT& a) { return l.Indent(a, a, a, a, a, a); }},
    TARO7(DocumentStyleLayout),
    TARO7(InputDecoration),
    {u"InsertPicture",
     [](CTaroLibrary& l, const VARIANT& a) { return l.InsertPicture(a, a, a, a, a, a, a, a); }},
    {u"DocumentStyleFont",
     [](CTaroLibrary& l, const VARIANT& a) { return l.DocumentStyleFont(a, a, a, a, a, a, a, a, a); }},
    TARO10(InsertOLEObject),
    TARO10(PasteOLEObject),
    TARO10(Ruby),
    {u"DocumentStylePageDecoration",
     [](CTaroLibrary& l, const VARIANT& a) {
         // The number of arguments is written by hand here, and the log is compared with the count
         // in kTaroMembers, 15 for this member. The three longer calls below are checked the same
         // way against 17, 18 and 27.
         return l.DocumentStylePageDecoration(a, a, a, a, a, a, a, a, a, a, a, a, a, a, a);
     }},
    {u"DocumentStyleRoman",
     [](CTaroLibrary& l, const VARIANT& a) {
         return l.DocumentStyleRoman(a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a);
     }},
    {u"DocumentStylePage",
     [](CTaroLibrary& l, const VARIANT& a) {
         return l.DocumentStylePage(a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a);
     }},
    {u"CharacterAttribute",
     [](CTaroLibrary& l, const VARIANT& a) {
         return l.CharacterAttribute(a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a,
                                     a, a, a);
     }},
};

TEST_F(WrappersTest, TaroLibraryMembersTakeTheirArgumentsByValue) {
    // The loop indexes both tables with one counter, so unequal sizes must stop the test before it
    // reads past the shorter one.
    ASSERT_EQ(std::size(kTaroCalls), std::size(kTaroMembers));
    CTaroLibrary library(server.Create(u"TaroLibrary"));
    for (size_t i = 0; i < std::size(kTaroCalls); ++i) {
        const std::string name = RecordingUtf8(kTaroMembers[i].first);
        // Stops at the first entry out of order, because the argument count would then belong to
        // another member.
        ASSERT_EQ(RecordingUtf8(kTaroCalls[i].first), name);
        std::string args;
        // Builds the expected argument list: a count of 3 gives "ERR, ERR, ERR" and a count of 0
        // leaves it empty, so the call ends in "()". There is no & because these members take
        // values and not addresses.
        for (int k = 0; k < kTaroMembers[i].second; ++k) args += k ? ", ERR" : "ERR";
        server.ClearLog();
        VARIANT result = kTaroCalls[i].second(library, missing);
        EXPECT_EQ(server.Log(), (Lines{"? TaroLibrary." + name, "TaroLibrary." + name + "(" + args + ")"}));
        // The fake's I4 answer has to come back through the wrapper as the returned variant, so a
        // wrapper that dropped the result would fail here.
        EXPECT_EQ(result.vt, VT_I4) << name;
        VariantClear(&result);
    }
    server.ClearLog();
    for (BOOL mode : {TRUE, FALSE}) {
        // Takes a BOOL where the table's members take variants, so both values are tried to pin
        // the conversion to -1 and 0.
        VARIANT result = library.WarningMode(mode);
        VariantClear(&result);
    }
    // Calls() gives the log without the look-up lines, so only the two calls are compared.
    EXPECT_EQ(server.Calls(), (Lines{"TaroLibrary.WarningMode(BOOL:-1)", "TaroLibrary.WarningMode(BOOL:0)"}));
}

TEST_F(WrappersTest, TaroApplicationAndOptionsUseProperties) {
    // Ties the program identifier to a class of the fake, so that CreateDispatch below gets a
    // recorded object. It has to come before that call.
    server.RegisterAs("JXW.Application", u"TaroApplication");
    CTaroApplication app;
    ASSERT_TRUE(app.CreateDispatch("JXW.Application"));
    // Starts the log after creation, so the expected lines begin with the first property read.
    server.ClearLog();
    {
        CTaroLibrary library(app.GetTaroLibrary());
        app.SetVisible(TRUE);
        app.SetWindowState(1);
        VARIANT environment = library.GetOptionEnvironment();
        // pdispVal is meaningful only when the variant holds a dispatch pointer, so the test must
        // stop here on any other type.
        ASSERT_EQ(environment.vt, VT_DISPATCH);
        // FALSE turns off automatic release, so the wrapper only borrows the pointer and the
        // variant keeps the reference. With TRUE the object would be released twice, once by the
        // wrapper and once by the VariantClear below.
        CTaroOptionEnvironment options(environment.pdispVal, FALSE);
        VARIANT key = StringArgument("Ruby"), value = LongArgument(1);
        VARIANT item = options.GetItem(key);
        // A property write with a key: the log puts the key in brackets and the value after the
        // equals sign, while the read above shows the key in parentheses.
        options.SetItem(key, value);
        VariantClear(&item);
        VariantClear(&key);
        // Drops the reference that options borrows, so options must not be used after this line.
        // Its destructor leaves the pointer alone.
        VariantClear(&environment);
        // The argument goes by value, logged as I4:0 without a &, whereas the word processor's
        // Quit takes three addresses.
        app.Quit(LongArgument(0));
    }
    EXPECT_EQ(server.Log(), (Lines{"? TaroApplication.TaroLibrary", "TaroApplication.TaroLibrary",
                                   "? TaroApplication.Visible", "TaroApplication.Visible = BOOL:-1",
                                   "? TaroApplication.WindowState", "TaroApplication.WindowState = I4:1",
                                   "? TaroLibrary.GetOptionEnvironment", "TaroLibrary.GetOptionEnvironment()",
                                   "? OptionEnvironment.Item", "OptionEnvironment.Item(BSTR:\"Ruby\")",
                                   "? OptionEnvironment.Item", "OptionEnvironment.Item[BSTR:\"Ruby\"] = I4:1",
                                   "? TaroApplication.Quit", "TaroApplication.Quit(I4:0)"}));
    // app lives until the end of the test body, so it is released by hand; otherwise its object
    // would still count as live in the next check.
    app.ReleaseDispatch();
    EXPECT_EQ(server.LiveObjects(), 0);
}

} // namespace
