#include "net/AddressProbe.h"

#include "media/engine/StreamAddress.h"
#include "platform/Http.h"
#include "util/WebAddress.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

using Kind = CAddressProbe::Kind;

constexpr const char* kPlaylistTypes[] = {
    "audio/x-mpegurl", "audio/mpegurl",       "application/x-mpegurl", "application/vnd.apple.mpegurl",
    "audio/x-scpls",   "application/pls+xml", "application/xspf+xml"};
constexpr const char* kStreamTypes[] = {"application/octet-stream", "application/ogg",
                                        "application/dash+xml"};

struct StatusPhrase
{
    long nStatus;
    const char* pPhrase;
};
constexpr StatusPhrase kStatusPhrases[] = {{400, "Bad Request"},
                                           {401, "Unauthorized"},
                                           {403, "Forbidden"},
                                           {404, "Not Found"},
                                           {405, "Method Not Allowed"},
                                           {406, "Not Acceptable"},
                                           {408, "Request Timeout"},
                                           {410, "Gone"},
                                           {429, "Too Many Requests"},
                                           {451, "Unavailable For Legal Reasons"},
                                           {500, "Internal Server Error"},
                                           {501, "Not Implemented"},
                                           {502, "Bad Gateway"},
                                           {503, "Service Unavailable"},
                                           {504, "Gateway Timeout"}};

CAddressProbe::Result Dead(const CMyString& strReason)
{
    CAddressProbe::Result result;
    result.kind = Kind::Dead;
    result.strReason = strReason;
    return result;
}

CAddressProbe::Result Found(Kind kind, const CMyString& strContentType)
{
    CAddressProbe::Result result;
    result.kind = kind;
    result.strContentType = strContentType;
    return result;
}

bool StartsWith(const CMyString& strText, const char* pPrefix)
{
    return std::string_view(strText.GetText()).starts_with(pPrefix);
}

bool IsOneOf(const CMyString& strType, const auto& types)
{
    for (const char* pType : types) {
        if (strType == pType)
            return true;
    }
    return false;
}

// The media type of a Content-Type header: lower case, without parameters
// ("audio/mpeg" for "Audio/MPEG; charset=x").
CMyString MediaType(const CMyString& strHeader)
{
    CMyString strType(strHeader);
    const int nParameters = strType.Find(';');
    if (nParameters >= 0)
        strType = strType.Mid(0, nParameters);
    strType.Trim();
    strType.MakeLower();
    return strType;
}

bool IsStreamType(const CMyString& strType)
{
    return StartsWith(strType, "audio/") || StartsWith(strType, "video/") || IsOneOf(strType, kStreamTypes);
}

bool IsHtmlType(const CMyString& strType)
{
    return strType == "text/html" || strType == "application/xhtml+xml";
}

// An HLS playlist: a stream the engine plays, whose lines are segments or
// variants, never stations. Its header tags come first.
bool IsHls(std::string_view bytes)
{
    return bytes.find("#EXT-X-TARGETDURATION") != std::string_view::npos ||
           bytes.find("#EXT-X-STREAM-INF") != std::string_view::npos;
}

// The address without its query and fragment, for telling a playlist by its
// name's extension.
CMyString NameOf(const CMyString& strAddress)
{
    const std::string strText = strAddress.GetText();
    return CMyString(strText.substr(0, strText.find_first_of("?#")).c_str());
}

// Whether the first bytes of the body (or the whole of a short one) are a
// playlist for stations. The name counts only for a body whose type says
// nothing: a stream served as "station.m3u" is still a stream.
bool IsPlaylist(std::string_view bytes, const CMyString& strType, const CMyString& strAddress)
{
    if (IsHls(bytes))
        return false;
    if (IsOneOf(strType, kPlaylistTypes) ||
        CPlaylistReader::Detect(bytes, "") != CPlaylistReader::Format::None)
        return true;
    return !IsStreamType(strType) && !IsHtmlType(strType) &&
           CPlaylistReader::Detect(bytes, NameOf(strAddress)) != CPlaylistReader::Format::None;
}

// The GET's side of the probe: keeps the first bytes of the body, and the
// whole of it once it turns out to be a playlist.
class CBodySniffer
{
public:
    CBodySniffer(const CMyString& strAddress, const CAddressProbe::Limits& limits)
        : m_strAddress(strAddress), m_limits(limits)
    {
    }

    bool OnBody(const HttpReply& reply, const char* pData, std::size_t uSize)
    {
        if (uSize > m_limits.uPlaylistBytes - m_bytes.size()) {
            m_bTooLong = true;
            return false;
        }
        m_bytes.append(pData, uSize);
        if (m_bPlaylist || m_bytes.size() < m_limits.uSniffBytes)
            return true;
        m_bPlaylist = IsPlaylist(m_bytes, MediaType(reply.strContentType), m_strAddress);
        return m_bPlaylist;
    }

    const std::string& Bytes() const { return m_bytes; }
    bool IsTooLong() const { return m_bTooLong; }

private:
    CMyString m_strAddress;
    const CAddressProbe::Limits& m_limits;
    std::string m_bytes;
    bool m_bPlaylist = false;
    bool m_bTooLong = false;
};

CAddressProbe::Result ReadPlaylist(const std::string& bytes, const CMyString& strBase,
                                   const CMyString& strType, const std::atomic<bool>* pStop)
{
    CAddressProbe::Result result = Found(Kind::Playlist, strType);
    const auto goOn = [pStop](uint64_t, uint64_t) { return pStop == nullptr || !pStop->load(); };
    if (!CPlaylistReader::Read(bytes, strBase, result.playlist, goOn))
        return Dead(result.playlist.strError.IsEmpty() ? CMyString(CPlaylistReader::kNotAPlaylistText)
                                                       : result.playlist.strError);
    if (result.playlist.entries.empty())
        return Dead(CAddressProbe::kEmptyPlaylistText);
    return result;
}

// What a 200 reply's body is. bWhole: the body arrived to its end, so a
// playlist in it can be read.
CAddressProbe::Result Classify(const std::string& bytes, const HttpReply& reply, const CMyString& strAddress,
                               bool bWebPage, bool bWhole, const std::atomic<bool>* pStop)
{
    const CMyString strType = MediaType(reply.strContentType);
    const CMyString strBase = reply.strFinalUrl.IsEmpty() ? strAddress : reply.strFinalUrl;
    if (bWhole && bytes.empty())
        return Dead(CAddressProbe::kEmptyReplyText);
    if (IsPlaylist(bytes, strType, strAddress))
        return bWhole ? ReadPlaylist(bytes, strBase, strType, pStop) : Dead(CAddressProbe::kPartPlaylistText);
    if (IsHls(bytes) || IsStreamType(strType))
        return Found(Kind::Stream, strType);
    if (bWebPage)
        return Found(Kind::WebPage, strType);
    if (IsHtmlType(strType))
        return Dead(CAddressProbe::kWebPageText);
    // A server that names no type at all is given the benefit of the doubt,
    // as players give it.
    if (strType.IsEmpty())
        return Found(Kind::Stream, strType);
    return Dead(CAddressProbe::kNotUsableText);
}

long SecondsSince(std::chrono::steady_clock::time_point start)
{
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return std::max(1L, std::lround(elapsed.count()));
}

CAddressProbe::Result Failure(const HttpReply& reply, long nSeconds, uint64_t uPlaylistBytes)
{
    switch (reply.end) {
    case HttpEnd::Status:
        return Dead(CAddressProbe::StatusText(reply.nStatus));
    case HttpEnd::CannotResolve:
        return Dead(CAddressProbe::kUnknownServerText);
    case HttpEnd::CannotConnect:
        return Dead(CAddressProbe::kUnreachableText);
    case HttpEnd::TimedOut:
        return Dead(CAddressProbe::TimeOutText(nSeconds));
    case HttpEnd::TooLong:
        return Dead(CAddressProbe::TooLongText(uPlaylistBytes));
    case HttpEnd::Insecure:
        return Dead(CAddressProbe::kInsecureText);
    case HttpEnd::Cancelled:
        return Dead(CAddressProbe::kStoppedText);
    default:
        return Dead(CAddressProbe::kBrokenReplyText);
    }
}

// Whether a 200 reply that did not end as a whole body sent enough to judge:
// the sniffer had what it wanted, or a stream sent its start and then stalled
// or broke off, as live streams do.
bool HasUsableStart(const HttpReply& reply, const std::string& bytes)
{
    if (reply.nStatus != 200 || reply.end == HttpEnd::Cancelled)
        return false;
    return reply.end == HttpEnd::StoppedBySink ||
           (!bytes.empty() && (reply.end == HttpEnd::TimedOut || reply.end == HttpEnd::Failed));
}

CAddressProbe::Result FetchAndClassify(const CMyString& strAddress, bool bWebPage,
                                       const std::atomic<bool>* pStop, const CAddressProbe::Limits& limits)
{
    HttpLimits httpLimits;
    httpLimits.nConnectMs = limits.nConnectMs;
    httpLimits.nLowSpeedSeconds = limits.nTotalSeconds;
    httpLimits.nTotalSeconds = limits.nTotalSeconds;
    // The sniffer caps the body itself: a live stream often announces an
    // endless length, and only its first bytes are read.
    httpLimits.uMaxBytes = std::numeric_limits<uint64_t>::max();
    CBodySniffer sniffer(strAddress, limits);
    const auto start = std::chrono::steady_clock::now();
    const HttpReply reply = CHttp::Fetch(
        strAddress,
        [&sniffer](const HttpReply& head, const char* pData, std::size_t uSize) {
            return sniffer.OnBody(head, pData, uSize);
        },
        httpLimits, pStop);
    if (sniffer.IsTooLong())
        return Dead(CAddressProbe::TooLongText(limits.uPlaylistBytes));
    if (reply.end == HttpEnd::Complete || HasUsableStart(reply, sniffer.Bytes()))
        return Classify(sniffer.Bytes(), reply, strAddress, bWebPage, reply.end == HttpEnd::Complete, pStop);
    return Failure(reply, SecondsSince(start), limits.uPlaylistBytes);
}

bool IsHttp(const CMyString& strScheme)
{
    return strScheme == "http" || strScheme == "https";
}

} // namespace

CAddressProbe::Result CAddressProbe::Probe(const CMyString& strAddress, bool bWebPage,
                                           const std::atomic<bool>* pStop)
{
    return Probe(strAddress, bWebPage, pStop, Limits());
}

CAddressProbe::Result CAddressProbe::Probe(const CMyString& strAddress, bool bWebPage,
                                           const std::atomic<bool>* pStop, const Limits& limits)
{
    if (bWebPage && !IsWebPageAddress(strAddress))
        return Dead(kCannotShowText);
    if (!bWebPage && !CStreamAddress::IsPlayable(strAddress))
        return Dead(kCannotPlayText);
    if (!IsHttp(GetAddressScheme(strAddress)))
        return Found(Kind::Untried, "");
    return FetchAndClassify(strAddress, bWebPage, pStop, limits);
}

CMyString CAddressProbe::StatusText(long nStatus)
{
    std::string strText = "The server answered " + std::to_string(nStatus);
    for (const StatusPhrase& phrase : kStatusPhrases) {
        if (phrase.nStatus == nStatus)
            strText += std::string(" ") + phrase.pPhrase;
    }
    return CMyString(strText.c_str());
}

CMyString CAddressProbe::TimeOutText(long nSeconds)
{
    const std::string strText =
        "Nothing answered within " + std::to_string(nSeconds) + (nSeconds == 1 ? " second" : " seconds");
    return CMyString(strText.c_str());
}

CMyString CAddressProbe::TooLongText(uint64_t uBytes)
{
    const bool bMebibytes = uBytes >= 1024 * 1024;
    const std::string strText = "The playlist is larger than " +
                                std::to_string(bMebibytes ? uBytes / (1024 * 1024) : uBytes / 1024) +
                                (bMebibytes ? " MiB" : " KiB");
    return CMyString(strText.c_str());
}
