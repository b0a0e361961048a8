// The linked-file eraser: exactly the files the rewritten print file stopped linking go, compared
// as files whatever the spelling, and never anything but a plain name beside the print file.
#include "question_search/generation/QmpForeignFileEraser.h"
#include "tests/question_search/generation/GenerationTestUtil.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Parses a print document in memory whose one question body links the images by img src and the
// objects by object data. The names go in unescaped, so they must hold no XML markup characters; a
// malformed document fails the expectation.
IXMLDOMDocument2Ptr Links(const std::vector<std::string>& images, const std::vector<std::string>& objects) {
    std::string x = "<print><dmon><mon><dai>";
    for (const std::string& i : images) x += "<img src=\"" + i + "\"/>";
    for (const std::string& o : objects) x += "<object data=\"" + o + "\"/>";
    x += "</dai></mon></dmon></print>";
    IXMLDOMDocument2Ptr dom;
    dom.CreateInstance(u"Msxml2.DOMDocument.4.0");
    EXPECT_TRUE(dom->loadXML(printsample::U(x.c_str()).c_str()));
    return dom;
}

// The names left in the folder and below it.
std::string Left(const std::string& folder) {
    // The names are relative to the folder, as in "sub/f.png", and are joined by spaces. The
    // caller splits the result at white space, so no test file may have a space in its name.
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()) names.insert(std::filesystem::relative(e.path(), folder).string());
    std::string s;
    for (const std::string& n : names) s += n + " ";
    return s;
}

} // namespace

// In every case the same six links are remembered first and c.images and c.objects are what the
// rewritten file still links. With nothing linked any more a.png, b.jpg, c.bin and d.png go, while
// sub/f.png and ../outside.png stay because they are not plain names, and e.png because it was
// never linked.
TEST(ForeignFileEraser, DeletesExactlyTheFilesNoLongerLinked) {
    const std::vector<std::string> images = {"a.png", "d.png", "sub/f.png", "../outside.png"};
    const std::vector<std::string> objects = {"b.jpg", "c.bin"};
    struct Case {
        const char* what;
        std::vector<std::string> images, objects;
        std::string left;
    } const cases[] = {
        {"all kept", images, objects, "b.jpg c.bin d.png e.png sheet.qmp sub/f.png a.png "},
        {"one picture dropped",
         {"d.png", "sub/f.png", "../outside.png"},
         objects,
         "b.jpg c.bin d.png e.png sheet.qmp sub/f.png "},
        {"one object dropped", images, {"b.jpg"}, "a.png b.jpg d.png e.png sheet.qmp sub/f.png "},
        {"other spellings of the same names",
         {".\\a.png", ".//d.png", "sub/f.png"},
         {"./b.jpg", "x/../c.bin"},
         "a.png b.jpg c.bin d.png e.png sheet.qmp sub/f.png "},
        {"another name of the same file", {"e.png"}, objects, "b.jpg c.bin d.png e.png sheet.qmp sub/f.png "},
        {"nothing linked any more", {}, {}, "e.png sheet.qmp sub/f.png "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sheet has a folder of its own below the root, so that "../outside.png" leads to a
        // real file which the test can check.
        const std::string root = gentest::Folder(), folder = root + "sheet";
        std::filesystem::create_directories(folder + "/sub");
        for (const char* name : {"a.png", "b.jpg", "c.bin", "d.png", "sheet.qmp", "sub/f.png"})
            std::ofstream(folder + "/" + name) << name;
        std::ofstream(root + "outside.png") << "outside";
        // e.png is a second name of d.png's file. When the rewritten sheet links only e.png, d.png
        // has to stay although no link spells it any more; a comparison of names alone would
        // delete it.
        std::filesystem::create_hard_link(folder + "/d.png", folder + "/e.png");
        const std::string print = folder + "/sheet.qmp";

        QmpForeignFileEraser eraser;
        // The links must be remembered from the old document before the new one is compared, since
        // only remembered files can be deleted.
        ASSERT_TRUE(eraser.RememberLinkedFiles(print.c_str(), Links(images, objects)));
        ASSERT_TRUE(eraser.EraseUnlinkedFiles(print.c_str(), Links(c.images, c.objects)));
        // The order of the expectation is that of the set; compare as sets of names.
        std::set<std::string> expected, left;
        std::string word;
        for (std::istringstream in(c.left); in >> word;) expected.insert(word);
        for (std::istringstream in(Left(folder)); in >> word;) left.insert(word);
        EXPECT_EQ(left, expected);
        EXPECT_TRUE(std::filesystem::exists(root + "outside.png"));
    }
}

// A link becomes a path below the sheet's folder "/f", with backslashes turned and "./" and double
// slashes taken out; a rooted link keeps its own path. Plain is true only for a bare name, so
// "a/../a.png" gives "/f/a.png" but is not plain. "./" and the empty link name no file and are
// refused.
TEST(ForeignFileEraser, LinksAsTheyAreCompared) {
    struct Case {
        const char* value;
        bool ok;
        const char* path;
        bool plain;
    } const cases[] = {
        {"a.png", true, "/f/a.png", true},
        {"./a.png", true, "/f/a.png", true},
        {".\\a.png", true, "/f/a.png", true},
        {".//a.png", true, "/f/a.png", true},
        {"sub//a.png", true, "/f/sub/a.png", false},
        {"../a.png", true, "/f/../a.png", false},
        {"/etc/passwd", true, "/etc/passwd", false},
        {"\\etc\\passwd", true, "/etc/passwd", false},
        {"a/../a.png", true, "/f/a.png", false},
        {"./", false, "", false},
        {"", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        QmpForeignFileEraser::Link link{"", false};
        EXPECT_EQ(QmpForeignFileEraser::NormaliseLink("/f", c.value, &link), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(link.path, c.path);
        EXPECT_EQ(link.plain, c.plain);
    }
}

// A null document stands for the failed query. Taking it for a document without links would delete
// a.png, so both calls have to answer false and the file has to stay.
TEST(ForeignFileEraser, AFailedQueryDeletesNothing) {
    const std::string folder = gentest::Folder();
    std::ofstream(folder + "a.png") << "a";
    const std::string print = folder + "sheet.qmp";
    QmpForeignFileEraser eraser;
    ASSERT_TRUE(eraser.RememberLinkedFiles(print.c_str(), Links({"a.png"}, {})));
    EXPECT_FALSE(eraser.EraseUnlinkedFiles(print.c_str(), nullptr));
    EXPECT_TRUE(std::filesystem::exists(folder + "a.png"));
    EXPECT_FALSE(eraser.RememberLinkedFiles(print.c_str(), nullptr));
}
