// The Word stand-in driven by name, as the export drives it, and the package it saves: text and
// its formatting, paragraphs, page breaks and the page setup, phonetic guides, tables, pictures
// and embedded objects from the clipboard or a file, and its failures.
#include "platform/afx/Archive.h"
#include "platform/afx/MemFile.h"
#include "platform/afxwin/UiServices.h"
#include "platform/gdi/Gdi.h"
#include "platform/automation/DispatchDriver.h"
#include "platform/automation/DispatchObject.h"
#include "platform/imaging/DibImage.h"
#include "platform/ole/OleClassRegistry.h"
#include "platform/ole/OleClientItem.h"
#include "platform/wordml/OleCompound.h"
#include "platform/wordml/WordServer.h"
#include "tests/platform/wordml/DocxReader.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Start of the XPath expressions below. The w prefix resolves because docx::Xml declares it on the
// document it returns.
const char16_t kBody[] = u"/w:document/w:body";

// Creates the Qt application before the first test runs, since the QGuiApplication is shared by
// all of them.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // QGuiApplication keeps references to argc and argv, so they are static and outlive this
        // call. The application is not deleted and lives until the process ends.
        static int argc = 1;
        static char arg0[] = "test_platform_wordml";
        static char* argv[] = {arg0, nullptr};
        if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
    }
};
// The initializer registers the environment before main starts the tests. GoogleTest owns the
// object from then on; the pointer exists to give the call a place to run.
[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Looks a member up by name as a late-bound client does. The HRESULT is ignored because an unknown
// name leaves DISPID_UNKNOWN, which the failure test relies on.
DISPID Id(COleDispatchDriver& d, const char16_t* name) {
    DISPID id = DISPID_UNKNOWN;
    d.m_lpDispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id);
    return id;
}

// Reads a property that is itself an object. The reference received in p passes to the returned
// driver, which releases it when it is destroyed.
COleDispatchDriver Get(COleDispatchDriver& d, const char16_t* name) {
    LPDISPATCH p = nullptr;
    d.InvokeHelper(Id(d, name), DISPATCH_PROPERTYGET, VT_DISPATCH, &p, (const BYTE*)VTS_NONE);
    return COleDispatchDriver(p);
}

// kind is a VTS_ string that tells InvokeHelper how to read the variable arguments, so it must
// match them in number and type. A VTS_R4 value travels as a double, which is why callers write
// 10.5 and not 10.5f.
template <class... A> void Put(COleDispatchDriver& d, const char16_t* name, const char* kind, A... value) {
    d.InvokeHelper(Id(d, name), DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, (const BYTE*)kind, value...);
}

template <class... A> void PutId(COleDispatchDriver& d, DISPID id, const char* kind, A... value) {
    d.InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, (const BYTE*)kind, value...);
}

// Calls a method and drops its result. Errors raised by the object arrive as
// COleDispatchException, which the failure tests catch.
template <class... A> void Call(COleDispatchDriver& d, const char16_t* name, const char* kinds, A... args) {
    d.InvokeHelper(Id(d, name), DISPATCH_METHOD, VT_EMPTY, nullptr, (const BYTE*)kinds, args...);
}

// Like Call, for methods that return an object; as in Get, the returned driver takes over the
// reference. A caller that ignores the result releases the object at the end of the statement.
template <class... A>
COleDispatchDriver CallObj(COleDispatchDriver& d, const char16_t* name, const char* kinds, A... args) {
    LPDISPATCH p = nullptr;
    d.InvokeHelper(Id(d, name), DISPATCH_METHOD, VT_DISPATCH, &p, (const BYTE*)kinds, args...);
    return COleDispatchDriver(p);
}

// flags selects a method call or a property read, because Count and Information are properties
// while MoveStart and Move are methods.
template <class... A>
LONG CallLong(COleDispatchDriver& d, const char16_t* name, WORD flags, const char* kinds, A... args) {
    LONG v = 0;
    d.InvokeHelper(Id(d, name), flags, VT_I4, &v, (const BYTE*)kinds, args...);
    return v;
}

// Automation's marker for an omitted optional argument. Arguments are passed by position, so a
// skipped one still needs a VARIANT in its place.
VARIANT Missing() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ERROR, v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

// Wraps an integer for parameters that take a VARIANT by pointer. It owns no memory, so callers
// need not clear it.
VARIANT Long(LONG n) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4, v.lVal = n;
    return v;
}

// One application with one new document and its selection, in a fresh folder.
// The stored form as a container item writes it: mark ("QMOI") and version, class, aspect,
// extent (1 x 0.5 inch), native data and presentation.
std::vector<BYTE> StoredForm(const CLSID& clsid, const std::string& native,
                             const std::vector<BYTE>& presentation) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    // The archive writes the low byte first, so 0x494F4D51 comes out as 51 4D 4F 49, which reads
    // QMOI.
    ar << (DWORD)0x494F4D51 << (WORD)1;
    ar << (DWORD)clsid.Data1 << clsid.Data2 << clsid.Data3;
    ar.Write(clsid.Data4, 8);
    // The extent is in hundredths of a millimetre: 2540 is one inch and 1270 half an inch. Sizes
    // expected later, such as 72 by 36 points or 96 by 48 pixels, follow from these two numbers.
    ar << (DWORD)1 << (int)2540 << (int)1270;
    ar << (DWORD)native.size();
    ar.Write(native.data(), (UINT)native.size());
    ar << (DWORD)presentation.size();
    if (!presentation.empty()) ar.Write(presentation.data(), (UINT)presentation.size());
    // Closing flushes what the archive still buffers; a length read before this could miss the
    // end.
    ar.Close();
    const UINT n = (UINT)file.GetLength();
    // Detach gives up the file's buffer, so the length is taken first and the memory is freed here
    // once it is copied.
    BYTE* b = file.Detach();
    std::vector<BYTE> bytes(b, b + n);
    std::free(b);
    return bytes;
}

// Gives each test its own folder, UI services and running application. SetUp walks from the
// application through Documents.Add, the window and the pane to the selection, which most tests
// then drive. TearDown releases the three drivers and checks that no automation object outlives
// them, so a test must not keep a reference beyond its own body.
class WordStandIn : public testing::Test {
protected:
    std::string m_dir;
    COleDispatchDriver app, doc, sel;
    // Number of automation objects alive before the application was created; TearDown expects the
    // same number again.
    long m_nLive = 0;
    // Holds the clipboard the tests fill and read. It is a member, so it has to be unregistered in
    // TearDown before the fixture goes away.
    CConsoleUiServices m_ui;

    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        const char* tmp = std::getenv("QM_TEST_TMP");
        m_dir = std::string(tmp ? tmp : "/tmp") + "/wordml/" + info->name() + "/";
        // Clears what an earlier run left, so a file found later was written by the current one.
        QDir(QString::fromStdString(m_dir)).removeRecursively();
        QDir().mkpath(QString::fromStdString(m_dir));
        // Names a file inside the test's own folder. TearDown unsets the variable, so it does not
        // carry over to whatever runs next.
        setenv("QM_OLE_CLASSES", (m_dir + "classes.json").c_str(), 1);
        AfxSetUiServices(&m_ui);
        // Taken before the application exists; any later and objects made by SetUp would count as
        // part of the baseline.
        m_nLive = CDispatchObject::LiveObjects();
        WordRegisterFactory();
        ASSERT_TRUE(app.CreateDispatch("Word.Application"));
        COleDispatchDriver docs = Get(app, u"Documents");
        VARIANT none = Missing();
        doc = CallObj(docs, u"Add", VTS_PVARIANT VTS_PVARIANT, &none, &none);
        // The window and the pane are needed just to reach the selection, and their drivers
        // release them when SetUp returns.
        COleDispatchDriver window = Get(doc, u"ActiveWindow");
        COleDispatchDriver pane = Get(window, u"ActivePane");
        sel = Get(pane, u"Selection");
    }
    void TearDown() override {
        // All three must be released before the count below, or the fixture's own references would
        // be reported as leaks.
        sel.ReleaseDispatch();
        doc.ReleaseDispatch();
        app.ReleaseDispatch();
        EXPECT_EQ(CDispatchObject::LiveObjects(), m_nLive) << "objects left behind";
        AfxSetUiServices(nullptr);
        unsetenv("QM_OLE_CLASSES");
    }

    void Type(const char16_t* text) { Call(sel, u"TypeText", VTS_WBSTR, text); }
    void Paragraph() { Call(sel, u"TypeParagraph", VTS_NONE); }
    // Reaches the selection's font through a new driver at each call. What is set there applies to
    // the text typed next, so tests set the font first and type afterwards.
    COleDispatchDriver Font() { return Get(sel, u"Font"); }
    // Saves and reads the body back.
    IXMLDOMDocument2Ptr Save(const char* name = "out.docx") {
        // SaveAs is given all eleven arguments: the file name, then ten omitted ones.
        VARIANT none = Missing();
        const std::u16string path = QString::fromStdString(m_dir + name).toStdU16String();
        VARIANT file;
        VariantInit(&file);
        // The string belongs to the caller during the call and is freed by VariantClear after it.
        file.vt = VT_BSTR, file.bstrVal = SysAllocString(path.c_str());
        Call(doc, u"SaveAs",
             VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT
                 VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT,
             &file, &none, &none, &none, &none, &none, &none, &none, &none, &none, &none);
        VariantClear(&file);
        // Reads the package from disk, so the checks cover what was written and not the objects in
        // memory. A body that does not parse gives a null document, which docx::Text reports as
        // "(no document)".
        return docx::Body(m_dir + name);
    }
};

} // namespace

TEST_F(WordStandIn, RunsCarryTheirFormattingAndParagraphsTheirs) {
    {
        COleDispatchDriver f = Font();
        // The temporary CString lives until the end of the statement, so its pointer stays valid
        // for the call.
        Put(f, u"Name", VTS_BSTR, CString(u"ＭＳ 明朝").GetString());
        // Points become half points in the file: 10.5 is written as 21.
        Put(f, u"Size", VTS_R4, 10.5);
        Put(f, u"ColorIndex", VTS_I4, 6);
        Put(f, u"Bold", VTS_I4, 1);
        Put(f, u"Underline", VTS_I4, 3);
        Put(f, u"Scaling", VTS_I4, 50);
        Put(f, u"Subscript", VTS_I4, 1);
        COleDispatchDriver shading = Get(f, u"Shading");
        Put(shading, u"BackgroundPatternColorIndex", VTS_I4, 7);
        Put(shading, u"Texture", VTS_I4, -12);
        LPDISPATCH p = nullptr;
        COleDispatchDriver borders = Get(f, u"Borders");
        // Item needs an argument as well as an object result, so the call is spelled out; border
        // then owns the reference in p.
        borders.InvokeHelper(Id(borders, u"Item"), DISPATCH_METHOD, VT_DISPATCH, &p, (const BYTE*)VTS_I4, 1);
        COleDispatchDriver border(p);
        Put(border, u"LineStyle", VTS_I4, 1);
    }
    COleDispatchDriver para = Get(sel, u"ParagraphFormat");
    Put(para, u"Alignment", VTS_I4, 1);
    // Rule 3 comes out as atLeast. Paragraph measures are written in twentieths of a point, so a
    // spacing of 0.5 is 10 and an indent of 36 is 720.
    Put(para, u"LineSpacingRule", VTS_I4, 3);
    Put(para, u"LineSpacing", VTS_R4, 0.5);
    Put(para, u"LeftIndent", VTS_R4, 36.0);
    Type(u"問1");
    {
        COleDispatchDriver f = Font();
        // Both settings end up in the single w:vertAlign value of the run, so the first is turned
        // off before the other is turned on.
        Put(f, u"Subscript", VTS_I4, 0);
        Put(f, u"Superscript", VTS_I4, 1);
        Put(f, u"Italic", VTS_I4, 1);
        Put(f, u"StrikeThrough", VTS_I4, 1);
    }
    // The tab must become an element of its own, leaving x and y as two w:t elements within one
    // run.
    Type(u"x\ty");
    Paragraph();
    Type(u"次");
    Call(sel, u"TypeBackspace", VTS_NONE);
    Type(u"後");
    IXMLDOMDocument2Ptr body = Save();
    ASSERT_TRUE(body);
    const std::u16string p1 = std::u16string(kBody) + u"/w:p[1]";
    struct Case {
        std::u16string path;
        std::string value;
    } cases[] = {
        {p1 + u"/w:pPr/w:jc/@w:val", "center"},
        {p1 + u"/w:pPr/w:spacing/@w:line", "10"},
        {p1 + u"/w:pPr/w:spacing/@w:lineRule", "atLeast"},
        {p1 + u"/w:pPr/w:ind/@w:left", "720"},
        {p1 + u"/w:r[1]/w:t", "問1"},
        {p1 + u"/w:r[1]/w:rPr/w:rFonts/@w:eastAsia", "ＭＳ 明朝"},
        {p1 + u"/w:r[1]/w:rPr/w:sz/@w:val", "21"},
        {p1 + u"/w:r[1]/w:rPr/w:color/@w:val", "FF0000"},
        {p1 + u"/w:r[1]/w:rPr/w:u/@w:val", "double"},
        {p1 + u"/w:r[1]/w:rPr/w:w/@w:val", "50"},
        {p1 + u"/w:r[1]/w:rPr/w:vertAlign/@w:val", "subscript"},
        {p1 + u"/w:r[1]/w:rPr/w:shd/@w:fill", "FFFF00"},
        {p1 + u"/w:r[1]/w:rPr/w:shd/@w:val", "thinDiagCross"},
        {p1 + u"/w:r[1]/w:rPr/w:bdr/@w:val", "single"},
        {p1 + u"/w:r[2]/w:rPr/w:vertAlign/@w:val", "superscript"},
        {p1 + u"/w:r[2]/w:t[1]", "x"},
        {p1 + u"/w:r[2]/w:t[2]", "y"},
        // The second paragraph inherits the first one's formatting; the backspace took 次.
        {std::u16string(kBody) + u"/w:p[2]/w:pPr/w:jc/@w:val", "center"},
        {std::u16string(kBody) + u"/w:p[2]", "後"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(docx::Text(body, c.path.c_str()), c.value) << docx::Text(body, kBody);
    // These elements have no value to compare, so being there exactly once is the check.
    EXPECT_EQ(docx::Count(body, (p1 + u"/w:r[2]/w:rPr/w:i").c_str()), 1);
    EXPECT_EQ(docx::Count(body, (p1 + u"/w:r[2]/w:rPr/w:strike").c_str()), 1);
    EXPECT_EQ(docx::Count(body, (p1 + u"/w:r[2]/w:tab").c_str()), 1);
}

// Word's colour indexes in its own order: text colour and shading alike.
TEST_F(WordStandIn, IndexColoursFollowWordsEnumeration) {
    // Index 1 is the first entry, hence index - 1 in the checks. Index 6 is FF0000, the red that
    // the formatting test above expects for the same number.
    const char* const colours[] = {"000000", "0000FF", "00FFFF", "00FF00", "FF00FF", "FF0000",
                                   "FFFF00", "FFFFFF", "000080", "008080", "008000", "800080",
                                   "800000", "808000", "808080", "C0C0C0"};
    for (int index = 1; index <= 16; ++index) {
        COleDispatchDriver f = Font();
        Put(f, u"ColorIndex", VTS_I4, index);
        COleDispatchDriver shading = Get(f, u"Shading");
        // Text and shading get the same index, so one table serves both and a table used for just
        // one of them would show up.
        Put(shading, u"BackgroundPatternColorIndex", VTS_I4, index);
        Type(index % 2 ? u"a" : u"b"); // runs of their own
    }
    IXMLDOMDocument2Ptr body = Save();
    ASSERT_TRUE(body);
    for (int index = 1; index <= 16; ++index) {
        SCOPED_TRACE(index);
        // Run n holds colour n because the formatting changes before each letter. If neighbouring
        // runs were merged, the numbers would shift.
        const std::u16string run =
            std::u16string(kBody) + u"/w:p[1]/w:r[" + QString::number(index).toStdU16String() + u"]/w:rPr/";
        EXPECT_EQ(docx::Text(body, (run + u"w:color/@w:val").c_str()), colours[index - 1]);
        EXPECT_EQ(docx::Text(body, (run + u"w:shd/@w:fill").c_str()), colours[index - 1]);
    }
}

TEST_F(WordStandIn, PageSetupColumnsVerticalSectionAndPageBreaks) {
    COleDispatchDriver setup = Get(doc, u"PageSetup");
    // Measures are set in points for an upright A4 page; turning the text below is what swaps
    // them.
    Put(setup, u"PageWidth", VTS_R4, 595.3);
    Put(setup, u"PageHeight", VTS_R4, 841.9);
    Put(setup, u"TopMargin", VTS_R4, 56.7);
    Put(setup, u"LeftMargin", VTS_R4, 42.5);
    Put(setup, u"TwoPagesOnOne", VTS_BOOL, FALSE);
    PutId(setup, 131, VTS_I4, 0);
    COleDispatchDriver columns = Get(setup, u"TextColumns");
    Call(columns, u"SetCount", VTS_I4, 2);
    // Set on the selection outside a table, this turns the page; the table test uses the same
    // property for cells.
    Put(sel, u"Orientation", VTS_I4, 1);
    // Three pages; the name field goes to the top of page 2.
    Type(u"一");
    // Type 7 is a page break. Type 8, a column break, is refused in the failure test.
    VARIANT seven = Long(7);
    Call(sel, u"InsertBreak", VTS_PVARIANT, &seven);
    Type(u"二");
    Call(sel, u"InsertBreak", VTS_PVARIANT, &seven);
    Type(u"三");
    // The page number travels in the fourth argument and the third is omitted. The insertion point
    // starts on page 3, so finding 名 in front of 二 shows that it really moved.
    VARIANT page = Long(1), next = Long(2), none = Missing(), two = Long(2);
    CallObj(sel, u"GoTo", VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT, &page, &next, &none, &two);
    Type(u"名");
    IXMLDOMDocument2Ptr body = Save();
    const std::u16string sect = std::u16string(kBody) + u"/w:sectPr";
    // Vertical: the paper turns, and the margins with it.
    EXPECT_EQ(docx::Text(body, (sect + u"/w:pgSz/@w:w").c_str()), "16838");
    // In twentieths of a point: the width is the old height, 841.9 * 20 = 16838, and the height is
    // 595.3 * 20 = 11906. The left margin comes from the top one, 56.7 * 20 = 1134, and the bottom
    // from the left one, 42.5 * 20 = 850. The right margin was not set, and its 1800 is 90 points.
    EXPECT_EQ(docx::Text(body, (sect + u"/w:pgSz/@w:h").c_str()), "11906");
    EXPECT_EQ(docx::Text(body, (sect + u"/w:pgMar/@w:left").c_str()), "1134");
    EXPECT_EQ(docx::Text(body, (sect + u"/w:pgMar/@w:bottom").c_str()), "850");
    EXPECT_EQ(docx::Text(body, (sect + u"/w:pgMar/@w:top").c_str()),
              "1800"); // the right margin, as Word has it
    EXPECT_EQ(docx::Text(body, (sect + u"/w:cols/@w:num").c_str()), "2");
    EXPECT_EQ(docx::Text(body, (sect + u"/w:textDirection/@w:val").c_str()), "tbRl");
    // Two breaks divide the text into three paragraphs, one for each page.
    EXPECT_EQ(docx::Count(body, u"//w:br[@w:type='page']"), 2);
    EXPECT_EQ(docx::Text(body, (std::u16string(kBody) + u"/w:p[1]").c_str()), "一");
    EXPECT_EQ(docx::Text(body, (std::u16string(kBody) + u"/w:p[2]").c_str()), "名二");
    EXPECT_EQ(docx::Text(body, (std::u16string(kBody) + u"/w:p[3]").c_str()), "三");
}

TEST_F(WordStandIn, PhoneticGuideOverTheTypedBase) {
    Type(u"前");
    Type(u"漢字");
    VARIANT unit = Long(1), back = Long(-2), two = Long(2);
    // Moves the start of the selection back by two characters so that it covers 漢字 and leaves 前
    // alone. The result is the distance moved, with its sign.
    EXPECT_EQ(CallLong(sel, u"MoveStart", DISPATCH_METHOD, VTS_PVARIANT VTS_PVARIANT, &unit, &back), -2);
    {
        COleDispatchDriver range = Get(sel, u"Range");
        // Alignment 2 is expected as distributeSpace, and the size of 5 points as 10 half points
        // in w:hps.
        Call(range, u"PhoneticGuide", VTS_WBSTR VTS_I4 VTS_I4 VTS_I4 VTS_BSTR, u"かんじ", 2, 0, 5,
             CString(u"ＭＳ 明朝").GetString());
    }
    // Moves on behind the base text, so 後 lands in a run after the ruby and not inside it.
    EXPECT_EQ(CallLong(sel, u"Move", DISPATCH_METHOD, VTS_PVARIANT VTS_PVARIANT, &unit, &two), 2);
    Type(u"後");
    IXMLDOMDocument2Ptr body = Save();
    const std::u16string ruby = std::u16string(kBody) + u"/w:p[1]/w:r[2]/w:ruby";
    EXPECT_EQ(docx::Text(body, (ruby + u"/w:rt").c_str()), "かんじ");
    EXPECT_EQ(docx::Text(body, (ruby + u"/w:rubyBase").c_str()), "漢字");
    EXPECT_EQ(docx::Text(body, (ruby + u"/w:rubyPr/w:rubyAlign/@w:val").c_str()), "distributeSpace");
    EXPECT_EQ(docx::Text(body, (ruby + u"/w:rubyPr/w:hps/@w:val").c_str()), "10");
    EXPECT_EQ(docx::Text(body, (std::u16string(kBody) + u"/w:p[1]/w:r[1]").c_str()), "前");
    EXPECT_EQ(docx::Text(body, (std::u16string(kBody) + u"/w:p[1]/w:r[3]").c_str()), "後");
}

TEST_F(WordStandIn, TablesWithHeightsWidthsIndentAndVerticalCells) {
    Paragraph();
    LPDISPATCH p = nullptr;
    // Tables.Add borrows the raw pointer of this range, so the driver must stay alive across the
    // call.
    COleDispatchDriver range = Get(sel, u"Range");
    COleDispatchDriver tables = Get(doc, u"Tables");
    tables.InvokeHelper(Id(tables, u"Add"), DISPATCH_METHOD, VT_DISPATCH, &p,
                        (const BYTE*)(VTS_DISPATCH VTS_I4 VTS_I4), range.m_lpDispatch, 2, 3);
    COleDispatchDriver table(p);
    for (DISPID id : {113, 114, 115, 116}) PutId(table, id, VTS_R4, 0.0);
    Call(table, u"AutoFitBehavior", VTS_I4, 1);
    COleDispatchDriver rows = Get(table, u"Rows");
    for (DISPID id : {13, 14, 20, 21}) PutId(rows, id, VTS_R4, 0.0);
    // This member carries the table's indent: 30 points are expected as 600 in w:tblInd.
    PutId(rows, 17, VTS_R4, 30.0);
    EXPECT_EQ(CallLong(rows, u"Count", DISPATCH_PROPERTYGET, VTS_NONE), 2);
    // Selects one cell, counting rows and columns from 1, so that the calls on sel that follow act
    // on it.
    auto cell = [&](int r, int c) {
        LPDISPATCH q = nullptr;
        table.InvokeHelper(Id(table, u"Cell"), DISPATCH_METHOD, VT_DISPATCH, &q, (const BYTE*)(VTS_I4 VTS_I4),
                           r, c);
        COleDispatchDriver cellObj(q);
        COleDispatchDriver cellRange = Get(cellObj, u"Range");
        Call(cellRange, u"Select", VTS_NONE);
    };
    {
        // p is only a slot for the result and can be used again, because table already owns the
        // earlier reference. The height of 20 points becomes 400 for the first row.
        rows.InvokeHelper(Id(rows, u"Item"), DISPATCH_METHOD, VT_DISPATCH, &p, (const BYTE*)VTS_I4, 1);
        COleDispatchDriver row(p);
        Put(row, u"Height", VTS_R4, 20.0);
    }
    // A selection in column 2 decides which column SelectColumn takes, and with it where the width
    // below goes.
    cell(1, 2);
    Call(sel, u"SelectColumn", VTS_NONE);
    {
        COleDispatchDriver columns = Get(sel, u"Columns");
        // The width's type comes first, then its value: 50 points are expected as 1000 in the
        // second grid column, with type dxa in the cell.
        PutId(columns, 106, VTS_I4, 3);
        PutId(columns, 105, VTS_R4, 50.0);
    }
    // With the whole table selected the orientation reaches all 2 * 3 = 6 cells, which the count
    // of w:textDirection confirms.
    Call(table, u"Select", VTS_NONE);
    Put(sel, u"Orientation", VTS_I4, 1);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c) {
            // Cells are lettered row by row. Row 2, column 3 gives (2 - 1) * 3 + (3 - 1) = 5, the
            // letter f.
            cell(r, c);
            Type(std::u16string(1, char16_t(u'a' + (r - 1) * 3 + (c - 1))).c_str());
        }
    // Starts from the last cell so that moving right by two leaves the table. The zero in stay
    // makes it a move and not an extended selection, and the indent and 後 then go to the paragraph
    // after the table.
    cell(2, 3);
    VARIANT unit = Long(1), two = Long(2), stay = Long(0);
    CallLong(sel, u"MoveRight", DISPATCH_METHOD, VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT, &unit, &two, &stay);
    COleDispatchDriver para = Get(sel, u"ParagraphFormat");
    Put(para, u"LeftIndent", VTS_R4, 24.0);
    VARIANT five = Long(5);
    // The left edge: the paragraph's indent plus the default left margin of 90 points.
    EXPECT_EQ(CallLong(sel, u"Information", DISPATCH_PROPERTYGET, VTS_PVARIANT, &five), 114);
    Type(u"後");
    IXMLDOMDocument2Ptr body = Save();
    const std::u16string tbl = std::u16string(kBody) + u"/w:tbl";
    EXPECT_EQ(docx::Count(body, (tbl + u"/w:tr").c_str()), 2);
    EXPECT_EQ(docx::Count(body, (tbl + u"/w:tr[1]/w:tc").c_str()), 3);
    EXPECT_EQ(docx::Text(body, (tbl + u"/w:tr[2]/w:tc[3]").c_str()), "f");
    EXPECT_EQ(docx::Text(body, (tbl + u"/w:tr[1]/w:trPr/w:trHeight/@w:val").c_str()), "400");
    EXPECT_EQ(docx::Text(body, (tbl + u"/w:tblPr/w:tblInd/@w:w").c_str()), "600");
    EXPECT_EQ(docx::Text(body, (tbl + u"/w:tblGrid/w:gridCol[2]/@w:w").c_str()), "1000");
    EXPECT_EQ(docx::Text(body, (tbl + u"/w:tr[1]/w:tc[2]/w:tcPr/w:tcW/@w:type").c_str()), "dxa");
    EXPECT_EQ(docx::Count(body, (tbl + u"//w:tcPr/w:textDirection[@w:val='tbRl']").c_str()), 6);
    EXPECT_EQ(docx::Text(body, (tbl + u"/following-sibling::w:p[1]").c_str()), "後");
}

TEST_F(WordStandIn, PicturesAndObjectsFromTheClipboard) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    HGLOBAL dib = ImageToDib(image, 24);
    const std::vector<BYTE> dibBytes((BYTE*)GlobalLock(dib), (BYTE*)GlobalLock(dib) + GlobalSize(dib));
    GlobalUnlock(dib);
    GlobalFree(dib);
    // The bytes are copied out of the global block, so the same picture can go on the clipboard
    // again with the object below.
    m_ui.SetClipboard({{CF_DIB, dibBytes}});
    Call(sel, u"Paste", VTS_NONE);
    {
        COleDispatchDriver shapes = Get(doc, u"InlineShapes");
        const LONG n = CallLong(shapes, u"Count", DISPATCH_PROPERTYGET, VTS_NONE);
        EXPECT_EQ(n, 1);
        LPDISPATCH p = nullptr;
        // Items are numbered from 1, so the count is also the index of the picture pasted last.
        shapes.InvokeHelper(Id(shapes, u"Item"), DISPATCH_METHOD, VT_DISPATCH, &p, (const BYTE*)VTS_I4, n);
        COleDispatchDriver shape(p);
        // A point is 12700 of the drawing units in the file: 100 points become 1270000 and 50
        // become 635000.
        Put(shape, u"Width", VTS_R4, 100.0);
        Put(shape, u"Height", VTS_R4, 50.0);
    }
    // An embedded object: its stored form and its picture.
    COleClassInfo box;
    CLSIDFromString("{0C9D3F52-5E0A-4C51-9B1D-3A1E2B4C5D6F}", &box.clsid);
    box.strProgID = "Test.Box";
    box.strUserType = "Test box";
    // No program exists at this path, so pasting the object cannot depend on its server being
    // started.
    box.strServerPath = "/nonexistent";
    ASSERT_TRUE(COleClassRegistry::Register(box));
    // The presentation is left empty; the picture comes from the DIB placed on the clipboard
    // beside the stored form.
    const std::vector<BYTE> stored = StoredForm(box.clsid, "box native", {});
    m_ui.SetClipboard({{RegisterClipboardFormatA(kEmbedSourceFormat), stored}, {CF_DIB, dibBytes}});
    Call(sel, u"Paste", VTS_NONE);
    IXMLDOMDocument2Ptr body = Save();
    EXPECT_EQ(docx::Text(body, u"//wp:inline/wp:extent/@cx"), "1270000");
    EXPECT_EQ(docx::Text(body, u"//wp:inline/wp:extent/@cy"), "635000");
    EXPECT_EQ(docx::Text(body, u"//w:object/o:OLEObject/@ProgID"), "Test.Box");
    // The size comes from the stored extent of 1 by 0.5 inch, which is 72 by 36 points, and not
    // from the 40 by 20 pixels of the picture.
    EXPECT_EQ(docx::Text(body, u"//w:object/v:shape/@style"), "width:72.00pt;height:36.00pt");
    // The picture pasted first took number 1, so the object is number 2. In the test that embeds a
    // file without a picture before it, the object is oleObject1.bin.
    const std::string bin = docx::ReadPart(m_dir + "out.docx", "word/embeddings/oleObject2.bin");
    COleCompoundObject object;
    ASSERT_TRUE(ReadOleCompoundObject(std::vector<BYTE>(bin.begin(), bin.end()), &object));
    EXPECT_TRUE(object.clsid == box.clsid);
    EXPECT_EQ(object.progId, CString("Test.Box"));
    EXPECT_EQ(std::string(object.native.begin(), object.native.end()), "box native");
    EXPECT_FALSE(docx::ReadPart(m_dir + "out.docx", "word/media/image1.png").empty());
}

TEST_F(WordStandIn, ClientItemsAndDataSourcesFillTheClipboard) {
    // An item of a registered class with a recorded picture, read from its stored form.
    COleClassInfo box;
    CLSIDFromString("{6A1F0C3B-2D4E-4F59-8A6B-7C8D9E0F1A2B}", &box.clsid);
    box.strProgID = "Test.Picture";
    box.strUserType = "Test picture";
    box.strServerPath = "/nonexistent";
    ASSERT_TRUE(COleClassRegistry::Register(box));
    std::vector<BYTE> picture;
    {
        // A metafile frame is given in hundredths of a millimetre, so it has the same 1 by 0.5
        // inch as the extent that StoredForm writes.
        const RECT frame{0, 0, 2540, 1270};
        HDC mf = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        const RECT all{0, 0, 2540, 1270};
        FillRect(mf, &all, red);
        DeleteObject(red);
        HENHMETAFILE h = CloseEnhMetaFile(mf);
        // The first call, with no buffer, returns the size, and the second fills it.
        picture.resize(GetEnhMetaFileBits(h, 0, nullptr));
        GetEnhMetaFileBits(h, (UINT)picture.size(), picture.data());
        DeleteEnhMetaFile(h);
    }
    COleClientItem blank;
    // An item with nothing loaded has nothing to offer and must refuse.
    EXPECT_FALSE(blank.CopyToClipboard());
    COleClientItem item;
    {
        const std::vector<BYTE> form = StoredForm(box.clsid, "abc", picture);
        // The file reads directly from form without copying it, so form is declared first and
        // outlives both the file and the archive. Loading does not write to the buffer, which
        // makes the cast acceptable.
        CMemFile file(const_cast<BYTE*>(form.data()), (UINT)form.size());
        CArchive ar(&file, CArchive::load);
        item.Serialize(ar);
    }
    ASSERT_TRUE(item.CopyToClipboard());
    std::vector<BYTE> embedded, dib;
    ASSERT_TRUE(m_ui.GetClipboard(RegisterClipboardFormatA(kEmbedSourceFormat), embedded));
    // The copied form must equal the one that was read, byte for byte, so what the item writes can
    // be loaded again.
    EXPECT_EQ(embedded, StoredForm(box.clsid, "abc", picture));
    ASSERT_TRUE(m_ui.GetClipboard(CF_DIB, dib));
    const QImage shown = DibToImage(dib.data(), dib.size());
    // One inch by half an inch at 96 dots per inch.
    ASSERT_EQ(shown.size(), QSize(96, 48)) << "the extent at the screen's resolution";
    EXPECT_EQ(QColor(shown.pixel(48, 24)), QColor(Qt::red));
    // What Word pastes from it: the object with its picture.
    Call(sel, u"Paste", VTS_NONE);
    IXMLDOMDocument2Ptr body = Save();
    EXPECT_EQ(docx::Text(body, u"//w:object/o:OLEObject/@ProgID"), "Test.Picture");
    EXPECT_FALSE(docx::ReadPart(m_dir + "out.docx", "word/media/image1.png").empty());
    // A data source hands over every format it holds, the last block of a format winning.
    COleDataSource source;
    QImage blue(4, 3, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // The data source takes over each handle, so nothing is freed here.
    source.CacheGlobalData(CF_DIB, ImageToDib(QImage(2, 2, QImage::Format_RGB32), 24));
    source.CacheGlobalData(CF_DIB, ImageToDib(blue, 24));
    ASSERT_TRUE(source.SetClipboard());
    // Two blocks of one format still count as a single format. The size check below tells them
    // apart: 4 by 3 is the second block, 2 by 2 the first.
    EXPECT_EQ(m_ui.GetClipboardFormats(), std::vector<UINT>{CF_DIB});
    ASSERT_TRUE(m_ui.GetClipboard(CF_DIB, dib));
    EXPECT_EQ(DibToImage(dib.data(), dib.size()).size(), QSize(4, 3));
}

TEST_F(WordStandIn, ObjectsFromFilesOfRegisteredClassesOnly) {
    COleClassInfo formula;
    CLSIDFromString("{CE934F03-09DA-11D7-BAFB-00104B1B11E3}", &formula.clsid);
    formula.strProgID = "Nessik.Document";
    formula.strUserType = CString(u"数式");
    formula.strServerPath = "/nonexistent/nessik";
    ASSERT_TRUE(COleClassRegistry::Register(formula));
    // Supplies the picture for objects of this class made from a file, which bring none along. The
    // width depends on the native data: the 10 bytes written below give 40 by 12 pixels, or 30 by
    // 9 points at 96 dots per inch, so the size in the document shows that the presenter received
    // the file's contents.
    WordSetObjectPresenter("Nessik.Document", [](const std::vector<BYTE>& native, QImage* picture) {
        *picture = QImage(30 + (int)native.size(), 12, QImage::Format_RGB32);
        picture->fill(Qt::white);
        return true;
    });
    const std::string qmi = m_dir + "F.QMI";
    {
        QFile f(QString::fromStdString(qmi));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<fo:root/>");
    }
    const std::u16string path = QString::fromStdString(qmi).toStdU16String();
    // Embeds the file as an object of the given class. The two FALSE values answer whether to link
    // and whether to show an icon, and the last four arguments are omitted.
    auto add = [&](const char16_t* cls) {
        VARIANT type, file, no, none = Missing();
        VariantInit(&type), VariantInit(&file), VariantInit(&no);
        type.vt = VT_BSTR, type.bstrVal = SysAllocString(cls);
        file.vt = VT_BSTR, file.bstrVal = SysAllocString(path.c_str());
        no.vt = VT_BOOL, no.boolVal = VARIANT_FALSE;
        COleDispatchDriver shapes = Get(sel, u"InlineShapes");
        COleDispatchDriver shape = CallObj(shapes, u"AddOLEObject",
                                           VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT
                                               VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT,
                                           &type, &file, &no, &no, &none, &none, &none, &none);
        VariantClear(&type), VariantClear(&file);
    };
    add(u"Nessik.Document");
    // The same file under a class that was not registered must raise an error naming the class.
    // MFC exceptions are thrown as pointers, so the handler disposes of them with Delete.
    try {
        add(u"Pavrin.Document");
        ADD_FAILURE() << "an unregistered class was embedded";
    } catch (COleDispatchException* e) {
        EXPECT_NE(e->m_strDescription.Find("Pavrin.Document"), -1);
        e->Delete();
    }
    // The presenter is not tied to the fixture, so it is removed here and does not stay for later
    // tests.
    WordSetObjectPresenter("Nessik.Document", nullptr);
    IXMLDOMDocument2Ptr body = Save();
    // One object, not two: the refused class must leave nothing in the document.
    EXPECT_EQ(docx::Count(body, u"//w:object"), 1);
    EXPECT_EQ(docx::Text(body, u"//o:OLEObject/@ProgID"), "Nessik.Document");
    EXPECT_EQ(docx::Text(body, u"//w:object/v:shape/@style"), "width:30.00pt;height:9.00pt");
    const std::string bin = docx::ReadPart(m_dir + "out.docx", "word/embeddings/oleObject1.bin");
    COleCompoundObject object;
    ASSERT_TRUE(ReadOleCompoundObject(std::vector<BYTE>(bin.begin(), bin.end()), &object));
    EXPECT_TRUE(object.clsid == formula.clsid);
    EXPECT_EQ(object.progId, CString("Nessik.Document"));
    EXPECT_EQ(object.userType, CString(u"数式"));
    EXPECT_EQ(std::string(object.native.begin(), object.native.end()), "<fo:root/>");
    // The embedded file counts only if the document's relationships point to it, so exactly one
    // entry has to name it.
    IXMLDOMDocument2Ptr rels = docx::Xml(docx::ReadPart(m_dir + "out.docx", "word/_rels/document.xml.rels"));
    EXPECT_EQ(docx::Count(rels, u"//rel:Relationship[@Target='embeddings/oleObject1.bin']"), 1);
    IXMLDOMDocument2Ptr types = docx::Xml(docx::ReadPart(m_dir + "out.docx", "[Content_Types].xml"));
    // docx::Xml returns null for text that does not parse, so this asks for well-formed content
    // types and no more.
    EXPECT_NE(types, nullptr);
}

TEST_F(WordStandIn, FailuresRaiseAndLeaveGoodFilesAlone) {
    Type(u"本文");
    // A save into a missing folder raises with a description, and nothing is left.
    VARIANT file, none = Missing();
    VariantInit(&file);
    const std::u16string bad = QString::fromStdString(m_dir + "missing/out.docx").toStdU16String();
    file.vt = VT_BSTR, file.bstrVal = SysAllocString(bad.c_str());
    try {
        Call(doc, u"SaveAs", VTS_PVARIANT VTS_PVARIANT, &file, &none);
        ADD_FAILURE();
    } catch (COleDispatchException* e) {
        // The description has to name the path, so that whoever sees the message knows which file
        // failed.
        EXPECT_NE(e->m_strDescription.Find("missing/out.docx"), -1) << e->m_strDescription.GetString();
        e->Delete();
    }
    VariantClear(&file);
    // The failed save must not create the folder it was missing.
    EXPECT_FALSE(QDir(QString::fromStdString(m_dir + "missing")).exists());
    // Members the stand-in does not know, and arguments it refuses.
    EXPECT_EQ(Id(sel, u"NoSuchMember"), DISPID_UNKNOWN);
    // what labels the row in failure messages. The call runs inside the loop's try block and is
    // expected to throw; the lambdas work on the fixture's own selection, so a failed call could
    // disturb the document saved at the end.
    struct Case {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"a font size of 0",
         [&] {
             COleDispatchDriver f = Font();
             Put(f, u"Size", VTS_R4, 0.0);
         }},
        {"a column break",
         [&] {
             VARIANT k = Long(8);
             Call(sel, u"InsertBreak", VTS_PVARIANT, &k);
         }},
        {"columns outside a table", [&] { Get(sel, u"Columns"); }},
        {"an empty clipboard",
         [&] {
             // Empties the clipboard explicitly, so the row does not depend on what it held
             // before.
             m_ui.SetClipboard({});
             Call(sel, u"Paste", VTS_NONE);
         }},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what;
        } catch (COleDispatchException* e) {
            // The error must carry a text, not merely occur.
            EXPECT_FALSE(e->m_strDescription.IsEmpty()) << c.what;
            e->Delete();
        }
    }
    // The document is still whole.
    IXMLDOMDocument2Ptr body = Save();
    EXPECT_EQ(docx::Text(body, (std::u16string(kBody) + u"/w:p[1]").c_str()), "本文");
}

// Writes an object to a compound file in memory, reads it back and compares each field, then
// offers the reader shortened copies.
TEST(OleCompound, RoundTripAndDamagedInput) {
    COleCompoundObject in;
    CLSIDFromString("{CE934F03-09DA-11D7-BAFB-00104B1B11E3}", &in.clsid);
    in.progId = "Nessik.Document";
    in.userType = "Formula";
    // Compound files keep streams below 4096 bytes in a separate mini stream. With 5000 bytes the
    // native data has to go into regular sectors.
    in.native.assign(5000, 'x');
    std::vector<BYTE> bytes;
    ASSERT_TRUE(WriteOleCompoundObject(in, &bytes));
    // A compound file: its signature.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes[0], 0xD0);
    EXPECT_EQ(bytes[1], 0xCF);
    COleCompoundObject out;
    ASSERT_TRUE(ReadOleCompoundObject(bytes, &out));
    EXPECT_TRUE(out.clsid == in.clsid);
    EXPECT_EQ(out.progId, in.progId);
    EXPECT_EQ(out.userType, in.userType);
    EXPECT_EQ(out.native, in.native);
    // Nothing at all, one byte less than the 8-byte signature, and a file with a valid start whose
    // second half is gone. The reader has to return false for all three.
    for (size_t cut : {(size_t)0, (size_t)7, bytes.size() / 2}) {
        std::vector<BYTE> damaged(bytes.begin(), bytes.begin() + cut);
        EXPECT_FALSE(ReadOleCompoundObject(damaged, &out)) << cut;
    }
}
