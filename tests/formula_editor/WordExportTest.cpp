// The sheet editor's Word export with its formulas made by nessik: each formula's object holds
// the server's data, size and picture; LibreOffice shows the pictures; without the server the
// formulas are left out as the export leaves out any object it cannot embed.
#include "tests/formula_editor/FormulaTestUtil.h"

#include "model/edit/EditChar.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "model/formula/EditFrac.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/ole/OleClassRegistry.h"
#include "platform/wordml/OleCompound.h"
#include "platform/wordml/WordServer.h"
#include "sheet_editor/export/word/WordExport.h"
#include "storage/PrintStorage.h"
#include "tests/platform/wordml/DocxReader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the editor during an export and records what it reports. It is its own progress
// object, so OpenProgress allocates nothing and CloseProgress has nothing to free.
class CHost : public IExportHost, public IExportProgress {
public:
    CEditPrint* GetSheet() override { return sheet; }
    CPrintStorage& GetStorage() override { return storage; }
    int GetRunMode() override { return WORD_EXPORT_CLOSE_AFTER; }
    void SetExitCode(int nCode) override { exitCodes.push_back(nCode); }
    void ShowWarning(const CStringW& text) override { warnings.push_back(text.GetAnsi()); }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    IExportProgress* OpenProgress(const CStringW&) override { return this; }
    void CloseProgress(IExportProgress*) override {}
    void SetRange(int, int) override {}
    void SetPos(int) override {}
    // Borrowed: the fixture owns the sheet and sets this pointer before an export starts.
    CEditPrint* sheet = nullptr;
    CPrintStorage storage;
    std::vector<int> exitCodes;
    std::vector<std::string> warnings;
};

// "x = a/2" and "y" in two paragraphs: three formulas in all.
CEditSentence* FormulaParagraph(const char16_t* lead, std::vector<CEditMath*> formulas) {
    CEditSentence* p = new CEditSentence;
    for (const char16_t* c = lead; *c; ++c) p->AppendChild(new CEditChar(*c));
    for (CEditMath* f : formulas) p->AppendChild(f);
    // The break goes in last, after the lead text and the formulas, as the paragraph's closing
    // child.
    p->AppendChild(new CEditCR);
    return p;
}

CEditMath* Letters(const char16_t* text) {
    CEditMath* f = new CEditMath;
    for (const char16_t* c = text; *c; ++c) f->AppendChild(new CEditMathChar(*c));
    f->AppendChild(new CEditMathCR);
    return f;
}

// Returns the tool's exit code, or -1 when it cannot start, crashes or runs longer than three
// minutes. Callers therefore need only compare with 0.
int RunTool(const QString& program, const QStringList& args, const QString& dir) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(180000)) {
        p.kill();
        // The killed process is given time to end before the QProcess object is destroyed.
        p.waitForFinished(5000);
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Gives each test an empty directory, its own class registration file and a sheet with three
// formulas. m_sheet is declared before m_host, so it is destroyed after the host that points to
// it.
class NessikWordExport : public testing::Test {
protected:
    void SetUp() override {
        m_dir = qEnvironmentVariable("QM_TEST_TMP", QDir::tempPath()) + "/word_export/" +
                testing::UnitTest::GetInstance()->current_test_info()->name();
        // Leftovers of an earlier run would spoil the results: the start log is appended to, so an
        // old line in it would make one start count as two.
        QDir(m_dir).removeRecursively();
        QDir().mkpath(m_dir);
        // Set before any test registers its server, and unset in TearDown so that the setting does
        // not reach other tests.
        setenv("QM_OLE_CLASSES", (m_dir + "/classes.json").toLocal8Bit().constData(), 1);
        WordRegisterFactory();
        // Two formulas share the first paragraph and the third stands alone in the second. The
        // objects are expected in this order: "x=a", "b", "y".
        m_sheet->AppendChild(FormulaParagraph(u"式", {Letters(u"x=a"), Letters(u"b")}));
        m_sheet->AppendChild(FormulaParagraph(u"答", {Letters(u"y")}));
        m_host.sheet = m_sheet.get();
    }
    void TearDown() override {
        // A null factory takes back the registration made by WordRegisterFactory in SetUp.
        AfxRegisterAutomationFactory("Word.Application", nullptr);
        unsetenv("QM_OLE_CLASSES");
    }
    // Binds the formula class to the given program path. The path need not exist, which is how a
    // test gets a server that is registered but cannot start.
    void RegisterFormulaServer(const char* program) {
        COleClassInfo info;
        info.clsid = CLSID_NessikDocument;
        info.strProgID = "Nessik.Document";
        info.strUserType = CString(u"Orvane　数式エディタ");
        info.strServerPath = program;
        info.strExtension = ".qmi";
        ASSERT_TRUE(COleClassRegistry::Register(info));
    }
    std::string Path(const char* name) const { return (m_dir + "/" + name).toStdString(); }

    QString m_dir;
    std::unique_ptr<CEditPrint> m_sheet{new CEditPrint};
    CHost m_host;
};

} // namespace

// Exports the sheet through a counting script, then checks the file from several sides: the number
// of objects, the data in each, the number of server starts, the sizes and a rendering by
// LibreOffice.
TEST_F(NessikWordExport, EachFormulaIsAnObjectMadeByTheServer) {
    // The formula editor behind a script that counts its starts: one for the whole export.
    const std::string starts = Path("starts"), counting = Path("counting-nessik");
    {
        // The inner block closes the file before the export runs it, since Linux refuses to
        // execute a file that is still open for writing.
        QFile f(QString::fromStdString(counting));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script logs one line and then becomes the editor through exec, so the process that
        // was started is the server itself, and "$@" hands on its arguments unchanged.
        f.write(("#!/bin/sh\necho started >> '" + starts + "'\nexec '" + QM_NESSIK + "' \"$@\"\n").c_str());
        ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
    }
    RegisterFormulaServer(counting.c_str());
    const std::string docx = Path("formulas.docx");
    ASSERT_EQ(ExportWordDocument(m_host, docx.c_str()), 1);
    EXPECT_TRUE(m_host.exitCodes.empty());
    IXMLDOMDocument2Ptr body = docx::Body(docx);
    ASSERT_TRUE(body);
    ASSERT_EQ(docx::Count(body, u"//w:object"), 3);
    std::vector<std::string> natives;
    // The embedded parts are numbered from 1 while natives is indexed from 0, so oleObject1.bin
    // becomes natives[0].
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const std::string part = "word/embeddings/oleObject" + std::to_string(i) + ".bin";
        const std::string bin = docx::ReadPart(docx, part.c_str());
        COleCompoundObject object;
        ASSERT_TRUE(ReadOleCompoundObject(std::vector<BYTE>(bin.begin(), bin.end()), &object));
        EXPECT_EQ(object.progId, CString("Nessik.Document"));
        const std::string native(object.native.begin(), object.native.end());
        // The server's own form: never marked as converted by the sheet editor.
        EXPECT_EQ(native.find("converted"), std::string::npos);
        EXPECT_NE(native.find("<math"), std::string::npos);
        CNessikDoc doc;
        ASSERT_TRUE(LoadBytes(doc, native));
        // Loading the data and storing it again must give the same bytes, so the object holds
        // exactly what the document class itself writes.
        EXPECT_EQ(StoreBytes(doc), native);
        natives.push_back(native);
    }
    // Each object is its own formula, though one server made them all.
    ASSERT_EQ(natives.size(), 3u);
    EXPECT_NE(natives[0].find(">x=a<"), std::string::npos);
    EXPECT_NE(natives[1].find(">b<"), std::string::npos);
    EXPECT_NE(natives[2].find(">y<"), std::string::npos);
    // Guards against content carried over from one formula to the next when a single server makes
    // them all.
    EXPECT_EQ(natives[2].find(">x=a<"), std::string::npos);
    QFile log(QString::fromStdString(starts));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Each start adds one line to the log, so the number of line ends is the number of starts.
    EXPECT_EQ(log.readAll().count('\n'), 1);
    // The objects' sizes are their servers' extents: the wider formula is the wider object.
    const std::string first = docx::Text(body, u"(//w:object/v:shape/@style)[1]");
    const std::string second = docx::Text(body, u"(//w:object/v:shape/@style)[2]");
    // Only a difference between the two style strings is checked, not which object is wider.
    EXPECT_NE(first, second);

    // LibreOffice's PDF of the document, its first page as a picture to look at.
    const QString profile = "-env:UserInstallation=file://" + m_dir + "/lo-profile";
    ASSERT_EQ(RunTool("soffice",
                      {profile, "--headless", "--convert-to", "pdf", "--outdir", m_dir,
                       QString::fromStdString(docx)},
                      m_dir),
              0);
    ASSERT_EQ(RunTool("pdftoppm",
                      {"-png", "-r", "96", "-f", "1", "-l", "1", m_dir + "/formulas.pdf",
                       QString(QM_FORMULA_TEST_OUT) + "/word-export-formulas"},
                      m_dir),
              0);
    // pdftoppm appends the page number to the output name it is given, hence the "-1" for page 1.
    const QImage page(QString(QM_FORMULA_TEST_OUT) + "/word-export-formulas-1.png");
    ASSERT_FALSE(page.isNull());
}

// The class is registered, but nothing creates the program it names. The export must still return
// 1 and report no exit code, with each paragraph reduced to its lead character.
TEST_F(NessikWordExport, WithoutTheServerTheFormulasAreLeftOut) {
    RegisterFormulaServer(Path("nessik-renamed-away").c_str());
    const std::string docx = Path("no-server.docx");
    EXPECT_EQ(ExportWordDocument(m_host, docx.c_str()), 1);
    EXPECT_TRUE(m_host.exitCodes.empty());
    IXMLDOMDocument2Ptr body = docx::Body(docx);
    ASSERT_TRUE(body);
    EXPECT_EQ(docx::Count(body, u"//w:object"), 0);
    EXPECT_EQ(docx::Text(body, u"//w:p[1]"), "式");
    EXPECT_EQ(docx::Text(body, u"//w:p[2]"), "答");
}
