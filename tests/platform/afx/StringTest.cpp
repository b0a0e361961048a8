/*
 * Checks the string class in building, searching, slicing, editing, formatting and direct buffer
 * access. Indexes and lengths count bytes, while searches and case changes step over two-byte
 * cp932 characters as a whole. Many expectations hold only after the edits above them, since a
 * test keeps changing the same string.
 */
#include "platform/afx/Afx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(String, BuildCompareAndSlice) {
    CString s("Hello");
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_FALSE(s.IsEmpty());
    EXPECT_TRUE(CString().IsEmpty());
    EXPECT_STREQ((LPCTSTR)s, "Hello");
    s += ", ";
    s += CString("world");
    s += '!';
    EXPECT_EQ(s, "Hello, world!");
    EXPECT_EQ("a" + CString("b") + 'c', "abc");
    EXPECT_LT(CString("a").Compare("b"), 0);
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
    EXPECT_TRUE(CString("a") != "b");
    EXPECT_EQ(s.Find('o'), 4);
    EXPECT_EQ(s.Find('o', 5), 8);
    EXPECT_EQ(s.Find("world"), 7);
    EXPECT_EQ(s.Find("xyz"), -1);
    EXPECT_EQ(s.ReverseFind('o'), 8);
    EXPECT_EQ(s.Mid(7, 5), "world");
    EXPECT_EQ(s.Mid(7), "world!");
    EXPECT_EQ(s.Mid(50), "");
    EXPECT_EQ(s.Left(5), "Hello");
    EXPECT_EQ(s.Right(6), "world!");
    EXPECT_EQ(s.Right(99), s);
    EXPECT_EQ(CString('x', 3), "xxx");
    EXPECT_EQ(CString(u"～あ"), "\x81\x60\x82\xA0");
}

TEST(String, EditsLeaveTwoByteCharactersAlone) {
    // 0x835C is a katakana whose trail byte is a backslash; 0x8261 ends in 'a'.
    CString s("\x83\x5C"
              "a\\");
    // The bytes are 83 5C 61 5C. Index 1 is a trail byte and is skipped, so the real backslash is
    // found at 3.
    EXPECT_EQ(s.Find('\\'), 3);
    EXPECT_EQ(s.Replace('\\', '/'), 1);
    EXPECT_EQ(s, "\x83\x5C"
                 "a/");
    // The literal is split because the hex escape would otherwise take the following a and b as
    // further digits.
    CString u("\x82\x61"
              "ab");
    u.MakeUpper();
    EXPECT_EQ(u, "\x82\x61"
                 "AB");
    u.MakeLower();
    EXPECT_EQ(u, "\x82\x61"
                 "ab");

    CString t("  x y \t\n");
    t.TrimLeft();
    t.TrimRight();
    EXPECT_EQ(t, "x y");
    CString r("a--b--c");
    EXPECT_EQ(r.Replace("--", "+"), 2);
    EXPECT_EQ(r, "a+b+c");
    EXPECT_EQ(r.Remove('+'), 2);
    // Insert and Delete return the new length: "abc" becomes "a-bc" with 4, then "bc" with 2.
    EXPECT_EQ(r.Insert(1, "-"), 4);
    EXPECT_EQ(r.Delete(0, 2), 2);
    EXPECT_EQ(r, "bc");
    CString xs("xxaxx");
    xs.TrimLeft('x');
    xs.TrimRight("x");
    EXPECT_EQ(xs, "a");
}

TEST(String, FormatNeverOverruns) {
    CString s;
    // The format %05.1f rounds to 3.1 and pads with zeros to width 5, giving 003.1.
    s.Format("%d-%05.1f-%s-%c-%x", 42, 3.14159, "txt", 'z', 255);
    EXPECT_EQ(s, "42-003.1-txt-z-ff");
    std::string big(5000, 'q');
    s.Format("[%s]", big.c_str());
    EXPECT_EQ(s.GetLength(), 5002);
    s.AppendFormat("%d", 7);
    EXPECT_EQ(s.Right(2), "]7");
}

TEST(String, GetBufferAndRelease) {
    CString s("ab");
    char* p = s.GetBuffer(10);
    std::strcpy(p, "hello");
    // Without an argument the length is taken from the terminating zero, which is why the zero
    // written at index 2 below shortens "hello" to "he".
    s.ReleaseBuffer();
    EXPECT_EQ(s, "hello");
    p = s.GetBuffer(0);
    p[2] = '\0';
    s.ReleaseBuffer();
    EXPECT_EQ(s, "he");
    p = s.GetBufferSetLength(3);
    p[2] = 'y';
    s.ReleaseBuffer(3);
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s[2], 'y');
}
