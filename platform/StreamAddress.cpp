#include "StreamAddress.h"

#include <algorithm>
#include <iterator>

namespace {

// What radio and TV stations stream over; every other scheme the engine knows
// reaches this machine itself (files, devices, filter graphs, descriptors).
constexpr const char* kNetworkSchemes[] = {"http", "https", "mms", "mmsh", "rtsp", "rtsps",
                                           "rtmp", "rtmps", "rtp", "udp",  "srt"};

bool IsAsciiLetter(char chValue)
{
    return (chValue >= 'a' && chValue <= 'z') || (chValue >= 'A' && chValue <= 'Z');
}

bool IsSchemeCharacter(char chValue)
{
    return IsAsciiLetter(chValue) || (chValue >= '0' && chValue <= '9') || chValue == '+' || chValue == '-' ||
           chValue == '.';
}

bool HasControlCharacter(const CMyString& strText)
{
    for (uint32_t i = 0; i < strText.GetLength(); ++i) {
        const auto chByte = static_cast<unsigned char>(strText.GetAt(i));
        if (chByte < 0x20 || chByte == 0x7F)
            return true;
    }
    return false;
}

} // namespace

CMyString CStreamAddress::Scheme(const CMyString& strAddress)
{
    const int nColon = strAddress.Find(':');
    if (nColon < 1 || !IsAsciiLetter(strAddress.GetAt(0)))
        return {};
    for (int i = 1; i < nColon; ++i) {
        if (!IsSchemeCharacter(strAddress.GetAt(static_cast<uint32_t>(i))))
            return {};
    }
    CMyString strScheme = strAddress.Mid(0, nColon);
    strScheme.MakeLower();
    return strScheme;
}

bool CStreamAddress::IsPlayable(const CMyString& strAddress)
{
    const CMyString strScheme = Scheme(strAddress);
    if (strScheme.IsEmpty() || HasControlCharacter(strAddress))
        return false;
    // The engine takes the text before the first "://" for the scheme, and a
    // text without one for a file's path: the scheme read here must be that
    // same text, or the two would not agree on what opens.
    if (strAddress.Find("://") != static_cast<int>(strScheme.GetLength()))
        return false;
    return std::any_of(std::begin(kNetworkSchemes), std::end(kNetworkSchemes),
                       [&](const char* pScheme) { return strScheme == pScheme; });
}
