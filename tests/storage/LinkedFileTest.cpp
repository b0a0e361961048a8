// Pictures and embedded objects linked from a print file: read from the print file's folder
// only, recorded for deletion with the sheet, and what happens when they are missing or damaged.
#include "model/edit/EditObject.h"
#include "platform/afx/Afx.h"
#include "tests/storage/support/LoadHelpers.h"
#include "tests/storage/support/StoredItem.h"

#include <gtest/gtest.h>

using namespace printsample;
using storagetest::CLoad;

namespace {

// An embedded object's item that stores one text.
using CTestItem = CStoredItem<CString>;

// Stores the item through its own Serialize, so the file has the form that loading reads back.
// Close writes out what the archive still buffers while the file is open.
void WriteObjectFile(const std::string& path, const char* name) {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    CTestItem item;
    item.m_value = name;
    item.Serialize(ar);
    ar.Close();
}

CLoad* WithItems(CLoad& load) {
    // Tells the loader how to make the item an object file is read into, so it has to be set
    // before File is called. Without it even a good object file ends in the message about an
    // unknown class.
    load.storage.GetStorageContext().m_CreateItem = [] { return new CTestItem; };
    return &load;
}

} // namespace

TEST(LinkedFiles, PicturesAndObjectsBesideThePrintFile) {
    CLoad load;
    WithItems(load);
    storagetest::WriteBmp(load.folder + "3-1-01.bmp", 10, 5);
    WriteObjectFile(load.folder + "3-1-01.bin", "figure");
    // The picture is linked once with a size and once without. 30mm becomes 3000 hundredths of a
    // millimetre. Without a size, 10 pixels are 10 * 2540 / 96 = 264.6, rounded to 265, and 5
    // pixels are 132.3, rounded to 132.
    ASSERT_TRUE(load.File(storagetest::OneAnswerPart([](CPartWriter& w) {
                              w.Picture(u"3-1-01.bmp", u"30mm", u"15mm")
                                  .Picture(u"3-1-01.bmp")
                                  .Object(u"3-1-01.bin", u"40mm", u"20.5mm")
                                  .EndLine();
                          }).Build()))
        << load.Messages();
    EXPECT_EQ(load.Messages(), "");
    // A size in the file replaces the picture's own (10 x 5 pixels at 96 dpi).
    EXPECT_EQ(storagetest::DumpChildren(load.sheet->GetEditChild(1)),
              "CEditGraphic px=10 py=5 w=3000 h=1500 file=3-1-01.bmp\n"
              "CEditGraphic px=10 py=5 w=265 h=132 file=3-1-01.bmp\n"
              "CEditObject w=4000 h=2050 file=3-1-01.bin item\n"
              "CEditCR align=0 spacing=71 face=ＭＳ Ｐ明朝 h=-371\n");
    auto* object = static_cast<CEditObject*>(load.sheet->GetEditChild(1)->GetEditChild(2));
    auto* item = static_cast<CTestItem*>(object->GetItem());
    EXPECT_EQ(std::string(item->m_value), "figure");
    // The loaded item must point back to the node that holds it.
    EXPECT_EQ(item->m_pNode, object);

    const std::vector<CString>& files = load.storage.GetStorageContext().GetLoadedFiles();
    // There is one entry per link, not per file: the bitmap is listed twice, which puts the
    // object's file at index 2. The deletion below therefore meets the bitmap's path again after
    // the file is gone.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(std::string(files[2]), load.folder + "3-1-01.bin");
    load.storage.GetStorageContext().DeleteLoadedFiles();
    EXPECT_FALSE(storagetest::Exists(load.folder + "3-1-01.bmp"));
    EXPECT_FALSE(storagetest::Exists(load.folder + "3-1-01.bin"));
    EXPECT_TRUE(load.storage.GetStorageContext().GetLoadedFiles().empty());
}

TEST(LinkedFiles, MissingOrDamagedFiles) {
    struct Case {
        const char* name;
        std::function<void(CLoad&)> prepare;
        std::function<void(CPartWriter&)> write;
        // Compared as a prefix, so a row may stop before the details of the line break.
        const char* children;
        const char* message; // start of the one message, or empty for none
    };
    const Case cases[] = {
        // An empty picture that keeps its link, for the save to keep.
        {"a missing picture leaves an empty picture", nullptr,
         [](CPartWriter& w) { w.Picture(u"none.png").EndLine(); },
         "CEditGraphic px=0 py=0 w=0 h=0 file=none.png\nCEditCR", ""},
        {"which keeps its place at the size the file gives", nullptr,
         [](CPartWriter& w) { w.Picture(u"none.png", u"20mm", u"10mm").EndLine(); },
         "CEditGraphic px=0 py=0 w=2000 h=1000 file=none.png\nCEditCR", ""},
        {"a picture file that is no picture",
         [](CLoad& l) { storagetest::WriteBytes(l.folder + "bad.png", "not a picture"); },
         [](CPartWriter& w) { w.Picture(u"bad.png").EndLine(); },
         "CEditGraphic px=0 py=0 w=0 h=0 file=bad.png\nCEditCR", ""},
        {"a missing object leaves a line break", [](CLoad& l) { WithItems(l); },
         [](CPartWriter& w) { w.Object(u"none.bin", u"1mm", u"1mm").EndLine(); },
         "CEditCR align=0 spacing=71", "none.bin: No such file or directory"},
        {"a damaged object file",
         [](CLoad& l) {
             WithItems(l);
             // A single byte is not a whole item, so reading breaks off and no object stays in the
             // sheet.
             storagetest::WriteBytes(l.folder + "short.bin", "\x05");
         },
         [](CPartWriter& w) { w.Object(u"short.bin", u"1mm", u"1mm").EndLine(); },
         "CEditCR align=0 spacing=71", "unexpected end of archive"},
        {"objects without an item maker", [](CLoad& l) { WriteObjectFile(l.folder + "fig.bin", "figure"); },
         [](CPartWriter& w) { w.Object(u"fig.bin", u"1mm", u"1mm").EndLine(); }, "CEditCR align=0 spacing=71",
         "fig.bin: unknown class in archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLoad load;
        // Rows with nullptr hold an empty std::function, which would throw if called. The files
        // have to be in place before File follows the links.
        if (c.prepare) c.prepare(load);
        ASSERT_TRUE(load.File(storagetest::OneAnswerPart(c.write).Build()));
        const std::string children = storagetest::DumpChildren(load.sheet->GetEditChild(1));
        EXPECT_EQ(children.substr(0, strlen(c.children)), c.children);
        if (*c.message) {
            ASSERT_EQ(load.sink.m_messages.size(), 1u);
            // The expected text may stand anywhere in the message, so a row need not give what
            // comes before it.
            EXPECT_NE(load.sink.m_messages[0].find(c.message), std::string::npos) << load.sink.m_messages[0];
        } else {
            EXPECT_EQ(load.Messages(), "");
        }
        // Nothing that was not read as a linked file is recorded for deletion.
        EXPECT_TRUE(load.storage.GetStorageContext().GetLoadedFiles().empty());
        EXPECT_TRUE(load.sheet->m_LoadedFiles.empty());
    }
}

// A crafted file must not make the editor read, or later delete, files outside the print
// file's folder: only plain file names are taken.
TEST(LinkedFiles, OnlyPlainFileNamesAreRead) {
    const char16_t* const names[] = {
        u"../outside.bmp", u"sub/inner.bmp", u"sub\\inner.bmp", u"C:outside.bmp", u"..", u".", u""};
    for (const char16_t* name : names) {
        SCOPED_TRACE(sheetdump::Utf8(std::u16string(name)));
        CLoad load;
        WithItems(load);
        std::filesystem::create_directories(load.folder + "sub");
        // These files really exist, so following one of the picture names would show px=4 in the
        // dump and record a path for deletion.
        storagetest::WriteBmp(load.folder + "../outside.bmp", 4, 4);
        storagetest::WriteBmp(load.folder + "sub/inner.bmp", 4, 4);
        WriteObjectFile(load.folder + "../outside.bmp.bin", "x");
        const std::u16string object = std::u16string(name) + u".bin";
        ASSERT_TRUE(load.File(storagetest::OneAnswerPart([&](CPartWriter& w) {
                                  // An empty name stays empty for the object too, since adding the
                                  // suffix would turn it into a name of its own.
                                  w.Picture(name).Object(*name ? object : u"", u"1mm", u"1mm").EndLine();
                              }).Build()));
        // The expected text is exactly 60 characters long, so the two must change together. The
        // refused name is not kept in the picture, unlike the link to a plain name whose file is
        // missing.
        EXPECT_EQ(storagetest::DumpChildren(load.sheet->GetEditChild(1)).substr(0, 60),
                  "CEditGraphic px=0 py=0 w=0 h=0 file=\nCEditCR align=0 spacing");
        // One message for the picture and one for the object. Only the first is compared, because
        // the suffix can make a name plain: a single dot becomes ..bin, much like ..a in
        // PlainNameTest.
        ASSERT_EQ(load.sink.m_messages.size(), 2u);
        EXPECT_EQ(load.sink.m_messages[0],
                  "リンクファイルの名前が正しくないため、読み込みませんでした。\n\n" +
                      sheetdump::Utf8(std::u16string(name)));
        EXPECT_TRUE(load.storage.GetStorageContext().GetLoadedFiles().empty());
        EXPECT_TRUE(load.sheet->m_LoadedFiles.empty());
        // Both clean-ups run with nothing recorded, so the files outside the folder and in sub
        // must still be there afterwards.
        load.sheet->DeleteTempFiles();
        load.storage.GetStorageContext().DeleteLoadedFiles();
        EXPECT_TRUE(storagetest::Exists(load.folder + "../outside.bmp"));
        EXPECT_TRUE(storagetest::Exists(load.folder + "sub/inner.bmp"));
    }
}

TEST(LinkedFiles, PlainNameTest) {
    // Dots are refused only when they are the whole name, so ..a and a.. pass. A slash, a
    // backslash or a drive colon refuses the name wherever it stands in these cases.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"a.png", true}, {u"1-2-03.jpg", true}, {u"名前.bmp", true}, {u"表.bmp", true}, {u"..a", true},
        {u"a..", true},   {u"", false},          {u".", false},       {u"..", false},    {u"a/b", false},
        {u"a\\b", false}, {u"/abs", false},      {u"C:a", false},     {u"../a", false},  {u"a/../b", false},
    };
    // (In cp932 the second byte of 表 is a backslash.)
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainLinkedFileName(CString(c.first)), c.second)
            << sheetdump::Utf8(std::u16string(c.first));
    // A null name is answered with false, like an empty one.
    EXPECT_FALSE(IsPlainLinkedFileName(nullptr));
}
