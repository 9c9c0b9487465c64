// Fuzzes CMyString: a sequence of searches, edits, comparisons and conversions
// chosen by the input, each applied to a CMyString and to a std::string that
// follows the rules of MyString.h. The two must agree after every step; the
// UTF-8 <-> UTF-16 conversions must give valid UTF-8 and keep valid input.
#include "FuzzSupport.h"
#include "util/MyString.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>
#include <string>

namespace {

// Strings are only ever doubled by the self-append below this size, so that
// a short input cannot ask for gigabytes.
constexpr std::size_t kMaxDoubling = 1 << 16;

// Maps any int to -1, 0 or 1, so that a comparison returning any magnitude can be checked against
// the sign of std::string::compare; Sign(-7) gives -1.
int Sign(int nValue)
{
    return (nValue > 0) - (nValue < 0);
}

// A fuzzed string as the program would hold it: up to the first zero byte.
std::string TakeText(FuzzedDataProvider& input)
{
    // The length is capped at 64 bytes. find gives npos when there is no zero byte, and substr(0,
    // npos) then keeps the whole string.
    const std::string strBytes = input.ConsumeRandomLengthString(64);
    return strBytes.substr(0, strBytes.find('\0'));
}

// std::string searches report a miss as npos; CMyString searches are expected to report it as -1.
int Index(std::size_t uPos)
{
    return uPos == std::string::npos ? -1 : static_cast<int>(uPos);
}

bool IsSpace(char chByte)
{
    return std::isspace(static_cast<unsigned char>(chByte)) != 0;
}

bool IsSeparator(char chByte)
{
    return chByte == '\\' || chByte == '/';
}

// Replaces non-overlapping hits from left to right, resuming after each one: "aaa" with "aa" ->
// "b" gives "ba" and nCount 1. The only caller passes a non-empty strOld.
std::string ReplaceEvery(const std::string& strText, const std::string& strOld, const std::string& strNew,
                         int& nCount)
{
    std::string strOut;
    std::size_t uFrom = 0;
    nCount = 0;
    for (std::size_t uHit = strText.find(strOld); uHit != std::string::npos;
         uHit = strText.find(strOld, uFrom)) {
        strOut += strText.substr(uFrom, uHit - uFrom) + strNew;
        uFrom = uHit + strOld.size();
        ++nCount;
    }
    return strOut + strText.substr(uFrom);
}

// "dir" + "x" gives "dir\x", "dir/" + "\x" gives "dir/x", "" + "\x" gives "x".
std::string JoinPath(const std::string& strPath, const std::string& strComponent)
{
    // An empty component leaves the path as it is, even when the path is empty.
    if (strComponent.empty()) {
        return strPath;
    }
    // An empty path counts as ending in a separator, so no separator is put in front of the
    // component.
    const bool bPathEnds = strPath.empty() || IsSeparator(strPath.back());
    if (bPathEnds && IsSeparator(strComponent[0])) {
        return strPath + strComponent.substr(1);
    }
    if (!bPathEnds && !IsSeparator(strComponent[0])) {
        // A backslash is added only when neither side has a separator at the join; when exactly
        // one side has one, the two are concatenated as they are.
        return strPath + "\\" + strComponent;
    }
    return strPath + strComponent;
}

// Both ways through UTF-16: the result is valid UTF-8, and valid input comes back unchanged.
void CheckWide(const CMyString& strText)
{
    // The buffer from ToWide is released with delete[] by the unique_ptr.
    const std::unique_ptr<char16_t[]> pWide(strText.ToWide(CP_UTF8_CODE_PAGE));
    Check((pWide == nullptr) == strText.IsEmpty(), "ToWide is null exactly for the empty string");
    Check(strText.ToWide(CP_UTF8_CODE_PAGE + 1) == nullptr, "ToWide refuses other code pages");
    const CMyStringW wide(strText);
    // Counts UTF-16 units up to the first zero unit.
    const std::size_t uWideLength = pWide ? std::char_traits<char16_t>::length(pWide.get()) : 0;
    Check(wide.GetLength() == uWideLength, "CMyStringW and ToWide agree on the length");
    if (pWide == nullptr) {
        return;
    }
    // strBack starts as "old", so the later equality shows that FromWide replaces the text rather
    // than appending to it.
    CMyString strBack("old");
    Check(strBack.FromWide(pWide.get(), CP_UTF8_CODE_PAGE), "FromWide takes UTF-8");
    Check(IsValidUtf8(strBack.GetText()), "FromWide gives valid UTF-8");
    // Malformed UTF-8 may come back altered, so only valid input is compared.
    if (IsValidUtf8(strText.GetText())) {
        Check(strBack == strText, "valid UTF-8 survives the way through UTF-16");
    }
}

void CheckSearches(const CMyString& strText, const std::string& strRef, FuzzedDataProvider& input)
{
    const std::string strNeedle = TakeText(input);
    const char chValue = input.ConsumeIntegral<char>();
    // The start may fall up to two places outside the string on either side. Example: with size 3
    // and start 3, bInside is false and -1 is expected, even for an empty needle that
    // std::string::find would report at 3.
    const int nStart = input.ConsumeIntegralInRange<int>(-2, static_cast<int>(strRef.size()) + 2);
    const bool bInside = nStart >= 0 && static_cast<std::size_t>(nStart) < strRef.size();
    // A zero byte is never expected to be found, since the text ends at the first zero.
    const int nChar =
        bInside && chValue != '\0' ? Index(strRef.find(chValue, static_cast<std::size_t>(nStart))) : -1;
    Check(strText.Find(chValue, nStart) == nChar, "Find(char, start)");
    const int nText = bInside ? Index(strRef.find(strNeedle, static_cast<std::size_t>(nStart))) : -1;
    Check(strText.Find(strNeedle.c_str(), nStart) == nText, "Find(text, start)");
    // Unbounded searches on an empty string expect -1; std::string would find an empty needle at
    // 0.
    const int nFirst = strRef.empty() || chValue == '\0' ? -1 : Index(strRef.find(chValue));
    Check(strText.Find(chValue) == nFirst, "Find(char)");
    Check(strText.Find(strNeedle.c_str()) == (strRef.empty() ? -1 : Index(strRef.find(strNeedle))),
          "Find(text)");
    const int nLast = strRef.empty() || chValue == '\0' ? -1 : Index(strRef.rfind(chValue));
    Check(strText.ReverseFind(chValue) == nLast, "ReverseFind");
    const int nNoCase = strRef.empty() ? -1 : Index(AsciiLower(strRef).find(AsciiLower(strNeedle)));
    Check(strText.FindNoCase(strNeedle.c_str()) == nNoCase, "FindNoCase");
}

void CheckComparisons(const CMyString& strText, const std::string& strRef, FuzzedDataProvider& input)
{
    const std::string strOtherRef = TakeText(input);
    const CMyString strOther(strOtherRef.c_str());
    // Compare must return exactly -1, 0 or 1, while CompareNoCase is only held to its sign.
    Check(strText.Compare(strOther) == Sign(strRef.compare(strOtherRef)), "Compare is the byte order");
    Check(strText.Compare(strOther) == -strOther.Compare(strText), "Compare is antisymmetric");
    const int nNoCase = Sign(AsciiLower(strRef).compare(AsciiLower(strOtherRef)));
    Check(Sign(strText.CompareNoCase(strOther)) == nNoCase, "CompareNoCase is the byte order of lower case");
    Check(Sign(strOther.CompareNoCase(strText)) == -nNoCase, "CompareNoCase is antisymmetric");
    Check((strText == strOther) == (strRef == strOtherRef), "operator== with a string");
    Check((strText == strOtherRef.c_str()) == (strRef == strOtherRef), "operator== with a C string");
}

// One edit, chosen by the input, on both strings.
void Edit(CMyString& strText, std::string& strRef, FuzzedDataProvider& input)
{
    // Values 0 to 10 pick an edit; 11 falls to the default, the move check.
    switch (input.ConsumeIntegralInRange(0, 11)) {
    case 0: {
        const std::string strMore = TakeText(input);
        strText += strMore.c_str();
        strRef += strMore;
        break;
    }
    case 1: {
        // Appends a piece of the string's own buffer, which growing may move.
        if (strText.IsEmpty() || strRef.size() > kMaxDoubling) {
            break;
        }
        const auto uFrom = input.ConsumeIntegralInRange<std::size_t>(0, strRef.size());
        // uFrom may equal the size, which appends nothing.
        strText += strText.GetText() + uFrom;
        strRef += strRef.substr(uFrom);
        break;
    }
    case 2: {
        const char chValue = input.ConsumeIntegral<char>();
        strText.AppendChar(chValue);
        // Appending a zero byte is expected to leave the text unchanged.
        strRef += chValue == '\0' ? std::string() : std::string(1, chValue);
        break;
    }
    case 3: {
        const int nValue = input.ConsumeIntegral<int>();
        strText.AppendInt(nValue);
        // AppendInt is expected to write decimal as std::to_string does, with a leading minus for
        // negative values.
        strRef += std::to_string(nValue);
        break;
    }
    case 4: {
        const std::string strComponent = TakeText(input);
        strText.AppendPath(strComponent.c_str());
        strRef = JoinPath(strRef, strComponent);
        break;
    }
    case 5: {
        const int nSize = static_cast<int>(strRef.size());
        const int nStart = input.ConsumeIntegralInRange(-2, nSize + 2);
        const int nCount = input.ConsumeIntegralInRange(-2, nSize + 2);
        // Nothing is clamped: with size 5, start 3 and count 3, 3 + 3 > 5, so the whole result is
        // empty and not "de".
        const bool bFits = nStart >= 0 && nCount > 0 && nStart + nCount <= nSize;
        const std::string strMid =
            bFits ? strRef.substr(static_cast<std::size_t>(nStart), static_cast<std::size_t>(nCount)) : "";
        Check(strText.Mid(nStart, nCount) == strMid.c_str(),
              "Mid is the range, or empty when it does not fit");
        // The piece becomes the string, so later steps work on it.
        strText = strText.Mid(nStart, nCount);
        strRef = strMid;
        break;
    }
    case 6: {
        const std::string strOld = TakeText(input);
        const std::string strNew = TakeText(input);
        int nExpected = 0;
        // Empty text or an empty old string expects a count of 0 and no change.
        const std::string strReplaced =
            strRef.empty() || strOld.empty() ? strRef : ReplaceEvery(strRef, strOld, strNew, nExpected);
        Check(strText.Replace(strOld.c_str(), strNew.c_str()) == nExpected,
              "Replace counts what it replaced");
        strRef = strReplaced;
        break;
    }
    case 7:
        strText.MakeLower();
        strRef = AsciiLower(strRef);
        break;
    case 8:
        strText.TrimLeft();
        // Drops leading bytes for which isspace holds, cast to unsigned char so that bytes above
        // 127 stay in range.
        strRef.erase(strRef.begin(), std::find_if_not(strRef.begin(), strRef.end(), IsSpace));
        break;
    case 9:
        strText.TrimRight();
        // The reverse iterator's base() is the position just past the last non-space byte.
        strRef.erase(std::find_if_not(strRef.rbegin(), strRef.rend(), IsSpace).base(), strRef.end());
        break;
    case 10: {
        // Assigns a piece of the string's own buffer.
        const auto uFrom = input.ConsumeIntegralInRange<std::size_t>(0, strRef.size());
        // With uFrom equal to the size, the assignment makes the string empty.
        strText = strText.GetText() + uFrom;
        strRef = strRef.substr(uFrom);
        break;
    }
    default: {
        // The moved-from copy must end up empty. Assigning strMoved back leaves the text as it
        // was, which CheckState then confirms.
        CMyString strCopy(strText);
        CMyString strMoved(std::move(strCopy));
        Check(strCopy.IsEmpty() && strMoved == strText, "a move takes the text and leaves the source empty");
        strText = strMoved;
        break;
    }
    }
}

void CheckState(const CMyString& strText, const std::string& strRef)
{
    Check(strText.GetLength() == strRef.size(), "GetLength is the byte count");
    Check(strText.IsEmpty() == strRef.empty(), "IsEmpty");
    // GetBuffer is null exactly when the string is empty.
    Check((strText.GetBuffer() == nullptr) == strRef.empty(), "the empty string has no buffer");
    Check(strRef == strText.GetText(), "the text");
    int nValue = 0;
    // ToInt is checked only when ReadAtoi reports a value that atoi defines.
    if (ReadAtoi(strRef, nValue)) {
        Check(strText.ToInt() == nValue, "ToInt reads like atoi");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    FuzzedDataProvider input(pData, uSize);
    const std::string strBytes = input.ConsumeRandomLengthString(64);
    // The first string is built with an explicit length, so it may hold zero bytes. The reference
    // stops at the first zero, so the constructor is expected to stop there too.
    CMyString strText(strBytes.data(), static_cast<uint32_t>(strBytes.size()));
    std::string strRef = strBytes.substr(0, strBytes.find('\0'));
    // Each round checks the state, searches, comparisons and UTF-16 conversions, then makes one
    // edit, until the input runs out. The final CheckState covers the last edit.
    while (input.remaining_bytes() > 0) {
        CheckState(strText, strRef);
        CheckSearches(strText, strRef, input);
        CheckComparisons(strText, strRef, input);
        CheckWide(strText);
        Edit(strText, strRef, input);
    }
    CheckState(strText, strRef);
    return 0;
}
