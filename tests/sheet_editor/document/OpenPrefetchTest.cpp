// The load of the command line's file begun beside the start: the open takes it only when it is
// of the same file, unchanged, under the same limits, and gives then what a plain open gives; in
// every other case the open loads as ever, with the same result and the same messages.
#include "platform/xml/XmlLoadBounds.h"
#include "storage/LoadPrefetch.h"
#include "tests/platform/cabinet/CabTestUtil.h"
#include "tests/sheet_editor/document/DocumentTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

using doctest::CTestDoc;
using doctest::ReadBytes;

namespace {

// What one open gave: whether it opened, its messages, the sheet written back as a print file.
struct COpened {
    bool opened = false;
    std::vector<std::string> messages;
    std::string saved;
    bool operator==(const COpened& o) const {
        return opened == o.opened && messages == o.messages && saved == o.saved;
    }
};

std::string Folder(const std::string& path) {
    std::filesystem::create_directories(path);
    return path;
}

COpened Open(const std::string& folder, const std::string& path) {
    CTestDoc doc(folder);
    COpened r;
    r.opened = doc.OnOpenDocument(path.c_str());
    r.messages = doc.Messages();
    if (r.opened) {
        const std::string out = folder + "saved/written.qmp";
        std::filesystem::create_directories(folder + "saved");
        EXPECT_TRUE(doc.SaveXml(doc.GetEditPrint(), out.c_str()));
        r.saved = ReadBytes(out);
        std::filesystem::remove_all(folder + "saved");
    }
    return r;
}

// A newer modification time than any the file had.
void Touch(const std::string& path) {
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
}

} // namespace

TEST(OpenPrefetch, ThePreparedLoadIsTakenOnlyWhenItIsOfTheFileAsItStands) {
    const std::string folder = storagetest::FreshFolder();
    const std::string sheet1 = storagetest::WriteSample(Folder(folder + "a/"), printsample::SampleSheet(1), "s.qmp");
    const std::string sheet10 = storagetest::WriteSample(Folder(folder + "b/"), printsample::SampleSheet(10), "s.qmp");
    printsample::CSampleSheet upright = printsample::SampleSheet(2, printsample::Style::Search);
    upright.builder.m_vertical = true;
    const std::string vertical = storagetest::WriteSample(Folder(folder + "v/"), upright, "s.qmp");
    const std::string rewritten = storagetest::WriteSample(Folder(folder + "c/"), printsample::SampleSheet(10), "s.qmp");
    const std::string damaged = folder + "damaged.qmp";
    storagetest::WriteBytes(damaged, ReadBytes(sheet1).substr(0, 3001));
    const std::string bomb = folder + "bomb.qmd";
    ASSERT_TRUE(cabtest::WriteWithGcab(bomb, {{"bomb.qmp", std::string(ReadBytes(sheet10).size() * 16, ' ')}}));
    const XmlLoadLimits saved = GetXmlLoadLimits();
    XmlLoadLimits small = saved;
    small.fileBytes = ReadBytes(sheet10).size() - 1;

    struct Case {
        const char* what;
        std::string prefetched, opened;
        bool taken;
        // Between the end of the prefetch and the open.
        std::function<void()> meanwhile;
        XmlLoadLimits limits; // in force from the prefetch to the open
    } cases[] = {
        {"the same file", sheet10, sheet10, true, nullptr, saved},
        {"the same small file", sheet1, sheet1, true, nullptr, saved},
        {"a vertical sheet of the search", vertical, vertical, true, nullptr, saved},
        {"the file rewritten", rewritten, rewritten, false,
         [&] {
             storagetest::WriteBytes(rewritten + ".new", ReadBytes(sheet1));
             std::filesystem::rename(rewritten + ".new", rewritten);
         },
         saved},
        {"the file touched", sheet1, sheet1, false, [&] { Touch(sheet1); }, saved},
        {"another file opened", sheet1, sheet10, false, nullptr, saved},
        {"a damaged file", damaged, damaged, false, nullptr, saved},
        {"a file past the size limit", sheet10, sheet10, false, nullptr, small},
        {"a cabinet bomb", bomb, bomb, false, nullptr, small},
        {"the limits changed", sheet1, sheet1, false, [&] { SetXmlLoadLimits(small); }, saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetXmlLoadLimits(c.limits);
        const unsigned before = LoadPrefetchesTaken();
        StartLoadPrefetch(c.prefetched.c_str());
        LoadPrefetchReady();
        if (c.meanwhile) c.meanwhile();
        const COpened prepared = Open(Folder(folder + "p/"), c.opened);
        EXPECT_EQ(LoadPrefetchesTaken() - before, c.taken ? 1u : 0u);
        // A second open of the prefetched file loads as ever.
        const COpened again = Open(Folder(folder + "q/"), c.prefetched);
        EXPECT_EQ(LoadPrefetchesTaken() - before, c.taken ? 1u : 0u);
        const COpened plain = Open(Folder(folder + "r/"), c.opened);
        SetXmlLoadLimits(saved);
        EXPECT_TRUE(prepared == plain) << (prepared.messages.empty() ? "" : prepared.messages.back());
        if (c.prefetched == c.opened) EXPECT_TRUE(again == plain);
        if (c.taken) EXPECT_TRUE(prepared.opened && prepared.messages.empty());
    }
    DiscardLoadPrefetch();
}

// The prefetch's thread and the main thread use the XML libraries at once: each keeps its own
// handlers, counts and bounds.
TEST(OpenPrefetch, ALoadOnTheMainThreadBesideThePrefetchIsUnaffected) {
    const std::string folder = storagetest::FreshFolder();
    const std::string sheet10 = storagetest::WriteSample(Folder(folder + "b/"), printsample::SampleSheet(10), "s.qmp");
    const std::string damaged = folder + "damaged.qmp";
    storagetest::WriteBytes(damaged, ReadBytes(sheet10).substr(0, 5001));
    const COpened plainGood = Open(Folder(folder + "r/"), sheet10);
    const COpened plainBad = Open(Folder(folder + "r/"), damaged);
    ASSERT_TRUE(plainGood.opened);
    ASSERT_FALSE(plainBad.opened);
    for (int i = 0; i < 3; ++i) {
        StartLoadPrefetch(sheet10.c_str());
        // The main thread parses and fails while the thread loads: its messages are its own.
        CPrintStorage storage;
        std::unique_ptr<CEditPrint> sheet(new CEditPrint);
        EXPECT_FALSE(storage.LoadXmlText(sheet.get(), CStringW(u"<print><broken></print>")));
        EXPECT_TRUE(LoadPrefetchReady());
        EXPECT_TRUE(Open(Folder(folder + "p/"), sheet10) == plainGood);
        EXPECT_TRUE(Open(Folder(folder + "p/"), damaged) == plainBad);
    }
}
