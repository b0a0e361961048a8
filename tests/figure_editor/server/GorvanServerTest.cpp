// The program gorvan as the server of embedded figures, driven by a container's item: which
// starts serve, one process per object, the figure's native data, extent and picture, and the
// damaged data a container must not lose its figure to.
#include "figure_editor/app/GorvanApp.h"
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/objects/DrawObj.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "platform/afx/MemFile.h"
#include "platform/gdi/FixedDevice.h"
#include "tests/figure_editor/app/SampleFigures.h"
#include "platform/ole/OleClassRegistry.h"
#include "platform/ole/OleClientItem.h"
#include "tests/platform/gdi/GdiTestUtil.h"
#include "tests/platform/ole/OleServerSetup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The two iterators come from separate calls, so this relies on GetNativeData handing back a
// reference to one and the same buffer.
std::string Native(const COleClientItem& item) {
    return std::string(item.GetNativeData().begin(), item.GetNativeData().end());
}

// The figure XML of a document, as the server item stores it.
std::string Store(CGorvanDoc& doc) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    doc.Serialize(ar);
    // The archive buffers what it writes, so it is closed before the length is read; otherwise the
    // tail of the XML could be missing.
    ar.Close();
    const UINT n = (UINT)file.GetLength();
    // Detach hands the buffer over to the caller, which is why the length is taken first and the
    // block is released with free once it has been copied.
    BYTE* bits = file.Detach();
    std::string bytes(reinterpret_cast<char*>(bits), n);
    std::free(bits);
    return bytes;
}

// The empty sink swallows the parser's message, so a caller that cares whether the bytes were good
// has to ask LastLoadFailed afterwards.
void Load(CGorvanDoc& doc, const std::string& bytes) {
    doc.SetParseErrorSink([](const CString&) {});
    // The cast is there because the constructor takes a writable pointer; the archive is opened
    // for loading, so nothing is written through it.
    CMemFile file(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    doc.Serialize(ar);
}

// Each test runs against the real executable, registered as the class's server in a folder of the
// test's own, and fails at the end if a server process is still around.
class GorvanServer : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = TestTempPath(QString("server/") + info->name());
        UseOleFolder(m_dir, true);
        CString err;
        // A fatal failure here keeps the test body from running, so no test tries to start a
        // server that was not registered.
        ASSERT_TRUE(RegisterServerClass(CLSID_GorvanDocument, "Gorvan.Document", "Orvane figure",
                                        QM_GORVAN_PROGRAM, ".qmz", 32, &err))
            << err.GetString();
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the variable is removed before another
        // test runs.
        unsetenv("QM_OLE_CLASSES");
        EXPECT_TRUE(NoServerLeft()); // every server has ended and been reaped
    }
    std::string Write(const char* name, const std::string& bytes) {
        const std::string path = m_dir + "/" + name;
        // The stream is a temporary that dies at the end of the statement, so the file is flushed
        // and closed before its path is handed to a server.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // A figure file of a rectangle at (10,20)-(110,70), a circle and a text.
    std::string SampleFile() {
        CGorvanDoc doc;
        // The document is marked as embedded before the paper is sized; the stored sample is later
        // expected to read back with a paper of 224 x 224.
        doc.SetEmbedded(TRUE);
        doc.InitPaperSize();
        doc.Add(RectFigure(kGroupPolygons, 2, CRect(10, 20, 110, 70)));
        doc.Add(RectFigure(kGroupCurves, 1, CRect(120, 20, 200, 100)));
        CDrawObj* text = RectFigure(kGroupText, 1, CRect(20, 120, 180, 150));
        text->m_strText = "ABC";
        doc.Add(text);
        return Write("sample.qmz", Store(doc));
    }
    std::string m_dir;
};

} // namespace

TEST_F(GorvanServer, StartsThatServeNothingEndAtOnceWithoutAWindow) {
    struct Case {
        QStringList args;
        int status;
    } cases[] = {
        {{}, 0},
        {{"/home/user/figure.qmz"}, 0},
        {{"-Automation"}, 0},
        {{"-Embedding"}, 1}, // no container to serve
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess p;
        QElapsedTimer clock;
        clock.start();
        p.start(QM_GORVAN_PROGRAM, c.args);
        // Five seconds is just the limit for a hung process; the requirement is the one second
        // checked next, which includes launching the program.
        ASSERT_TRUE(p.waitForFinished(5000));
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.status);
        // A start with nothing to serve must be silent, while a failed one has to name the program
        // in its message.
        const QByteArray err = p.readAllStandardError();
        if (c.status == 0)
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        else
            EXPECT_TRUE(err.contains("gorvan: ")) << err.toStdString();
    }
}

TEST_F(GorvanServer, EachObjectIsAProcessOfItsOwnWithTheEmbeddedPaper) {
    COleClientItem first, second;
    ASSERT_TRUE(first.CreateNewItem(CLSID_GorvanDocument)) << first.GetLastErrorText().GetString();
    ASSERT_TRUE(second.CreateNewItem(CLSID_GorvanDocument)) << second.GetLastErrorText().GetString();
    EXPECT_TRUE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    EXPECT_NE(first.GetServerSocket(), second.GetServerSocket());

    // 224 x 224 pixels at 96 dots per inch, in 0.01 mm.
    CSize extent;
    ASSERT_TRUE(first.GetCachedExtent(&extent));
    // 224 * 2540 / 96 is 5926.67, which rounds to 5927.
    EXPECT_EQ(extent, CSize(5927, 5927));
    // The item already holds native data here, although no save was requested since its creation.
    const std::string text = Native(first);
    EXPECT_NE(text.find("<gorvan"), std::string::npos) << text;
    EXPECT_NE(text.find("sizex='224' sizey='224'"), std::string::npos) << text;

    // An empty figure draws nothing.
    HDC fixed = CreateFixedMetricsDC(96, 300, 300);
    CDC dc;
    dc.Attach(fixed);
    RECT r{0, 0, 224, 224};
    // Success with no records tells an empty picture apart from a failed draw.
    EXPECT_TRUE(first.Draw(&dc, &r));
    EXPECT_TRUE(GetDCRecords(fixed).empty());
    // This also destroys the attached context, so its records have to be examined before.
    dc.DeleteDC();

    EXPECT_TRUE(first.DoVerb(OLEIVERB_HIDE)) << first.GetLastErrorText().GetString();
    // The two closes use different save options, and either one has to end its server.
    first.Close(OLECLOSE_NOSAVE);
    second.Close(OLECLOSE_SAVEIFDIRTY);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
}

TEST_F(GorvanServer, AFigureFileComesBackAsTheSameFiguresWithItsPicture) {
    const std::string file = SampleFile();
    COleClientItem item;
    ASSERT_TRUE(item.CreateFromFile(file.c_str())) << item.GetLastErrorText().GetString();
    // The server is gone at this point, so everything below is answered from what the item itself
    // keeps.
    EXPECT_FALSE(item.IsRunning());

    // One document is loaded straight from the file and the other from the item's native data, so
    // both pass through the same reader before they are compared.
    CGorvanDoc sent, back;
    std::ifstream in(file, std::ios::binary);
    Load(sent, std::string(std::istreambuf_iterator<char>(in), {}));
    Load(back, Native(item));
    ASSERT_FALSE(back.LastLoadFailed());
    // The loop below stops at the end of the shorter list, so a lost figure would go unnoticed
    // without this count.
    ASSERT_EQ(back.GetFigureList()->GetCount(), 3);
    POSITION a = sent.GetFigureList()->GetHeadPosition(), b = back.GetFigureList()->GetHeadPosition();
    while (a && b)
        EXPECT_TRUE(static_cast<CDrawObj*>(sent.GetFigureList()->GetNext(a))
                        ->IsEqual(static_cast<CDrawObj*>(back.GetFigureList()->GetNext(b))));
    EXPECT_EQ(back.GetPaperSize(), CSize(224, 224));

    // Played into twice its size, the rectangle's ink lies at twice its place.
    CSize extent;
    ASSERT_TRUE(item.GetCachedExtent(&extent));
    EXPECT_EQ(extent, CSize(5927, 5927));
    ImageDC image(448, 448);
    CDC dc;
    dc.Attach(image.dc);
    RECT bounds{0, 0, 448, 448};
    ASSERT_TRUE(item.Draw(&dc, &bounds));
    // The context belongs to the ImageDC, so it is detached before the CDC's destructor could
    // delete it.
    dc.Detach();
    image.image().save(QString(QM_FIGURE_TEST_OUT) + "/gorvan-presentation.png");
    // The rectangle (10,20)-(110,70) doubles to (20,40)-(220,140). Ink within one pixel of a
    // corner is accepted, which leaves room for rounding when the picture is scaled.
    for (CPoint corner : {CPoint(20, 40), CPoint(220, 40), CPoint(20, 140), CPoint(220, 140)}) {
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) near = near || image.ink(corner.x + dx, corner.y + dy);
        EXPECT_TRUE(near) << corner.x << "," << corner.y;
    }
    // Halved, this is (60,45), the centre of the rectangle; the next point halves to (5,15), above
    // and to the left of it.
    EXPECT_FALSE(image.ink(120, 90)); // the inside is not filled
    EXPECT_FALSE(image.ink(10, 30));
}

TEST_F(GorvanServer, DataThatDoesNotParseIsRefusedAndTheItemKeepsItsFigure) {
    // A server that holds the figure is asked to take damaged data in its place.
    COleClientItem item;
    ASSERT_TRUE(item.LoadFromFileKeepingServer(SampleFile().c_str())) << item.GetLastErrorText().GetString();
    // This is a copy, so it still shows the old bytes after the item has been asked to load the
    // damaged file.
    const std::vector<BYTE> before = item.GetNativeData();
    std::string damaged = Native(item);
    // Half of the text lacks the closing tags, so it cannot be well-formed XML.
    damaged.resize(damaged.size() / 2);
    const std::string path = Write("damaged.qmz", damaged);

    EXPECT_FALSE(item.LoadFromFileKeepingServer(path.c_str()));
    EXPECT_EQ(item.GetLastStatus(), E_FAIL);
    EXPECT_NE(std::string(item.GetLastErrorText().GetString()).find("XML Parsing Error"), std::string::npos)
        << item.GetLastErrorText().GetString();
    // The refusal must leave the stored bytes identical and the server alive, not merely report an
    // error.
    EXPECT_EQ(item.GetNativeData(), before);
    EXPECT_TRUE(item.IsRunning());
    item.Close(OLECLOSE_NOSAVE);

    // The same file given to an item with no earlier figure must leave it blank instead of half
    // filled.
    COleClientItem fresh;
    EXPECT_FALSE(fresh.CreateFromFile(path.c_str()));
    EXPECT_EQ(fresh.GetLastStatus(), E_FAIL);
    EXPECT_TRUE(fresh.IsBlank());
}

TEST_F(GorvanServer, AShownFigureGoesBackToTheContainerWhenItCloses) {
    COleClientItem item;
    ASSERT_TRUE(item.LoadFromFileKeepingServer(SampleFile().c_str())) << item.GetLastErrorText().GetString();
    EXPECT_TRUE(item.DoVerb(OLEIVERB_SHOW)) << item.GetLastErrorText().GetString();
    EXPECT_TRUE(item.IsRunning());
    EXPECT_TRUE(item.DoVerb(OLEIVERB_HIDE)) << item.GetLastErrorText().GetString();
    // Nothing was edited, so the three figures must be intact whether or not the server considers
    // the document dirty.
    item.Close(OLECLOSE_SAVEIFDIRTY);
    EXPECT_FALSE(item.IsRunning());
    CGorvanDoc doc;
    Load(doc, Native(item));
    EXPECT_EQ(doc.GetFigureList()->GetCount(), 3);
}

// The container going away ends the server: its end of the socket closes and nothing is saved.
TEST_F(GorvanServer, TheServerEndsWhenItsContainerGoesAway) {
    int pair[2];
    // Both ends close on exec. If the server inherited pair[0], it would itself hold the
    // container's end open and would not see the connection close.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy at descriptor 3 does survive the exec, and 3 is the number passed after -OleSocket.
    posix_spawn_file_actions_adddup2(&actions, pair[1], 3);
    // argv takes pointers to writable characters, so the arguments are arrays and not string
    // literals.
    char program[] = QM_GORVAN_PROGRAM;
    char embedding[] = "-Embedding", socketSwitch[] = "-OleSocket", three[] = "3";
    char* argv[] = {program, embedding, socketSwitch, three, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the server's end closed, a server that dies early gives end of
    // file below instead of a read that blocks forever.
    close(pair[1]);
    // The first 16 bytes are merely counted; the 38 after them are compared, a class id of 36
    // characters and its two braces.
    BYTE hello[12 + 4 + 38];
    size_t got = 0;
    // A stream socket may deliver the greeting in pieces, so reads are added up until it is
    // complete. An error or end of file leaves the count short and fails the assertion.
    while (got < sizeof hello) {
        const ssize_t n = read(pair[0], hello + got, sizeof hello - got);
        if (n <= 0) break;
        got += (size_t)n;
    }
    ASSERT_EQ(got, sizeof hello);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(hello) + 16, 38), "{88A50C3E-FCBB-4F5D-8784-27AC55F201ED}");
    QElapsedTimer clock;
    clock.start();
    // The greeting has arrived, so the server is known to be up and connected when its peer
    // disappears.
    close(pair[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // It ends on its own rather than waiting for a timeout of its own; the bound is loose because
    // a loaded machine can take its time to schedule it.
    EXPECT_LT(clock.elapsed(), 15000);
    // This rules out death by a signal, such as a crash; the exit code itself is left open.
    EXPECT_TRUE(WIFEXITED(status));
}
