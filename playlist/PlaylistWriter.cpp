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
void AppendClean(std::string_view text, const char* pQuote, std::string& strOut)
{
    for (const char chByte : text) {
        if (IsControl(chByte)) {
            strOut += ' ';
        } else if (chByte == '"' && pQuote != nullptr) {
            strOut += pQuote;
        } else {
            strOut += chByte;
        }
    }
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
    strOut += "#EXTINF:-1";
    // A logo is an address, where a quote is written as its escape; a group
    // is a name, where a single quote reads as well.
    if (!entry.strLogo.IsEmpty()) {
        AppendAttribute("tvg-logo", AsView(entry.strLogo), "%22", strOut);
    }
    if (!entry.strGroup.IsEmpty()) {
        AppendAttribute("group-title", AsView(entry.strGroup), "'", strOut);
    }
    if (entry.nWeb == 1) {
        strOut += " web-page=\"1\"";
    }
    strOut += ',';
    AppendClean(AsView(entry.strTitle), nullptr, strOut);
    strOut += '\n';
    AppendClean(AsView(entry.strAddress), nullptr, strOut);
    strOut += '\n';
}
