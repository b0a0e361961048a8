/*
 * Checks the formatting records: their defaults, their byte images, copying and their archive
 * blocks. Records go through ToBytes and FromBytes or through an archive in memory, and the tests
 * compare single bytes, because the layout must stay fixed for stored data to be readable. The
 * face name gets the most care: it fills a 32-byte field, must end in a NUL with zeros after it,
 * and must not end in half of a two-byte character.
 */
#include "model/core/FormatAttr.h"

#include "platform/afx/Archive.h"
#include "platform/afx/Exception.h"
#include "platform/afx/MemFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
std::vector<BYTE> Stored(void (*write)(CArchive&)) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        // Closing flushes the archive's buffer; before that the file length could be too short.
        ar.Close();
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    file.Seek(0, CFile::begin);
    if (!bytes.empty()) file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

int IntAt(const BYTE* p) {
    // Reads little-endian. The top byte is shifted as unsigned, since shifting it as int could run
    // into the sign bit.
    return (int)(p[0] | (p[1] << 8) | (p[2] << 16) | ((unsigned)p[3] << 24));
}

// True when every byte of the face field after its NUL is zero.
bool ZeroAfterNul(const char* face) {
    // The search is bounded because a field without a NUL would otherwise be read past its end.
    const size_t n = strnlen(face, ATTR_FACE_SIZE);
    if (n >= ATTR_FACE_SIZE) return false;
    for (size_t i = n; i < ATTR_FACE_SIZE; ++i)
        if (face[i] != 0) return false;
    return true;
}

const char kTimes[] = "Times New Roman";

} // namespace

TEST(FormatAttr, Defaults) {
    CFontAttr font;
    EXPECT_STREQ(font.m_face, "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9"); // ＭＳ Ｐ明朝
    EXPECT_TRUE(ZeroAfterNul(font.m_face));
    EXPECT_EQ(font.m_size, 371);
    EXPECT_EQ(font.m_stretch, 0);
    EXPECT_EQ(font.m_italic, 0);
    EXPECT_EQ(font.m_weight, 400);

    EXPECT_EQ(CColorAttr().m_color, 0u);

    CShadingBorderAttr sb;
    BYTE image[CShadingBorderAttr::STORED_SIZE];
    sb.ToBytes(image);
    // The image is read as eight ints in stored order, so this also pins the position of each
    // default.
    const int expected[8] = {0xFFFFFF, 0, 0, 1, 0, 1, 0, 1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(IntAt(image + 4 * i), expected[i]) << i;

    CMarginAttr margin;
    // The OR of the fields is 0 only when each of them is 0.
    EXPECT_EQ(margin.m_left | margin.m_top | margin.m_right | margin.m_bottom, 0);
    CLineSpacingAttr spacing;
    EXPECT_EQ(spacing.m_spacing, 71);
    EXPECT_EQ(spacing.m_first | spacing.m_third | spacing.m_align, 0);
    CPageSizeAttr page;
    // A4 in hundredths of a millimetre: 297 by 210 mm.
    EXPECT_EQ(page.m_height, 29700);
    EXPECT_EQ(page.m_width, 21000);
    EXPECT_EQ(page.m_columns, 1);
    EXPECT_EQ(page.m_columnGap, 500);
    CScriptAttr script;
    EXPECT_EQ(script.m_first, 1);
    EXPECT_EQ(script.m_position, 0);

    CBangoAttr bango;
    EXPECT_EQ(bango.m_fixedNumber, -1);
    EXPECT_EQ(bango.m_type, 0);
    EXPECT_EQ(bango.m_size, 176);
    EXPECT_STREQ(bango.m_face, font.m_face);
    EXPECT_EQ(bango.m_text.GetLength(), 0);

    CHaitenAttr haiten;
    EXPECT_EQ(haiten.m_type, 1);
    EXPECT_EQ(haiten.m_visibility, 0);
    EXPECT_TRUE(haiten.m_fence == u"（");

    CWriteContext context;
    // One counter is made nonzero first, so that Reset has something to clear.
    context.m_counter[11] = 5;
    context.Reset();
    for (int c : context.m_counter) EXPECT_EQ(c, 0);
}

TEST(FormatAttr, FontLayoutFieldByField) {
    CFontAttr font;
    font.SetFace(kTimes);
    // Four different bytes make a wrong byte order visible.
    font.m_size = 0x01020304;
    font.m_stretch = 2;
    font.m_italic = 1;
    font.m_weight = 700;
    BYTE image[CFontAttr::STORED_SIZE];
    // The filler shows that ToBytes writes the padding after the face too, instead of leaving old
    // memory in it.
    std::memset(image, 0xCC, sizeof image);
    font.ToBytes(image);
    // sizeof kTimes counts the NUL, so 16 bytes are compared here and bytes 16 to 31 must be zero.
    EXPECT_EQ(std::memcmp(image, kTimes, sizeof kTimes), 0);
    for (size_t i = sizeof kTimes; i < ATTR_FACE_SIZE; ++i) EXPECT_EQ(image[i], 0) << i;
    const BYTE size[4] = {0x04, 0x03, 0x02, 0x01};
    // The four ints follow the face field at offsets 32, 36, 40 and 44.
    EXPECT_EQ(std::memcmp(image + 32, size, 4), 0);
    EXPECT_EQ(IntAt(image + 36), 2);
    EXPECT_EQ(IntAt(image + 40), 1);
    EXPECT_EQ(IntAt(image + 44), 700);

    CFontAttr back;
    back.FromBytes(image);
    EXPECT_STREQ(back.m_face, kTimes);
    EXPECT_EQ(back.m_size, 0x01020304);
    EXPECT_EQ(back.m_weight, 700);
}

TEST(FormatAttr, CopyLeavesNothingOfThePreviousFace) {
    CFontAttr from, to;
    from.SetFace(kTimes);
    from.m_size = 500;
    from.m_weight = 700;
    to.Copy(from);
    // The full field is compared, not just the string, because its padding is stored as well.
    EXPECT_EQ(std::memcmp(to.m_face, from.m_face, ATTR_FACE_SIZE), 0);
    EXPECT_TRUE(ZeroAfterNul(to.m_face));
    EXPECT_EQ(to.m_size, 500);
    EXPECT_EQ(to.m_weight, 700);
    // Copying a record onto itself must keep the face; clearing the target before reading the
    // source would lose it.
    to.Copy(to);
    EXPECT_STREQ(to.m_face, kTimes);

    CBangoAttr b1, b2;
    b1.m_type = BANGO_STRING;
    b1.m_text = u"ア";
    b1.SetFace(kTimes);
    b2.Copy(b1);
    EXPECT_EQ(b2.m_type, BANGO_STRING);
    EXPECT_TRUE(b2.m_text == u"ア");
    EXPECT_EQ(std::memcmp(b2.m_face, b1.m_face, ATTR_FACE_SIZE), 0);

    CHaitenAttr h1, h2;
    h1.m_p3 = 7;
    h1.m_fence = u"[";
    h2.Copy(h1);
    EXPECT_EQ(h2.m_p3, 7);
    EXPECT_TRUE(h2.m_fence == u"[");
}

TEST(FormatAttr, LongFacesAreCutOnACharacterBoundary) {
    // At most 31 bytes fit before the NUL. Two letters and fifteen two-byte characters make 32
    // bytes, so the last character goes as a whole and 30 remain; with one letter the total is 31
    // and everything stays. The boundary has to be found by walking from the start, since the last
    // byte alone does not tell a lead byte from a trail byte.
    struct Case {
        std::string name;
        size_t kept;
    } cases[] = {
        {std::string(40, 'a'), 31},
        {std::string(30, 'a') + "\x82\xa0", 30}, // あ would need bytes 30 and 31
        {std::string(2, 'a') +
             [] {
                 std::string s;
                 for (int i = 0; i < 15; ++i) s += "\x82\xa0";
                 return s;
             }(),
         30},
        {std::string(1, 'a') +
             [] {
                 std::string s;
                 for (int i = 0; i < 15; ++i) s += "\x82\xa0";
                 return s;
             }(),
         31},
        // A trail byte in the lead-byte range must not be taken for a lead byte.
        {std::string(29, 'a') + "\x88\x9f", 31},
    };
    for (const Case& c : cases) {
        CFontAttr font;
        font.SetFace(c.name.c_str());
        EXPECT_EQ(std::strlen(font.m_face), c.kept) << c.name.size();
        EXPECT_EQ(std::memcmp(font.m_face, c.name.data(), c.kept), 0);
        EXPECT_TRUE(ZeroAfterNul(font.m_face));
    }

    // A stored face without a NUL, or with garbage after it, is made well-formed on loading.
    BYTE image[CFontAttr::STORED_SIZE] = {};
    // All 32 bytes are filled, so loading has to put the NUL at byte 31 itself; the lone lead byte
    // at 30 is then dropped, leaving 30.
    std::memset(image, 'b', ATTR_FACE_SIZE);
    image[30] = 0x82; // lead byte that would stand alone once the field is terminated
    CFontAttr font;
    font.FromBytes(image);
    EXPECT_EQ(std::strlen(font.m_face), 30u);
    std::memcpy(image, "Abc\0junk", 8);
    font.FromBytes(image);
    EXPECT_STREQ(font.m_face, "Abc");
    EXPECT_TRUE(ZeroAfterNul(font.m_face));
}

TEST(FormatAttr, BlocksInTheArchive) {
    const std::vector<BYTE> bytes = Stored([](CArchive& ar) {
        CColorAttr color;
        color.m_color = 0x00112233;
        StoreAttrBlock(ar, color);
        CScriptAttr script;
        script.m_position = ATTR_SCRIPT_SUPER;
        StoreAttrBlock(ar, script, 1); // the node archive's one-byte script block
        StoreAttrFace(ar, kTimes);
    });
    // Each block is a four-byte length followed by its data. The script block holds one byte, the
    // low byte of m_first, so the position set above is not stored. The face follows as 32 raw
    // bytes without a length.
    const BYTE expected[] = {4, 0, 0, 0, 0x33, 0x22, 0x11, 0x00, 1, 0, 0, 0, 1};
    ASSERT_EQ(bytes.size(), sizeof expected + ATTR_FACE_SIZE);
    EXPECT_EQ(std::memcmp(bytes.data(), expected, sizeof expected), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + sizeof expected, kTimes, sizeof kTimes), 0);

    // Reading back: the one-byte block sets only the first byte of the script record.
    std::vector<BYTE> copy = bytes;
    CMemFile file(copy.data(), (UINT)copy.size());
    CArchive ar(&file, CArchive::load);
    CColorAttr color;
    LoadAttrBlock(ar, color);
    EXPECT_EQ(color.m_color, 0x00112233u);
    CScriptAttr script;
    // The low byte is 0 and the next one is not, so 0x7701 afterwards shows that exactly one byte
    // was replaced.
    script.m_first = 0x7700;
    script.m_position = 2;
    LoadAttrBlock(ar, script);
    EXPECT_EQ(script.m_first, 0x7701);
    EXPECT_EQ(script.m_position, 2);
    char face[ATTR_FACE_SIZE];
    LoadAttrFace(ar, face);
    EXPECT_STREQ(face, kTimes);
}

TEST(FormatAttr, LongerBlocksAreSkippedAndShortStreamsThrow) {
    // A 16-byte block for the 8-byte pair: 8 bytes taken, 8 skipped, the next int read after it.
    BYTE stream[] = {16, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9, 42, 0, 0, 0};
    {
        CMemFile file(stream, sizeof stream);
        CArchive ar(&file, CArchive::load);
        CPairAttr pair;
        LoadAttrBlock(ar, pair);
        EXPECT_EQ(pair.m_first, 5);
        EXPECT_EQ(pair.m_second, 6);
        int next = 0;
        ar >> next;
        // Reading 42 proves that the extra 8 bytes were consumed; otherwise the next int would
        // come from the nines.
        EXPECT_EQ(next, 42);
    }
    struct Case {
        int cut; // bytes of the stream left
    } cases[] = {{2}, {4}, {10}, {15}};
    for (const Case& c : cases) {
        CMemFile file(stream, (UINT)c.cut);
        CArchive ar(&file, CArchive::load);
        CPairAttr pair;
        pair.m_first = 77;
        bool threw = false;
        try {
            LoadAttrBlock(ar, pair);
        } catch (CArchiveException* e) {
            threw = e->m_cause == CArchiveException::endOfFile;
            // Archive exceptions are thrown as pointers, and the catcher releases them with
            // Delete.
            e->Delete();
        }
        EXPECT_TRUE(threw) << c.cut;
        EXPECT_EQ(pair.m_first, 77) << c.cut; // untouched
    }
    // The length reads as -1, which must be refused and not taken as a huge unsigned size.
    BYTE negative[] = {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4};
    CMemFile file(negative, sizeof negative);
    CArchive ar(&file, CArchive::load);
    CColorAttr color;
    bool threw = false;
    try {
        LoadAttrBlock(ar, color);
    } catch (CArchiveException* e) {
        threw = true;
        e->Delete();
    }
    EXPECT_TRUE(threw);
}
