// The whole round trip with the box server: create, edit in the server, resize, store as ".bin",
// read back and draw without any server.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <sys/stat.h>

#include "platform/afx/Archive.h"
#include "platform/afx/MemFile.h"
#include "tests/platform/ole/OleTestUtil.h"

namespace {

using ClientItem = OleTest;

TEST_F(ClientItem, CreatesEditsResizesStoresAndDrawsWithoutTheServer) {
    CTestContainer doc;
    CTestItem item(&doc);
    SetMode("edit-on-show");
    ASSERT_TRUE(item.CreateNewItem(CLSID_TestBox)) << item.GetLastErrorText().GetString();
    EXPECT_TRUE(item.IsRunning());
    EXPECT_EQ(item.GetItemState(), (UINT)COleClientItem::loadedState);
    EXPECT_EQ(item.GetType(), OT_EMBEDDED);
    EXPECT_EQ(item.GetMiscStatus(), 32u);
    EXPECT_EQ(item.Native(), std::string("\x11") + "box 4000 3000 new"); // the archive string
    CSize extent;
    ASSERT_TRUE(item.GetCachedExtent(&extent));
    EXPECT_EQ(extent, CSize(4000, 3000));
    EXPECT_EQ(DrawnColour(item), kBoxNew);
    EXPECT_TRUE(item.told.empty()); // a new object is nobody's news yet
    EXPECT_TRUE(item.UpdateLink());

    // Opening it: the server shows the object, the user edits, the server says so.
    ASSERT_TRUE(item.DoVerb(OLEIVERB_SHOW)) << item.GetLastErrorText().GetString();
    EXPECT_TRUE(item.IsOpen());
    EXPECT_TRUE(item.WasTold(OLE_CHANGED));
    EXPECT_TRUE(item.WasTold(OLE_CHANGED_STATE));
    EXPECT_EQ(doc.changes, 1);
    ASSERT_TRUE(item.GetCachedExtent(&extent));
    EXPECT_EQ(extent, CSize(6000, 2000));
    EXPECT_EQ(DrawnColour(item), kBoxEdited);
    EXPECT_NE(item.Native().find("box 6000 2000 edited"), std::string::npos);

    // The container resizes it: the server takes the size and draws it again.
    ASSERT_TRUE(item.SetExtent(CSize(8000, 1000))) << item.GetLastErrorText().GetString();
    ASSERT_TRUE(item.GetCachedExtent(&extent));
    EXPECT_EQ(extent, CSize(8000, 1000));
    EXPECT_NE(item.Native().find("box 8000 1000 edited"), std::string::npos);

    // Closing saves what is new and ends the server.
    item.told.clear();
    item.Close(OLECLOSE_SAVEIFDIRTY);
    EXPECT_FALSE(item.IsRunning());
    EXPECT_EQ(item.GetItemState(), (UINT)COleClientItem::loadedState);
    EXPECT_TRUE(item.WasTold(OLE_SAVED));
    EXPECT_TRUE(item.WasTold(OLE_CLOSED));

    // Stored as ".bin" and read back by an item of another document, with no server to ask.
    const std::string bin = Path("sheet-01.bin");
    ASSERT_TRUE(item.WriteToFile(bin.c_str())) << item.GetLastErrorText().GetString();
    const mode_t mask = umask(0);
    umask(mask);
    struct stat st {};
    ASSERT_EQ(stat(bin.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask); // a plain file, not a temporary one
    RegisterBox("/nonexistent/server");
    CTestContainer other;
    CTestItem copy(&other);
    ASSERT_TRUE(copy.ReadFromFile(bin.c_str())) << copy.GetLastErrorText().GetString();
    EXPECT_FALSE(copy.IsRunning());
    EXPECT_EQ(copy.Native(), item.Native());
    EXPECT_EQ(copy.GetPresentationData(), item.GetPresentationData());
    ASSERT_TRUE(copy.GetCachedExtent(&extent));
    EXPECT_EQ(extent, CSize(8000, 1000));
    CLSID cls;
    copy.GetClassID(&cls);
    EXPECT_TRUE(cls == CLSID_TestBox);
    EXPECT_EQ(DrawnColour(copy), kBoxEdited);
    EXPECT_EQ(other.changes, 0);

    // Its box lands on the rectangle it is drawn into.
    ImageDC d(200, 100);
    CDC dc;
    dc.Attach(d.dc);
    RECT r{20, 10, 180, 30};
    EXPECT_TRUE(copy.Draw(&dc, &r));
    dc.Detach();
    EXPECT_EQ(CRect(d.inkBox()), CRect(20, 10, 180, 30));
}

// Edits made while the object is open reach the item when the container looks (its idle loop,
// or the event loop), and so does the user's closing of the server's window.
TEST_F(ClientItem, ServerReportsEditsAndItsClosingWhenTheyHappen) {
    CTestContainer doc;
    CTestItem item(&doc);
    SetMode("edit-later");
    ASSERT_TRUE(item.CreateNewItem(CLSID_TestBox));
    ASSERT_TRUE(item.DoVerb(OLEIVERB_OPEN));
    EXPECT_FALSE(item.WasTold(OLE_CHANGED));
    QElapsedTimer t;
    t.start();
    while (!item.WasTold(OLE_CHANGED) && t.elapsed() < 5000) doc.ProcessServerMessages(100);
    EXPECT_TRUE(item.WasTold(OLE_CHANGED));
    EXPECT_NE(item.Native().find("edited later"), std::string::npos);
    EXPECT_EQ(DrawnColour(item), kBoxEdited);
    EXPECT_EQ(doc.changes, 1); // the same size, other content: the document is still modified
    item.Close(OLECLOSE_NOSAVE);

    CTestItem closing(&doc);
    SetMode("close-later");
    ASSERT_TRUE(closing.CreateNewItem(CLSID_TestBox));
    ASSERT_TRUE(closing.DoVerb(OLEIVERB_SHOW));
    t.restart();
    while (closing.IsRunning() && t.elapsed() < 5000) closing.ProcessServerMessages(100);
    EXPECT_FALSE(closing.IsRunning());
    EXPECT_TRUE(closing.WasTold(OLE_SAVED));
    EXPECT_TRUE(closing.WasTold(OLE_CLOSED));
    EXPECT_NE(closing.Native().find("edited before closing"), std::string::npos);
    EXPECT_EQ(closing.GetLastStatus(), S_OK);
}

TEST_F(ClientItem, EventLoopDeliversWhatTheServerSends) {
    ReleaseDC(nullptr, GetDC(nullptr)); // the drawing layer's application object
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    CTestItem item;
    SetMode("edit-later");
    ASSERT_TRUE(item.CreateNewItem(CLSID_TestBox));
    ASSERT_TRUE(item.DoVerb(OLEIVERB_SHOW));
    QElapsedTimer t;
    t.start();
    while (!item.WasTold(OLE_CHANGED) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_TRUE(item.WasTold(OLE_CHANGED));
}

TEST_F(ClientItem, CreatesFromAFileOfItsClass) {
    const std::string file = Path("drawing.box");
    {
        CFile f(file.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        ar << CString("box 2500 1500 from a file");
    }
    CTestItem item;
    ASSERT_TRUE(item.CreateFromFile(file.c_str())) << item.GetLastErrorText().GetString();
    EXPECT_FALSE(item.IsRunning()); // nothing opens it now
    CSize extent;
    ASSERT_TRUE(item.GetCachedExtent(&extent));
    EXPECT_EQ(extent, CSize(2500, 1500));
    EXPECT_NE(item.Native().find("from a file"), std::string::npos);

    CTestItem unknown;
    const std::string odd = Path("drawing.odd");
    QFile::copy(QString::fromStdString(file), QString::fromStdString(odd));
    EXPECT_FALSE(unknown.CreateFromFile(odd.c_str()));
    EXPECT_EQ(unknown.GetLastStatus(), REGDB_E_CLASSNOTREG);
    EXPECT_TRUE(unknown.IsBlank());
}

// A run of files of one class through one server: each file replaces the object in it, a file
// the server refuses fails alone and leaves the server running.
TEST_F(ClientItem, AServerKeptRunningTakesFileAfterFile) {
    // The box server behind a script that counts its starts.
    const std::string starts = Path("starts"), wrapper = Path("counting-server");
    {
        QFile f(QString::fromStdString(wrapper));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\necho started >> '" + starts + "'\nexec '" + QM_TEST_OLE_SERVER + "' \"$@\"\n")
                    .c_str());
    }
    ASSERT_EQ(chmod(wrapper.c_str(), 0755), 0);
    RegisterBox(wrapper.c_str());
    auto write = [&](const char* name, const char* text) {
        const std::string file = Path(name);
        CFile f(file.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        ar << CString(text);
        return file;
    };
    const std::string first = write("first.box", "box 2500 1500 first"),
                      damaged = write("damaged.box", "box x"),
                      third = write("third.box", "box 3000 1000 third");

    CTestItem item;
    CSize extent;
    ASSERT_TRUE(item.LoadFromFileKeepingServer(first.c_str())) << item.GetLastErrorText().GetString();
    EXPECT_TRUE(item.IsRunning());
    EXPECT_NE(item.Native().find("first"), std::string::npos);
    EXPECT_FALSE(item.LoadFromFileKeepingServer(damaged.c_str()));
    EXPECT_EQ(item.GetLastStatus(), E_FAIL);
    EXPECT_TRUE(item.IsRunning());
    ASSERT_TRUE(item.LoadFromFileKeepingServer(third.c_str())) << item.GetLastErrorText().GetString();
    EXPECT_NE(item.Native().find("third"), std::string::npos);
    ASSERT_TRUE(item.GetCachedExtent(&extent));
    EXPECT_EQ(extent, CSize(3000, 1000));
    EXPECT_EQ(DrawnColour(item), kBoxNew);
    item.Close(OLECLOSE_NOSAVE);
    EXPECT_FALSE(item.IsRunning());
    QFile log(QString::fromStdString(starts));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count('\n'), 1);

    // An item open for editing is not taken over.
    CTestItem open;
    ASSERT_TRUE(open.CreateNewItem(CLSID_TestBox));
    ASSERT_TRUE(open.DoVerb(OLEIVERB_SHOW));
    EXPECT_FALSE(open.LoadFromFileKeepingServer(first.c_str()));
    EXPECT_EQ(open.GetLastStatus(), E_UNEXPECTED);
    open.Close(OLECLOSE_NOSAVE);
}

// A server is given descriptors 0 to 3 and nothing else: not another item's connection.
TEST_F(ClientItem, EachServerHasOnlyItsOwnConnection) {
    SetMode("count-fds");
    CTestItem first, second;
    ASSERT_TRUE(first.CreateNewItem(CLSID_TestBox));
    ASSERT_TRUE(second.CreateNewItem(CLSID_TestBox));
    EXPECT_NE(second.Native().find("fds above the socket: 0"), std::string::npos) << second.Native();
}

// Stores with the item's own form; damaged forms are refused and change nothing.
TEST_F(ClientItem, StoredFormRoundTripsAndDamagedFormsAreRefused) {
    CTestItem item;
    ASSERT_TRUE(item.CreateNewItem(CLSID_TestBox));
    item.Close();
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        item.Serialize(ar);
        ar << (DWORD)0xABCDEF01; // what follows in the node stream stays in step
    }
    const UINT n = (UINT)out.GetLength();
    BYTE* bytes = out.Detach();
    const std::vector<BYTE> good(bytes, bytes + n);
    std::free(bytes);

    auto load = [](COleClientItem& into, std::vector<BYTE> data) {
        CMemFile in(data.data(), (UINT)data.size());
        CArchive ar(&in, CArchive::load);
        into.Serialize(ar);
        DWORD tail;
        ar >> tail;
        return tail;
    };
    CTestItem back;
    EXPECT_EQ(load(back, good), 0xABCDEF01u);
    EXPECT_EQ(back.Native(), item.Native());
    EXPECT_EQ(DrawnColour(back), kBoxNew);

    const size_t nativeLenAt = 4 + 2 + 16 + 4 + 8;
    struct Damage {
        const char* what;
        size_t at;
        std::vector<BYTE> bytes; // written over the form at `at`; empty: cut the form there
    } damages[] = {
        {"another magic", 0, {'X'}},
        {"another version", 4, {9, 0}},
        {"negative extent", 26, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"native data longer than the limit", nativeLenAt, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"native data longer than the stream", nativeLenAt, {0x00, 0x00, 0x10, 0x00}},
        {"cut in the header", 10, {}},
        {"cut in the native data", nativeLenAt + 6, {}},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::vector<BYTE> bad = good;
        if (d.bytes.empty())
            bad.resize(d.at);
        else
            std::copy(d.bytes.begin(), d.bytes.end(), bad.begin() + (long)d.at);
        bool threw = false;
        try {
            load(back, bad);
        } catch (CArchiveException* e) {
            threw = true;
            e->Delete();
        }
        EXPECT_TRUE(threw);
        EXPECT_EQ(back.Native(), item.Native()); // the item is as it was
        EXPECT_EQ(DrawnColour(back), kBoxNew);
    }

    // A damaged picture alone costs the picture, not the object.
    std::vector<BYTE> badPicture = good;
    badPicture[nativeLenAt + 4 + item.GetNativeData().size() + 4] = 'X';
    CTestItem partly;
    EXPECT_EQ(load(partly, badPicture), 0xABCDEF01u);
    EXPECT_EQ(partly.Native(), item.Native());
    EXPECT_TRUE(partly.GetPresentationData().empty());
    EXPECT_EQ(DrawnColour(partly), RGB(255, 255, 255));

    // A file that is not there, or a folder that is not there.
    CTestItem none;
    EXPECT_FALSE(none.ReadFromFile(Path("missing.bin").c_str()));
    EXPECT_FALSE(none.GetLastErrorText().IsEmpty());
    EXPECT_FALSE(item.WriteToFile(Path("no/such/folder/x.bin").c_str()));
}

} // namespace
