#include "media/engine/StreamAddress.h"

#include "util/WebAddress.h"

#include <algorithm>
#include <iterator>

namespace {

// What radio and TV stations stream over; every other scheme the engine knows
// reaches this machine itself (files, devices, filter graphs, descriptors).
constexpr const char* kNetworkSchemes[] = {"http", "https", "mms", "mmsh", "rtsp", "rtsps",
                                           "rtmp", "rtmps", "rtp", "udp",  "srt"};

} // namespace

CMyString CStreamAddress::Scheme(const CMyString& strAddress)
{
    return GetAddressScheme(strAddress);
}

bool CStreamAddress::IsPlayable(const CMyString& strAddress)
{
    const CMyString strScheme = Scheme(strAddress);
    if (strScheme.IsEmpty() || HasControlByte(strAddress))
        return false;
    // The engine takes the text before the first "://" for the scheme, and a
    // text without one for a file's path: the scheme read here must be that
    // same text, or the two would not agree on what opens.
    if (strAddress.Find("://") != static_cast<int>(strScheme.GetLength()))
        return false;
    return std::any_of(std::begin(kNetworkSchemes), std::end(kNetworkSchemes),
                       [&](const char* pScheme) { return strScheme == pScheme; });
}
