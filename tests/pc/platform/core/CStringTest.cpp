/*
 * Checks CString, which holds text as UTF-8 bytes, and TextCodec, which turns such text into GBK
 * and back and reads UTF-16. Lengths in CString count bytes, so each of the Chinese characters
 * used here takes three. Strict conversion to GBK returns no value for text it cannot convert,
 * while the lossy one puts a question mark in its place.
 */
#include "CString.h"
#include "TextCodec.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// "中文" in GBK: D6 D0, CE C4.
const std::string kZhongwenGbk = "\xD6\xD0\xCE\xC4";
const char* const kZhongwenUtf8 = "中文";

TEST(CString, ConstructionAndBasics)
{
    EXPECT_TRUE(CString().IsEmpty());
    EXPECT_EQ(CString(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(CString("abcdef", 3), "abc");
    EXPECT_EQ(CString('x', 3), "xxx");
    EXPECT_EQ(CString(std::string("std")), "std");
    CString s("Hello");
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_EQ(s.GetAt(1), 'e');
    EXPECT_EQ(s[4], 'o');
    // An unsigned index has to compile too: with the conversion to const char* also present, it
    // could otherwise be ambiguous between the class's own operator and the built-in one.
    EXPECT_EQ(s[std::size_t{0}], 'H');
    EXPECT_STREQ(static_cast<const char*>(s), "Hello");
    EXPECT_EQ(CString(kZhongwenUtf8).GetLength(), 6); // UTF-8 bytes
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, ConcatenationAndComparison)
{
    CString a("ab");
    a += "cd";
    a += 'e';
    a += CString("f");
    EXPECT_EQ(a, "abcdef");
    EXPECT_EQ("x" + CString("y") + 'z', "xyz");
    EXPECT_EQ('<' + CString("a") + ">", "<a>");
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE(CString("a") != "b");
    EXPECT_TRUE("abc" == CString("abc"));
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_EQ(CString("abc").Compare("abc"), 0);
    EXPECT_GT(CString("b").Compare("abc"), 0);
    EXPECT_EQ(CString("HeLLo").CompareNoCase("hello"), 0);
    // Case is folded before ordering: by raw bytes 'a' (0x61) would come after 'B' (0x42).
    EXPECT_LT(CString("apple").CompareNoCase("BANANA"), 0);
    EXPECT_GT(CString("abc").CompareNoCase("AB"), 0);
}

TEST(CString, Extraction)
{
    const CString s("0123456789");
    EXPECT_EQ(s.Mid(3), "3456789");
    EXPECT_EQ(s.Mid(3, 2), "34");
    EXPECT_EQ(s.Mid(8, 10), "89");
    EXPECT_EQ(s.Mid(20), "");
    // A negative start is moved to 0 and the count stays whole, giving "012" rather than one
    // character.
    EXPECT_EQ(s.Mid(-2, 3), "012");
    EXPECT_EQ(s.Left(3), "012");
    EXPECT_EQ(s.Left(30), "0123456789");
    EXPECT_EQ(s.Right(2), "89");
    EXPECT_EQ(s.Right(-1), "");
}

TEST(CString, Searching)
{
    const CString s("a.b.c");
    EXPECT_EQ(s.Find('.'), 1);
    EXPECT_EQ(s.Find('.', 2), 3);
    EXPECT_EQ(s.Find('x'), -1);
    EXPECT_EQ(s.Find("b.c"), 2);
    EXPECT_EQ(s.Find("b", 3), -1);
    EXPECT_EQ(s.Find('a', 99), -1);
    EXPECT_EQ(s.ReverseFind('.'), 3);
    EXPECT_EQ(s.ReverseFind('z'), -1);
    // The earliest position in the text wins, not the first character of the set: 'b' at 2 comes
    // before 'c' at 4.
    EXPECT_EQ(s.FindOneOf("cb"), 2);
}

TEST(CString, Editing)
{
    CString s("a-b-c");
    EXPECT_EQ(s.Replace('-', '+'), 2);
    EXPECT_EQ(s, "a+b+c");
    EXPECT_EQ(s.Replace("+", "--"), 2);
    EXPECT_EQ(s, "a--b--c");
    EXPECT_EQ(s.Replace("-", "-"), 4); // a replacement holding the pattern does not loop
    EXPECT_EQ(s.Remove('-'), 4);
    EXPECT_EQ(s, "abc");
    s.Insert(1, "XY");
    EXPECT_EQ(s, "aXYbc");
    s.Delete(1, 2);
    EXPECT_EQ(s, "abc");
    s.MakeUpper();
    EXPECT_EQ(s, "ABC");
    CString zh(kZhongwenUtf8);
    zh.MakeUpper().MakeLower(); // non-ASCII bytes stay as they are
    EXPECT_EQ(zh, kZhongwenUtf8);
    EXPECT_EQ(CString("  x y \t\n").Trim(), "x y");
    EXPECT_EQ(CString("  x ").TrimLeft(), "x ");
    EXPECT_EQ(CString("  x ").TrimRight(), "  x");
    EXPECT_EQ(CString("   ").Trim(), "");
    EXPECT_EQ(CString("00120").TrimLeft('0'), "120");
    EXPECT_EQ(CString("xxaxx").Trim("x"), "a");
}

TEST(CString, Format)
{
    CString s;
    s.Format("%d dB %.1f %s %02X", -12, 3.25, "Hz", 10);
    // 3.25 is exact in binary, so the tie goes to the even digit and prints 3.2, not 3.3.
    EXPECT_EQ(s, "-12 dB 3.2 Hz 0A");
    s.AppendFormat("|%5s|", "ab");
    EXPECT_EQ(s, "-12 dB 3.2 Hz 0A|   ab|");
    const std::string longText(1000, 'q');
    s.Format("%s", longText.c_str());
    EXPECT_EQ(s.GetLength(), 1000);
    EXPECT_EQ(FormatString("%u", 7u), "7");
}

TEST(CString, Buffer)
{
    CString s("abc");
    char* p = s.GetBuffer(10);
    std::strcpy(p, "hello");
    // Without a length, ReleaseBuffer ends the text at the first zero, so writing 0 to p[2] later
    // cuts "hello" to "he".
    s.ReleaseBuffer();
    EXPECT_EQ(s, "hello");
    p = s.GetBuffer();
    p[2] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(s, "he");
    p = s.GetBufferSetLength(4);
    // No terminator is copied here, so ReleaseBuffer is given the length and keeps 3 of the 4
    // characters.
    std::memcpy(p, "wxyz", 4);
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, "wxy");
}

TEST(TextCodec, GbkRoundTrip)
{
    EXPECT_EQ(TextCodec::GbkToUtf8(kZhongwenGbk), kZhongwenUtf8);
    EXPECT_EQ(TextCodec::Utf8ToGbk(kZhongwenUtf8), kZhongwenGbk);
    EXPECT_EQ(CString::FromGbk(kZhongwenGbk + "AB"), "中文AB");
    EXPECT_EQ(CString("A中文").ToGbk(), "A" + kZhongwenGbk);
    EXPECT_EQ(CString("A中文").GetGbkLength(), 5);
    EXPECT_EQ(CString("Music 1").GetGbkLength(), 7);
}

// A lead byte without its second byte is dropped at the end of the text, while 0xFF, which starts
// no character, becomes U+FFFD. The literal is split before "B" because the hex escape would
// otherwise take B as another digit.
TEST(TextCodec, BrokenGbkKeepsWholeCharacters)
{
    // A fixed field cut in the middle of the second character keeps the first.
    EXPECT_EQ(TextCodec::GbkToUtf8(kZhongwenGbk.substr(0, 3)), "中");
    EXPECT_EQ(TextCodec::GbkToUtf8("\xD6"), "");
    // A byte that starts no GBK character is shown as a replacement mark, the rest survives.
    EXPECT_EQ(TextCodec::GbkToUtf8("A\xFF" "B"), "A\xEF\xBF\xBD" "B");
}

TEST(TextCodec, CharactersOutsideGbk)
{
    const char* emoji = "x\xF0\x9F\x98\x80y"; // U+1F600 has no GBK form
    EXPECT_FALSE(TextCodec::Utf8ToGbk(emoji).has_value());
    EXPECT_EQ(TextCodec::Utf8ToGbkLossy(emoji), "x?y");
    // The length is that of the lossy form "x?y", with the unmappable character counted as one
    // byte.
    EXPECT_EQ(TextCodec::GbkLength(emoji), 3u);
    EXPECT_FALSE(TextCodec::Utf8ToGbk("bad \xC3").has_value());
}

TEST(TextCodec, Utf16)
{
    EXPECT_EQ(TextCodec::Utf16ToUtf8(u"A\u4E2D"), "A中");
    EXPECT_EQ(TextCodec::Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    const char16_t lone[] = {0xD800, u'a', 0};
    EXPECT_EQ(TextCodec::Utf16ToUtf8(lone), "\xEF\xBF\xBD" "a");
}

} // namespace
