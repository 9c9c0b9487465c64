/*
 * Checks CMyString's storage, searching, comparison, editing and conversion rules, plus CMyStringW
 * and the UTF-8 to UTF-16 conversions through ToWide and FromWide. Death tests confirm that the
 * asserts on bad indexes and null arguments name the failed condition and the source file.
 */
#include "util/MyString.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Reads up to the first zero through GetText.
std::string Text(const CMyString& str)
{
    return str.GetText();
}

TEST(MyString, EmptyStringHasNoBuffer)
{
    // A null pointer and an empty text both leave the string with no buffer at all.
    for (const char* pSource : {static_cast<const char*>(nullptr), ""}) {
        const CMyString str(pSource);
        EXPECT_EQ(str.GetBuffer(), nullptr);
        EXPECT_TRUE(str.IsEmpty());
        EXPECT_EQ(str.GetLength(), 0u);
        EXPECT_EQ(str.ToInt(), 0);
    }
    CMyString str("abc");
    // Zeroing the first byte makes the string count as empty, and a copy of it allocates nothing.
    str.SetAt(0, '\0');
    EXPECT_TRUE(str.IsEmpty()) << "a zero first byte counts as empty";
    EXPECT_EQ(CMyString(str).GetBuffer(), nullptr);
}

TEST(MyString, CopiesAreDeepAndSelfAssignmentIsHarmless)
{
    CMyString original("station");
    CMyString copy(original);
    copy.SetAt(0, 'S');
    EXPECT_EQ(Text(original), "station");
    EXPECT_EQ(Text(copy), "Station");

    original = original;
    EXPECT_EQ(Text(original), "station");
    // The tail points into the string's own buffer, so it has to be copied before the old buffer
    // goes: "station" from index 3 is "tion", and appending its tail from index 2 adds "on".
    original = original.GetBuffer() + 3; // assigning a tail of itself
    EXPECT_EQ(Text(original), "tion");
    original += original.GetBuffer() + 2; // appending a tail of itself
    EXPECT_EQ(Text(original), "tionon");
}

TEST(MyString, Find)
{
    const CMyString str("abcabc");
    EXPECT_EQ(str.Find('c'), 2);
    EXPECT_EQ(str.Find("bc"), 1);
    EXPECT_EQ(str.Find("bc", 2), 4);
    EXPECT_EQ(str.Find('a', 1), 3);
    EXPECT_EQ(str.Find("x"), -1);
    // A start equal to the length, a negative start and an empty string all give -1, even when
    // searching for an empty text.
    EXPECT_EQ(str.Find('a', 6), -1) << "start at the length";
    EXPECT_EQ(str.Find("a", -1), -1) << "negative start";
    EXPECT_EQ(str.ReverseFind('b'), 4);
    EXPECT_EQ(CMyString("0123456789").Find("x", 10), -1);
    EXPECT_EQ(CMyString().Find("a"), -1);
    EXPECT_EQ(CMyString().Find(""), -1);
    EXPECT_EQ(CMyString().ReverseFind('a'), -1);
}

TEST(MyString, FindNoCase)
{
    EXPECT_EQ(CMyString("Radio PARADISE").FindNoCase("paradise"), 6);
    EXPECT_EQ(CMyString("Radio").FindNoCase("RADIO"), 0);
    EXPECT_EQ(CMyString("Radio").FindNoCase("tv"), -1);
    EXPECT_EQ(CMyString().FindNoCase("a"), -1);
    // A null search text stops the program, and the message names the check and the file.
    EXPECT_DEATH(CMyString("a").FindNoCase(nullptr), "pType != NULL.*MyString");
}

TEST(MyString, IndexOutOfRangeStopsTheProgram)
{
    CMyString str("ab");
    // The message carries the failed condition, the file name and a line marker.
    EXPECT_DEATH(str.GetAt(2), "uIndex < m_uCount.*MyString.*line");
    EXPECT_DEATH(str.SetAt(5, 'x'), "uIndex < m_uCount");
}

TEST(MyString, Compare)
{
    struct Case
    {
        const char* pLeft;
        const char* pRight;
        int nCompare;
        int nNoCaseSign;
    };
    // Compare returns exactly -1, 0 or 1 and orders by byte value, so uppercase sorts first and a
    // byte above 127 sorts after 'z'; CompareNoCase is checked only for its sign. == follows
    // Compare and EqualsNoCase follows CompareNoCase.
    const Case cases[] = {
        {"", "", 0, 0},         {"", "a", -1, -1},     {"a", "", 1, 1},
        {"abc", "abd", -1, -1}, {"b", "a", 1, 1},      {"ABC", "abc", -1, 0},
        {"\xe9", "z", 1, 1},    {"ab", "abc", -1, -1}, {"Station", "STATION", 1, 0},
    };
    for (const Case& c : cases) {
        const CMyString left(c.pLeft);
        const CMyString right(c.pRight);
        EXPECT_EQ(left.Compare(right), c.nCompare) << c.pLeft << " vs " << c.pRight;
        const int nNoCase = left.CompareNoCase(right);
        EXPECT_EQ((nNoCase > 0) - (nNoCase < 0), c.nNoCaseSign) << c.pLeft << " vs " << c.pRight;
        EXPECT_EQ(left == right, c.nCompare == 0);
        EXPECT_EQ(left.EqualsNoCase(right), c.nNoCaseSign == 0);
    }
    EXPECT_TRUE(CMyString() == "");
    EXPECT_TRUE(CMyString("x") == "x");
    // Comparing with a null pointer gives false, not a crash.
    EXPECT_FALSE(CMyString("x") == nullptr);
}

TEST(MyString, Building)
{
    CMyString str;
    str += "a";
    // Null and empty appends add nothing.
    str += nullptr;
    str += CMyString();
    str.AppendChar('b');
    str.AppendInt(-12);
    str.AppendInt(0);
    EXPECT_EQ(Text(str), "ab-120");
    EXPECT_EQ(str.GetLength(), 6u);
}

TEST(MyString, AppendPath)
{
    struct Case
    {
        const char* pBase;
        const char* pComponent;
        const char* pExpected;
    };
    // One separator joins base and component: a leading one on the component is dropped when the
    // base ends in one or is empty, and otherwise kept. A backslash is added when neither has one,
    // whatever separators the base already uses.
    const Case cases[] = {
        {"C:\\dir", "file", "C:\\dir\\file"},
        {"C:\\dir\\", "\\file", "C:\\dir\\file"},
        {"", "\\file", "file"},
        {"dir/", "\\x", "dir/x"},
        {"dir", "/x", "dir/x"},
        {"dir", "x", "dir\\x"},
        {"dir", "", "dir"},
        {"", "x", "x"},
        {"a/b\\", "c", "a/b\\c"},
        {"a\\b/c", "d", "a\\b/c\\d"},
    };
    for (const Case& c : cases) {
        CMyString str(c.pBase);
        str.AppendPath(c.pComponent);
        EXPECT_EQ(Text(str), c.pExpected) << c.pBase << " + " << c.pComponent;
    }
}

TEST(MyString, MidNeverClips)
{
    const CMyString str("abcdef");
    EXPECT_EQ(Text(str.Mid(1, 3)), "bcd");
    EXPECT_EQ(Text(str.Mid(3, 3)), "def");
    // A range running past the end gives an empty string, not the part that fits; 0x7fffffff twice
    // would overflow an int if added, and still gives empty.
    EXPECT_TRUE(str.Mid(3, 5).IsEmpty());
    EXPECT_TRUE(str.Mid(-1, 2).IsEmpty());
    EXPECT_TRUE(str.Mid(2, 0).IsEmpty());
    EXPECT_TRUE(str.Mid(0x7fffffff, 0x7fffffff).IsEmpty());
}

TEST(MyString, Replace)
{
    struct Case
    {
        const char* pText;
        const char* pOld;
        const char* pNew;
        int nCount;
        const char* pExpected;
    };
    // Matches are taken left to right without overlap, and inserted text is not searched again:
    // "aaaa" yields two replacements and "aaa" with "aa" yields six a's. A null new text removes
    // matches, and a null or empty old text changes nothing.
    const Case cases[] = {
        {"ababab", "ab", "x", 3, "xxx"},   {"aaa", "a", "aa", 3, "aaaaaa"}, {"aaaa", "aa", "a", 2, "aa"},
        {"a.b.c", ".", nullptr, 2, "abc"}, {"a.b.c", ".", "", 2, "abc"},    {"abc", "x", "y", 0, "abc"},
        {"abc", "", "y", 0, "abc"},        {"abc", nullptr, "y", 0, "abc"}, {"", "a", "b", 0, ""},
        {"abc", "abc", "", 1, ""},
    };
    for (const Case& c : cases) {
        CMyString str(c.pText);
        EXPECT_EQ(str.Replace(c.pOld, c.pNew), c.nCount) << c.pText;
        EXPECT_EQ(Text(str), c.pExpected) << c.pText;
        EXPECT_EQ(str.GetLength(), std::string(c.pExpected).size());
    }
}

TEST(MyString, CaseAndTrim)
{
    CMyString str("  MiXeD \xc3\x89 \t\n");
    str.MakeLower();
    EXPECT_EQ(Text(str), "  mixed \xc3\x89 \t\n") << "only ASCII letters change";
    str.TrimLeft();
    EXPECT_EQ(Text(str), "mixed \xc3\x89 \t\n");
    str.TrimRight();
    EXPECT_EQ(Text(str), "mixed \xc3\x89");
    // MakeLower leaves the two bytes above 127 alone; after both trims, "mixed " plus those two
    // bytes gives length 8.
    EXPECT_EQ(str.GetLength(), 8u);

    CMyString blank(" \t ");
    blank.Trim();
    // Text made only of whitespace trims to empty.
    EXPECT_TRUE(blank.IsEmpty());
}

TEST(MyString, ToIntReadsLikeAtoi)
{
    EXPECT_EQ(CMyString("  42abc").ToInt(), 42);
    EXPECT_EQ(CMyString("-7").ToInt(), -7);
    EXPECT_EQ(CMyString("+3").ToInt(), 3);
    EXPECT_EQ(CMyString("abc").ToInt(), 0);
}

TEST(MyString, UnescapeXml)
{
    struct Case
    {
        const char* pText;
        const char* pExpected;
    };
    // Each numeric reference yields one byte, so a UTF-8 sequence can be spelt byte by byte, and a
    // reference to zero is dropped instead of ending the text.
    const Case cases[] = {
        {"a&#39;b &lt;c&gt; &amp;amp;", "a'b <c> &amp;"},
        {"&#65;&#65;", "AA"},
        {"&amp;lt;", "<"},
        {"&quot;x&quot; &apos;y&apos;", "\"x\" 'y'"},
        {"caf&#195;&#169;", "caf\xc3\xa9"},
        {"&#1234;", "{"},
        {"no entities", "no entities"},
        {"&#0;gone", "gone"},
    };
    for (const Case& c : cases) {
        CMyString str(c.pText);
        str.UnescapeXml();
        EXPECT_EQ(Text(str), c.pExpected) << c.pText;
    }
}

TEST(MyStringWide, RoundTripsUtf8)
{
    const char* pTexts[] = {"plain", "caf\xc3\xa9", "\xe2\x82\xac 5", "\xf0\x9f\x8e\xb5 music"};
    for (const char* pText : pTexts) {
        const CMyString str(pText);
        // The result goes into unique_ptr<char16_t[]>, so the caller owns it and it is freed with
        // delete[].
        std::unique_ptr<char16_t[]> pWide(str.ToWide(CP_UTF8_CODE_PAGE));
        ASSERT_NE(pWide, nullptr);
        CMyString back;
        EXPECT_TRUE(back.FromWide(pWide.get(), CP_UTF8_CODE_PAGE));
        EXPECT_EQ(Text(back), pText);
    }
    std::unique_ptr<char16_t[]> pWide(CMyString("\xf0\x9f\x8e\xb5").ToWide(CP_UTF8_CODE_PAGE));
    // A four-byte sequence becomes a surrogate pair, followed by the terminating zero.
    EXPECT_EQ(pWide[0], 0xD83C);
    EXPECT_EQ(pWide[1], 0xDFB5);
    EXPECT_EQ(pWide[2], 0);
}

TEST(MyStringWide, FailuresAndMalformedInput)
{
    EXPECT_EQ(CMyString().ToWide(CP_UTF8_CODE_PAGE), nullptr);
    // Code pages other than CP_UTF8_CODE_PAGE give no result.
    EXPECT_EQ(CMyString("x").ToWide(1252), nullptr) << "only UTF-8 is converted";

    CMyString str("keep");
    // A null source fails yet still clears the string; an empty wide text succeeds with an empty
    // result.
    EXPECT_FALSE(str.FromWide(nullptr, CP_UTF8_CODE_PAGE));
    EXPECT_TRUE(str.IsEmpty());
    EXPECT_FALSE(str.FromWide(u"x", 1252));
    EXPECT_TRUE(str.FromWide(u"", CP_UTF8_CODE_PAGE));
    EXPECT_TRUE(str.IsEmpty());

    // A truncated sequence and a lone surrogate become U+FFFD.
    std::unique_ptr<char16_t[]> pWide(CMyString("a\xc3").ToWide(CP_UTF8_CODE_PAGE));
    EXPECT_EQ(std::u16string(pWide.get()), u"a\uFFFD");
    const char16_t lone[] = {u'x', 0xD800, 0};
    EXPECT_TRUE(str.FromWide(lone, CP_UTF8_CODE_PAGE));
    EXPECT_EQ(Text(str), "x\xef\xbf\xbd");
}

TEST(MyStringWide, ConstructionCopyAndAssign)
{
    const CMyStringW empty{CMyString()};
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetBuffer(), nullptr);

    CMyStringW wide{CMyString("caf\xc3\xa9")};
    // The length counts UTF-16 units: five bytes of input become four units.
    EXPECT_EQ(wide.GetLength(), 4u);
    CMyStringW copy(wide);
    EXPECT_NE(copy.GetBuffer(), wide.GetBuffer());
    EXPECT_EQ(std::u16string(copy.GetBuffer()), u"caf\u00e9");
    // An unsupported code page fails and leaves the wide string empty.
    EXPECT_FALSE(copy.Assign(CMyString("x"), 1252));
    EXPECT_TRUE(copy.IsEmpty());
    copy = wide;
    EXPECT_EQ(copy.GetLength(), 4u);
}

} // namespace
