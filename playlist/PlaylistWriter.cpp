#include "playlist/PlaylistWriter.h"

#include <string_view>

namespace {

// Typical length of a station's two lines, to size the text once.
constexpr size_t kEntryBytes = 160;

std::string_view AsView(const CMyString& strText)
{
    return std::string_view(strText.GetText(), strText.GetLength());
}

bool IsControl(char chByte)
{
    const auto uByte = static_cast<unsigned char>(chByte);
    return uByte < 0x20 || uByte == 0x7f;
}

// Appends the text with control bytes as spaces, so that no field can end
// its line, and a double quote as pQuote when it stands in an attribute.
// Clean runs go in whole: the file of a large My Stations is tens of MB.
void AppendClean(std::string_view text, const char* pQuote, std::string& strOut)
{
    size_t uRun = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char chByte = text[i];
        const bool bQuote = chByte == '"' && pQuote != nullptr;
        if (!bQuote && !IsControl(chByte)) {
            continue;
        }
        strOut.append(text.data() + uRun, i - uRun);
        if (bQuote) {
            strOut += pQuote;
        } else {
            strOut += ' ';
        }
        uRun = i + 1;
    }
    strOut.append(text.data() + uRun, text.size() - uRun);
}

void AppendAttribute(const char* pName, std::string_view value, const char* pQuote, std::string& strOut)
{
    strOut += ' ';
    strOut += pName;
    strOut += "=\"";
    AppendClean(value, pQuote, strOut);
    strOut += '"';
}

} // namespace

std::string CPlaylistWriter::WriteM3u(const std::vector<CPlaylistEntry>& entries)
{
    std::string strOut;
    strOut.reserve(16 + entries.size() * kEntryBytes);
    strOut += "#EXTM3U\n";
    for (const CPlaylistEntry& entry : entries) {
        AppendEntry(entry, strOut);
    }
    return strOut;
}

void CPlaylistWriter::AppendEntry(const CPlaylistEntry& entry, std::string& strOut)
{
    AppendEntry(EntryView{AsView(entry.strTitle), AsView(entry.strAddress), AsView(entry.strLogo),
                          AsView(entry.strGroup), entry.nWeb},
                strOut);
}

void CPlaylistWriter::AppendEntry(const EntryView& entry, std::string& strOut)
{
    strOut += "#EXTINF:-1";
    // A logo is an address, where a quote is written as its escape; a group
    // is a name, where a single quote reads as well.
    if (!entry.logo.empty()) {
        AppendAttribute("tvg-logo", entry.logo, "%22", strOut);
    }
    if (!entry.group.empty()) {
        AppendAttribute("group-title", entry.group, "'", strOut);
    }
    if (entry.nWeb == 1) {
        strOut += " web-page=\"1\"";
    }
    strOut += ',';
    AppendClean(entry.title, nullptr, strOut);
    strOut += '\n';
    AppendClean(entry.address, nullptr, strOut);
    strOut += '\n';
}

size_t CPlaylistWriter::MaxEntryBytes(const EntryView& entry)
{
    // The fixed words of the two lines, and a logo's quotes written as "%22".
    constexpr size_t kFixedBytes = 64;
    return kFixedBytes + entry.title.size() + entry.address.size() + 3 * entry.logo.size() +
           entry.group.size();
}
