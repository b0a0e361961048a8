// A conversion that fails says so, and leaves a file that was at the output path as it was.
#include "tests/sheet_editor/export/ExportTestUtil.h"

#include <algorithm>
#include <cstring>

using namespace exporttest;

namespace {

CPrintFileBuilder Sample() {
    return OnePart([](CPartWriter& p) { p.Text(u"新しい").EndLine(); });
}

// A file name of the longest length the file system takes: a file beside it with anything
// added to the name cannot be made, so a write of it through a temporary file fails.
std::string LongestName(const char* extension) {
    return std::string(255 - std::strlen(extension), 'x') + extension;
}

} // namespace

TEST(ConversionFailures, TheResultSaysSoAndAGoodFileStays) {
    const struct {
        const char* what;
        bool html;
        std::string name; // below the test's folder
        bool existing;    // a good file there before
    } cases[] = {
        {"text into a missing folder", false, "missing/out.txt", false},
        {"page into a missing folder", true, "missing/out.htm", false},
        {"text that cannot be written over a good file", false, LongestName(".txt"), true},
        {"page that cannot be saved over a good file", true, LongestName(".htm"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CConversion run;
        const std::string in = run.WritePrintFile(Sample().Build());
        const std::string out = run.folder + c.name;
        if (c.existing) storagetest::WriteBytes(out, "good");
        BOOL loaded, written;
        if (c.html) {
            CHtmlConverter converter;
            loaded = converter.Load(in.c_str());
            written = converter.WriteFile(out.c_str(), TRUE);
        } else {
            CTextConverter converter;
            loaded = converter.Load(in.c_str());
            written = converter.WriteFile(out.c_str(), TRUE);
        }
        EXPECT_TRUE(loaded);
        EXPECT_FALSE(written);
        EXPECT_EQ(storagetest::Exists(out), c.existing);
        if (c.existing) {
            EXPECT_EQ(ReadBytes(out), "good");
        }
        // Nothing half-made beside it, and the print file is kept when nothing was written.
        std::vector<std::string> expected = {"sheet.qmp"};
        if (c.existing) expected.push_back(c.name);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Tree(run.folder), expected);
    }
}

TEST(ConversionFailures, NothingIsWrittenAfterAFailedLoad) {
    CConversion run;
    const std::string in = run.WritePrintFile(u"<print/>");
    for (bool html : {false, true}) {
        SCOPED_TRACE(html);
        const std::string out = run.folder + (html ? "out.htm" : "out.txt");
        if (html) {
            CHtmlConverter converter;
            EXPECT_FALSE(converter.Load(in.c_str()));
            EXPECT_FALSE(converter.WriteFile(out.c_str(), FALSE));
        } else {
            CTextConverter converter;
            EXPECT_FALSE(converter.Load(in.c_str()));
            EXPECT_FALSE(converter.WriteFile(out.c_str(), FALSE));
        }
        EXPECT_FALSE(storagetest::Exists(out));
    }
    // An empty path fails at once.
    CTextConverter converter;
    EXPECT_FALSE(converter.Load(""));
    EXPECT_FALSE(converter.Load(nullptr));
}

TEST(ConversionFailures, AWrittenFileReplacesTheOldOneAndTheSourcesGo) {
    for (bool html : {false, true}) {
        SCOPED_TRACE(html);
        CConversion run;
        const std::string in = run.WritePrintFile(Sample().Build());
        const std::string out = run.folder + (html ? "out.htm" : "out.txt");
        storagetest::WriteBytes(out, "old");
        BOOL written;
        if (html) {
            CHtmlConverter converter;
            written = converter.Load(in.c_str()) && converter.WriteFile(out.c_str(), TRUE);
        } else {
            CTextConverter converter;
            written = converter.Load(in.c_str()) && converter.WriteFile(out.c_str(), TRUE);
        }
        EXPECT_TRUE(written);
        EXPECT_NE(ReadBytes(out), "old");
        EXPECT_EQ(Tree(run.folder), std::vector<std::string>{html ? "out.htm" : "out.txt"});
    }
}
