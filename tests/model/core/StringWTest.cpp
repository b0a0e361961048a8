/*
 * Checks CStringW, a string of UTF-16 units, against literal results: building and editing,
 * conversion to and from the ANSI code page, searching, character classes, archive form and
 * printf-style formatting. Stored and Load run Serialize over a CMemFile, so the tests can compare
 * raw bytes and count the bytes consumed, while Fmt wraps FormatV so that a format case fits in
 * one expression. The tests share no objects, and the one that switches the process locale puts it
 * back.
 */
#include "model/core/StringW.h"

#include "platform/afx/MemFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

typedef std::vector<BYTE> Bytes;

// The length is taken after Close, because Close flushes the archive's buffer into the file. The
// cast is needed as Serialize also loads and so cannot be const.
Bytes Stored(const CStringW& s) {
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    const_cast<CStringW&>(s).Serialize(ar);
    ar.Close();
    Bytes b((size_t)f.GetLength());
    // The writes leave the position at the end, where Read would return nothing.
    f.SeekToBegin();
    f.Read(b.data(), (UINT)b.size());
    return b;
}

// Loads bytes into s; returns how many bytes the archive consumed.
size_t Load(Bytes b, CStringW& s) {
    // The file works directly on b's buffer, so b, a copy owned by this call, has to outlive it.
    CMemFile f(b.data(), (UINT)b.size());
    CArchive ar(&f, CArchive::load);
    s.Serialize(ar);
    // Close moves the file back over bytes that were buffered but not consumed; without it the
    // position would show how far the buffer had read ahead.
    ar.Close();
    return (size_t)f.GetPosition();
}

std::u16string Fmt(const char16_t* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // The old text shows up in the result if FormatV appends or leaves its target alone.
    CStringW out(u"old");
    FormatV(out, fmt, args);
    va_end(args);
    return out.str();
}

} // namespace

TEST(StringW, ConstructionAndAssignment) {
    EXPECT_EQ(CStringW().GetLength(), 0);
    EXPECT_NE(CStringW().GetString(), nullptr);
    EXPECT_EQ(CStringW().GetString()[0], 0);
    // A zero unit passed as a character is content, so the length is 1.
    EXPECT_EQ(CStringW(u'\0').GetLength(), 1);
    EXPECT_EQ(CStringW(u"abc").GetLength(), 3);
    EXPECT_EQ(CStringW("").GetLength(), 0);

    CStringW a(u"abc");
    CStringW b(a);
    b += u'd';
    // Appending to the copy must not reach back into the string it was copied from.
    EXPECT_EQ(a, u"abc");
    EXPECT_EQ(b, u"abcd");
    b = "";
    EXPECT_TRUE(b.IsEmpty());
    b = u'x';
    EXPECT_EQ(b, u"x");
    b += CStringW(u"yz");
    b += u"!";
    EXPECT_EQ(b, u"xyz!");
    // Index 4 equals the length of xyz! and reads the terminator.
    EXPECT_EQ(b.GetAt(4), 0);
    EXPECT_EQ(b.GetAt(1), u'y');
    b.Empty();
    EXPECT_EQ(b.GetLength(), 0);
    // The first differing unit decides, not the length: ab sorts before the shorter b.
    EXPECT_LT(CStringW(u"ab").Compare(u"b"), 0);
    EXPECT_GT(CStringW(u"b").Compare(CStringW(u"ab")), 0);
    EXPECT_TRUE(u"ab" == CStringW(u"ab"));
    EXPECT_TRUE(CStringW(u"ab") != u"a");
}

// The literal is split before A because a hex escape swallows the hex digits that follow, making
// \xA0A one oversized character. Its nine bytes become five characters.
TEST(StringW, Cp932RoundTripsOfTheMicrosoftTable) {
    // ～ ∥ － are 0x8160 0x8161 0x817C in cp932, unlike strict Shift_JIS.
    const char ansi[] = "\x81\x60\x81\x61\x81\x7C\x82\xA0"
                        "A";
    CStringW w(ansi);
    EXPECT_EQ(w, u"～∥－あA");
    EXPECT_STREQ(w.GetAnsi(), ansi);
    CStringW x;
    x = ansi;
    EXPECT_EQ(x, w);
    EXPECT_STREQ(CStringW().GetAnsi(), "");

    // Both copies are new[] blocks that the caller has to release with delete[].
    char* copy = w.AllocAnsiCopy();
    EXPECT_STREQ(copy, ansi);
    delete[] copy;
    WCHAR* wide = w.AllocWideCopy();
    EXPECT_EQ(std::u16string(wide), w.str());
    delete[] wide;
    // For an empty string there is no block at all, whereas GetAnsi above still returns an empty
    // text.
    EXPECT_EQ(CStringW().AllocAnsiCopy(), nullptr);
    EXPECT_EQ(CStringW().AllocWideCopy(), nullptr);
}

TEST(StringW, SearchingEdges) {
    CStringW abc(u"abcb");
    EXPECT_EQ(abc.Find(u'b'), 1);
    EXPECT_EQ(abc.Find(u'b', 2), 3);
    // A start outside the string is not clamped: with -1 pulled up to 0, the a at index 0 would be
    // found.
    EXPECT_EQ(abc.Find(u'a', -1), -1);
    EXPECT_EQ(abc.Find(u'a', 4), -1);
    EXPECT_EQ(abc.Find(u""), 0);
    EXPECT_EQ(abc.Find(u"cb"), 2);
    EXPECT_EQ(CStringW(u"a").Find(u"abc"), -1);
    // No character belongs to an empty set, so index 0 already lies outside it, and FindOneOf has
    // nothing to match.
    EXPECT_EQ(CStringW(u"ab").FindOneNotOf(u""), 0);
    EXPECT_EQ(CStringW(u"ab").FindOneOf(u""), -1);
    EXPECT_EQ(abc.FindOneOf(u"xc"), 2);
    EXPECT_EQ(abc.FindOneNotOf(u"ab"), 2);
    EXPECT_EQ(CStringW(u"aa").FindOneNotOf(u"a"), -1);
    EXPECT_EQ(CStringW().FindOneNotOf(u"a"), -1);
}

TEST(StringW, SubstringsAndEdits) {
    CStringW four(u"abcd");
    EXPECT_EQ(four.Mid(5, 3), u"");
    // A negative start becomes 0 and the count stays whole, giving ab.
    EXPECT_EQ(four.Mid(-2, 2), four.Left(2));
    EXPECT_EQ(CStringW(u"abc").Mid(1, 100), u"bc");
    EXPECT_EQ(four.Left(-1), u"");
    EXPECT_EQ(four.Left(9), u"abcd");
    EXPECT_EQ(four.Right(2), u"cd");
    EXPECT_EQ(four.Right(9), u"abcd");

    CStringW s(u"abc");
    // Delete returns the new length. An index past the end is pulled back to the last character,
    // so c goes and 2 remain.
    EXPECT_EQ(s.Delete(10, 1), 2);
    EXPECT_EQ(s, u"ab");
    EXPECT_EQ(s.Delete(0, 0), 2);
    CStringW empty;
    EXPECT_EQ(empty.Delete(0, 1), 0);
    CStringW t(u"abcdef");
    // Here -3 acts as 0 with the count kept: a and b go, four characters stay.
    EXPECT_EQ(t.Delete(-3, 2), 4);
    EXPECT_EQ(t, u"cdef");

    CStringW spaces(u"   ");
    spaces.TrimLeft();
    EXPECT_EQ(spaces, u"");
    CStringW sas(u" a ");
    sas.TrimRight();
    EXPECT_EQ(sas, u" a");
    CStringW tabs(u"\t\n x");
    tabs.TrimLeft();
    EXPECT_EQ(tabs, u"x");

    // Lower-casing covers full-width letters as well as ASCII.
    CStringW mixed(u"AbＣ");
    mixed.MakeLower();
    EXPECT_EQ(mixed, u"abｃ");
}

TEST(StringW, CharacterClasses) {
    CStringW empty;
    // With no character to break a rule, the empty string belongs to all five classes; code that
    // needs content must also test the length.
    EXPECT_TRUE(empty.IsDigits() && empty.IsBlank() && empty.IsOperatorText() && empty.IsNoLineStartText() &&
                empty.IsLetterText());
    EXPECT_TRUE(CStringW(u"  ").IsBlank());
    // A tab makes text non-blank, although TrimLeft strips it.
    EXPECT_FALSE(CStringW(u" \t").IsBlank());
    EXPECT_TRUE(CStringW(u"0123456789").IsDigits());
    EXPECT_FALSE(CStringW(u"１").IsDigits());
    EXPECT_TRUE(CStringW(u"+-/(){}[],<>±＋－×÷（）｛｝［］〔〕〈〉＜＞≦≧＝≠≒，←→↑↓｜￣∫Σ").IsOperatorText());
    EXPECT_TRUE(CStringW(u"\u2322").IsOperatorText());
    // U+2322 passes as the whole text but fails with + behind it, though + is accepted in the list
    // above.
    EXPECT_FALSE(CStringW(u"\u2322+").IsOperatorText());
    EXPECT_FALSE(CStringW(u"+a").IsOperatorText());
    EXPECT_TRUE(CStringW(u"、。，々〉》」』】〕゛゜ゝゞ・ヽヾ！％）°’”‰′″℃!%),.:;]}").IsNoLineStartText());
    EXPECT_FALSE(CStringW(u"。あ").IsNoLineStartText());
    EXPECT_TRUE(CStringW(u"x").IsLetterText());
    EXPECT_FALSE(CStringW(u"xy").IsLetterText());
    EXPECT_TRUE(CStringW(u"'\"'").IsLetterText());
    EXPECT_FALSE(CStringW(u"1").IsLetterText());
}

TEST(StringW, StoredForm) {
    // A little-endian 32-bit byte count comes first and includes the two-byte terminator: (2 + 1)
    // * 2 = 6 for ab.
    EXPECT_EQ(Stored(CStringW(u"ab")), (Bytes{6, 0, 0, 0, 0x61, 0, 0x62, 0, 0, 0}));
    EXPECT_EQ(Stored(CStringW()), (Bytes{2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Stored(CStringW(u"あ")), (Bytes{4, 0, 0, 0, 0x42, 0x30, 0, 0}));

    // Loading consumes the four count bytes plus as many bytes as the count says, wherever the
    // text ends. The last case takes 4 + 8 = 12 of its 13 bytes.
    struct {
        Bytes bytes;
        std::u16string text;
        size_t consumed;
    } cases[] = {
        {{6, 0, 0, 0, 0x61, 0, 0x62, 0, 0, 0}, u"ab", 10},
        {{2, 0, 0, 0, 0, 0}, u"", 6},
        {{4, 0, 0, 0, 0x61, 0, 0x62, 0}, u"ab", 8},                   // no terminator
        {{5, 0, 0, 0, 0x61, 0, 0x62, 0, 0x63}, u"ab", 9},             // odd last byte
        {{8, 0, 0, 0, 0x61, 0, 0, 0, 0x62, 0, 0, 0, 0x7A}, u"a", 12}, // units after the 0
    };
    for (auto& c : cases) {
        CStringW s(u"old");
        EXPECT_EQ(Load(c.bytes, s), c.consumed);
        EXPECT_EQ(s.str(), c.text);
    }
}

TEST(StringW, LoadingTrapsShortReads) {
    // No data, half a count, then counts of 6 and 0x7FFFFFFF with two bytes behind them. The old
    // text must survive, so the string may change only once the read has succeeded.
    Bytes cases[] = {{}, {6, 0}, {6, 0, 0, 0, 0x61, 0}, {0xFF, 0xFF, 0xFF, 0x7F, 0x61, 0}};
    for (auto& b : cases) {
        CStringW s(u"old");
        EXPECT_NO_THROW(Load(b, s));
        EXPECT_EQ(s, u"old");
    }
    // After a trapped failure the caller's archive goes on from where it stopped.
    Bytes b = {6, 0, 0, 0, 0x61, 0};
    CMemFile f(b.data(), (UINT)b.size());
    CArchive ar(&f, CArchive::load);
    CStringW s;
    s.Serialize(ar);
    BYTE x;
    // MFC throws a pointer to an object that the catcher must Delete. The inner catch does that
    // and throws an int for the macro to match.
    EXPECT_THROW(
        try { ar >> x; } catch (CException* e) {
            e->Delete();
            throw 1;
        },
        int);
}

// As in Microsoft's wide printf, %s and %c take wide arguments, while %S, %hs and %C take narrow
// ones.
TEST(StringW, FormatWidePrintf) {
    // With h only the low 16 bits count: 70000 - 65536 = 4464. The value 2.25 is an exact tie at
    // one decimal and goes to the even digit, 2.2.
    struct {
        std::u16string got;
        std::u16string want;
    } cases[] = {
        {Fmt(u"%d|%5d|%-4d|%05d|%+d", 42, 42, 42, 42, 42), u"42|   42|42  |00042|+42"},
        {Fmt(u"%x %X %#x %o %u", 255, 255, 255, 8, 4000000000u), u"ff FF 0xff 10 4000000000"},
        {Fmt(u"%ld %lu %lld %I64d", (LONG)-5, (DWORD)7, -9000000000LL, 9000000000LL),
         u"-5 7 -9000000000 9000000000"},
        {Fmt(u"%hd %hu", 70000, 70000), u"4464 4464"},
        {Fmt(u"%.2f %8.3f %e %g %g", 3.14159, 2.5, 12345.0, 0.0001, 100000.0),
         u"3.14    2.500 1.234500e+04 0.0001 100000"},
        {Fmt(u"[%s] [%5s] [%-5s] [%.2s]", u"あい", u"ab", u"ab", u"abc"), u"[あい] [   ab] [ab   ] [ab]"},
        {Fmt(u"%c%c%3c", u'あ', u'b', u'c'), u"あb  c"},
        {Fmt(u"%S|%hs|%C", "\x82\xA0", "x", 'y'), u"あ|x|y"},
        {Fmt(u"%*d|%.*f|%%", 4, 7, 1, 2.25), u"   7|2.2|%"},
        {Fmt(u"%s", (const char16_t*)nullptr), u"(null)"},
        {Fmt(u"%q end"), u"%q end"},
        {Fmt(u"tail %"), u"tail %"},
    };
    // An unknown conversion or a lone percent sign at the end comes out unchanged.
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(StringW, FormatNeverOverrunsAndIgnoresTheLocale) {
    // The length here comes from the arguments and the field width, not from the format text: 3000
    // + 2 brackets, then 2000 for a single digit.
    std::u16string longText(3000, u'x');
    CStringW out;
    Format(out, u"<%s>", longText.c_str());
    EXPECT_EQ(out.GetLength(), 3002);
    Format(out, u"%2000d", 1);
    EXPECT_EQ(out.GetLength(), 2000);

    const char* old = setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the returned name, so it is copied first.
    std::string saved = old ? old : "C";
    // German writes a decimal comma, which must not appear. Where that locale is not installed the
    // call returns null and the check is skipped.
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        Format(out, u"%.1f", 1.5);
        EXPECT_EQ(out, u"1.5");
    }
    setlocale(LC_NUMERIC, saved.c_str());
}
