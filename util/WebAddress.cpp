/*
 * Checks an address by parsing a scheme from its first byte, requiring http or https with "//" and
 * a host right after the colon, then scanning every byte for control bytes, with spaces refused
 * too at the browser gate. "about:blank" passes only the page gate.
 */
#include "util/WebAddress.h"

namespace {

bool IsLetter(char chByte)
{
    return (chByte >= 'a' && chByte <= 'z') || (chByte >= 'A' && chByte <= 'Z');
}

bool IsSchemeByte(char chByte)
{
    return IsLetter(chByte) || (chByte >= '0' && chByte <= '9') || chByte == '+' || chByte == '-' ||
           chByte == '.';
}

// No byte of the text is a control byte, nor a space when bSpaces is false.
bool IsClean(const CMyString& strText, bool bSpaces)
{
    for (uint32_t i = 0; i < strText.GetLength(); ++i) {
        const auto chByte = static_cast<unsigned char>(strText.GetAt(i));
        if (chByte < 0x20 || chByte == 0x7f || (!bSpaces && chByte == ' '))
            return false;
    }
    return true;
}

// http or https, then "//" and at least one byte of the host before the path,
// query or fragment.
bool HasWebSchemeAndHost(const CMyString& strAddress)
{
    const CMyString strScheme = GetAddressScheme(strAddress);
    if (!(strScheme == "http") && !(strScheme == "https"))
        return false;
    const int nSlashes = static_cast<int>(strScheme.GetLength()) + 1;
    if (strAddress.Find("//", nSlashes) != nSlashes)
        return false;
    const uint32_t uHost = static_cast<uint32_t>(nSlashes) + 2;
    // Nothing after the slashes means no host.
    if (uHost >= strAddress.GetLength())
        return false;
    const char chFirst = strAddress.GetAt(uHost);
    // A first byte that would start a path, query or fragment, or a backslash, means an empty
    // host.
    return chFirst != '/' && chFirst != '?' && chFirst != '#' && chFirst != '\\';
}

} // namespace

CMyString GetAddressScheme(const CMyString& strAddress)
{
    if (strAddress.IsEmpty() || !IsLetter(strAddress.GetAt(0)))
        return {};
    uint32_t uEnd = 1;
    while (uEnd < strAddress.GetLength() && IsSchemeByte(strAddress.GetAt(uEnd)))
        ++uEnd;
    // The colon must follow the last scheme byte directly, so "ab" and "a b:" give empty.
    if (uEnd >= strAddress.GetLength() || strAddress.GetAt(uEnd) != ':')
        return {};
    CMyString strScheme = strAddress.Mid(0, static_cast<int>(uEnd));
    strScheme.MakeLower();
    return strScheme;
}

bool IsWebPageAddress(const CMyString& strAddress)
{
    // Compared without regard to case, and it needs no control-byte scan as its bytes are fixed.
    if (strAddress.EqualsNoCase("about:blank"))
        return true;
    return HasWebSchemeAndHost(strAddress) && IsClean(strAddress, true);
}

bool IsBrowserAddress(const CMyString& strAddress)
{
    return HasWebSchemeAndHost(strAddress) && IsClean(strAddress, false);
}

bool HasControlByte(const CMyString& strText)
{
    return !IsClean(strText, true);
}
