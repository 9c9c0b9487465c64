/*
 * Turns the stations a reader reports into CPlaylistEntry values appended to the shared
 * CPlaylistReader::Result, or counts them in its nSkipped. Each address is trimmed and resolved
 * against the playlist's base, and must then pass the stream gate, or the web page gate for web
 * entries. Logos, titles and groups are cleaned and bounded on the way. Field and Group write into
 * member buffers that persist between calls and return copies of them.
 */
#include "playlist/PlaylistBuilder.h"

#include "media/engine/StreamAddress.h"
#include "playlist/AddressResolver.h"
#include "playlist/PlaylistText.h"
#include "util/WebAddress.h"

#include <algorithm>

namespace {

bool HasControl(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char chByte) { return CPlaylistText::IsControl(chByte); });
}

CMyString ToString(const std::string& strText)
{
    return CMyString(strText.data(), static_cast<uint32_t>(strText.size()));
}

} // namespace

CPlaylistBuilder::CPlaylistBuilder(const CMyString& strBase, CPlaylistReader::Result& result)
    : m_strBase(strBase), m_result(result)
{
}

void CPlaylistBuilder::Add(const Station& station)
{
    // A station refused for any reason, a full list included, is counted as skipped.
    if (!TryAdd(station)) {
        Skip();
    }
}

bool CPlaylistBuilder::TryAdd(const Station& station)
{
    if (IsFull()) {
        return false;
    }
    CMyString strAddress = Address(station);
    if (strAddress.IsEmpty()) {
        return false;
    }
    // The entry is appended only after its address has passed, so a refused station leaves no
    // entry behind.
    CPlaylistEntry& entry = m_result.entries.emplace_back();
    entry.strTitle = Field(station.svTitle);
    // The title falls back from the station's title to its name, and then to one derived from the
    // resolved address.
    if (entry.strTitle.IsEmpty()) {
        entry.strTitle = Field(station.svName);
    }
    if (entry.strTitle.IsEmpty()) {
        entry.strTitle = CPlaylistReader::TitleFromAddress(strAddress);
    }
    entry.strAddress = std::move(strAddress);
    entry.strLogo = Logo(station.svLogo);
    entry.strGroup = Group(station.svGroup);
    entry.nWeb = station.bWeb ? 1 : 0;
    return true;
}

void CPlaylistBuilder::Skip(uint32_t uCount)
{
    // Saturates instead of wrapping: with nSkipped at UINT32_MAX - 1, adding 5 leaves UINT32_MAX.
    m_result.nSkipped = m_result.nSkipped > UINT32_MAX - uCount ? UINT32_MAX : m_result.nSkipped + uCount;
}

CMyString CPlaylistBuilder::Address(const Station& station) const
{
    const std::string_view address = CPlaylistText::Trim(station.svAddress);
    // A zero byte would end the stored text early, and an address that was cut
    // or grew past a line's length would not read back whole.
    if (station.bAddressCut || HasControl(address)) {
        return {};
    }
    CMyString strAddress = CAddressResolver::Resolve(address, m_strBase);
    if (strAddress.GetLength() > CPlaylistReader::kMaxLineBytes) {
        return {};
    }
    // Web entries go through the web page gate, with "about" excluded. All others must name a
    // network stream scheme such as http, rtsp or udp, directly followed by "://", so local paths
    // are refused.
    const bool bPasses = station.bWeb
                             ? IsWebPageAddress(strAddress) && GetAddressScheme(strAddress) != "about"
                             : CStreamAddress::IsPlayable(strAddress);
    return bPasses ? strAddress : CMyString();
}

CMyString CPlaylistBuilder::Logo(std::string_view logo) const
{
    logo = CPlaylistText::Trim(logo);
    if (logo.empty() || HasControl(logo)) {
        return {};
    }
    // A double quote would end the writer's attribute: it is written, and so
    // read, as its escape.
    CMyString strResolved;
    if (logo.find('"') == std::string_view::npos) {
        strResolved = CAddressResolver::Resolve(logo, m_strBase);
    } else {
        std::string strLogo(logo);
        // Each quote becomes "%22", and the search resumes at the inserted "%", so a"b turns into
        // a%22b in one pass.
        for (size_t uQuote = strLogo.find('"'); uQuote != std::string::npos;
             uQuote = strLogo.find('"', uQuote)) {
            strLogo.replace(uQuote, 1, "%22");
        }
        strResolved = CAddressResolver::Resolve(strLogo, m_strBase);
    }
    // The cut comes before the browser check, so a shortened logo address must still pass it.
    if (strResolved.GetLength() > CPlaylistReader::kMaxFieldBytes) {
        strResolved = strResolved.LeftUtf8(CPlaylistReader::kMaxFieldBytes);
    }
    return IsBrowserAddress(strResolved) ? strResolved : CMyString();
}

CMyString CPlaylistBuilder::Field(std::string_view text)
{
    CPlaylistText::CleanField(text, m_strBuffer);
    return ToString(m_strBuffer);
}

CMyString CPlaylistBuilder::Group(std::string_view group)
{
    if (group.empty()) {
        return {};
    }
    CPlaylistText::CleanField(group, m_strBuffer);
    m_strGroup.clear();
    std::string_view rest = m_strBuffer;
    while (!rest.empty()) {
        // Levels are trimmed and empty ones dropped: " News / / Local/ " becomes "News/Local".
        const size_t uSlash = std::min(rest.find('/'), rest.size());
        const std::string_view level = CPlaylistText::Trim(rest.substr(0, uSlash));
        rest.remove_prefix(std::min(uSlash + 1, rest.size()));
        if (level.empty()) {
            continue;
        }
        if (!m_strGroup.empty()) {
            m_strGroup += '/';
        }
        m_strGroup += level;
    }
    // A double quote would end the writer's attribute: it becomes a single one.
    std::replace(m_strGroup.begin(), m_strGroup.end(), '"', '\'');
    return ToString(m_strGroup);
}
