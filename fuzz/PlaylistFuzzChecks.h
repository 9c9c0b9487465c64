// What the playlist fuzz targets check after every read, whatever the format:
// a failed read says why and keeps nothing; a kept entry has a title, fields
// cut to kMaxFieldBytes as valid UTF-8 without control bytes, an address that
// passes the gate of its kind, a logo that the browser gate passes, a group
// of trimmed, non-empty levels; and the entries written as M3U read back the
// same with nothing skipped. Each input is read against a network base and
// from a file.
#pragma once

#include "FuzzSupport.h"
#include "media/engine/StreamAddress.h"
#include "playlist/PlaylistReader.h"
#include "playlist/PlaylistWriter.h"
#include "util/WebAddress.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

inline std::string AsStd(const CMyString& strText)
{
    return std::string(strText.GetText(), strText.GetLength());
}

inline bool IsCleanField(const CMyString& strField)
{
    const std::string strText = AsStd(strField);
    return strText.size() <= CPlaylistReader::kMaxFieldBytes && IsValidUtf8(strText) &&
           !HasControlByte(strField);
}

inline bool IsTrimmed(std::string_view text)
{
    return text.empty() || (text.front() != ' ' && text.back() != ' ');
}

inline void CheckGroup(const CMyString& strGroup)
{
    std::string_view rest = strGroup.GetText();
    while (!rest.empty()) {
        const size_t uSlash = std::min(rest.find('/'), rest.size());
        const std::string_view level = rest.substr(0, uSlash);
        Check(!level.empty() && IsTrimmed(level), "group levels are trimmed and never empty");
        rest.remove_prefix(uSlash);
        if (!rest.empty()) {
            rest.remove_prefix(1);
            Check(!rest.empty(), "a group does not end with a separator");
        }
    }
}

inline void CheckEntry(const CPlaylistEntry& entry)
{
    Check(!entry.strTitle.IsEmpty(), "every entry has a title");
    Check(IsCleanField(entry.strTitle) && IsTrimmed(entry.strTitle.GetText()), "titles are clean fields");
    Check(IsCleanField(entry.strGroup) && IsCleanField(entry.strLogo), "groups and logos are clean fields");
    Check(entry.nWeb == 0 || entry.nWeb == 1, "a station is a stream or a web page");
    if (entry.nWeb == 1) {
        Check(IsWebPageAddress(entry.strAddress) && !entry.strAddress.EqualsNoCase("about:blank"),
              "a web page passes the page gate and is no empty page");
    } else {
        Check(CStreamAddress::IsPlayable(entry.strAddress), "a stream passes the stream gate");
    }
    Check(entry.strAddress.GetLength() <= CPlaylistReader::kMaxLineBytes, "an address fits a line");
    Check(entry.strLogo.IsEmpty() || IsBrowserAddress(entry.strLogo), "a logo passes the browser gate");
    Check(AsStd(entry.strGroup).find('"') == std::string::npos, "a group holds no double quote");
    CheckGroup(entry.strGroup);
}

inline bool SameEntry(const CPlaylistEntry& first, const CPlaylistEntry& second)
{
    return first.strTitle == second.strTitle && first.strAddress == second.strAddress &&
           first.strLogo == second.strLogo && first.strGroup == second.strGroup && first.nWeb == second.nWeb;
}

inline void CheckRoundTrip(const std::vector<CPlaylistEntry>& entries, const CMyString& strBase)
{
    const std::string strWritten = CPlaylistWriter::WriteM3u(entries);
    Check(static_cast<size_t>(std::count(strWritten.begin(), strWritten.end(), '\n')) ==
              1 + 2 * entries.size(),
          "the writer spends two lines on a station");
    CPlaylistReader::Result again;
    Check(CPlaylistReader::Read(strWritten, strBase, again), "a written playlist reads");
    Check(again.nSkipped == 0 && again.entries.size() == entries.size(), "a written playlist reads whole");
    for (size_t i = 0; i < entries.size(); ++i) {
        Check(SameEntry(entries[i], again.entries[i]), "a written station reads back the same");
    }
}

inline void CheckRead(std::string_view bytes, const CMyString& strBase, CPlaylistReader::Format format)
{
    CPlaylistReader::Result result;
    if (!CPlaylistReader::Read(bytes, strBase, result)) {
        Check(!result.strError.IsEmpty() && result.entries.empty(),
              "a failed read says why and keeps nothing");
        return;
    }
    Check(result.strError.IsEmpty(), "a read without error has no error text");
    Check(result.format == CPlaylistReader::Detect(bytes, strBase), "the detected format is read");
    Check(format == CPlaylistReader::Format::None || result.format == format, "the forced format is read");
    Check(result.entries.size() <= CPlaylistReader::kMaxEntries, "at most kMaxEntries stations");
    for (const CPlaylistEntry& entry : result.entries) {
        CheckEntry(entry);
    }
    CheckRoundTrip(result.entries, strBase);
}

// Reads the playlist as the program would from the network and from a file;
// a format other than None is the one the bytes must read as.
inline void CheckPlaylist(std::string_view bytes, const char* pName, CPlaylistReader::Format format)
{
    CheckRead(bytes, ("http://host.example/lists/" + std::string(pName) + "?key=1").c_str(), format);
    CheckRead(bytes, ("/home/user/" + std::string(pName)).c_str(), format);
}
