/*
 * Turns My Stations' file into a station folder: the playlist reader gives the entries,
 * FolderLines gives the folder paths, and CStationFolder::FromEntries joins them. Whenever
 * something cannot be read, Problem copies the file aside under a free name before the message is
 * built, so the next save cannot overwrite the only full copy.
 */
#include "catalogue/MyStationsFile.h"

#include "catalogue/MyStations.h"
#include "platform/AtomicFile.h"
#include "playlist/PlaylistReader.h"
#include "settings/WorkingFolder.h"
#include "util/FileHandler.h"

#include <string>
#include <string_view>

namespace {

std::vector<CMyString> FolderLines(std::string_view text)
{
    std::vector<CMyString> paths;
    const std::string_view marker = CMyStations::kFolderLine;
    // Reads line by line, including a last line without a newline. A trailing carriage return is
    // dropped, so "#FOLDER:News/Local\r" gives "News/Local"; a marker with nothing after it is
    // ignored.
    for (size_t nStart = 0; nStart < text.size();) {
        size_t nEnd = text.find('\n', nStart);
        if (nEnd == std::string_view::npos) {
            nEnd = text.size();
        }
        std::string_view line = text.substr(nStart, nEnd - nStart);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.substr(0, marker.size()) == marker && line.size() > marker.size()) {
            line.remove_prefix(marker.size());
            paths.emplace_back(line.data(), static_cast<uint32_t>(line.size()));
        }
        nStart = nEnd + 1;
    }
    return paths;
}

// A name beside the file that no earlier copy has taken.
CMyString CopyAside(const CMyString& strFile)
{
    // Tries "name.unread", then "name.unread-2", up to "-999". Gives an empty name when all are
    // taken or the copy fails.
    for (int nCopy = 1; nCopy < 1000; ++nCopy) {
        CMyString strAside = strFile;
        strAside += CMyStationsFile::kAsideSuffix;
        if (nCopy > 1) {
            strAside += ("-" + std::to_string(nCopy)).c_str();
        }
        if (!CFileHandler::FileExists(strAside)) {
            return CFileHandler::CopyFile(strFile, strAside, false) ? strAside : CMyString();
        }
    }
    return {};
}

CMyString Problem(const CMyString& strWhat, const CMyString& strFile)
{
    CMyString strProblem = strWhat;
    const CMyString strAside = CopyAside(strFile);
    // Without a copy, the message stands alone.
    if (!strAside.IsEmpty()) {
        strProblem += "\nThe file as it was is kept as ";
        strProblem += CFileHandler::ToSystemPath(strAside).string().c_str();
    }
    return strProblem;
}

} // namespace

CMyString CMyStationsFile::DefaultPath()
{
    CMyString strFolder = GetMainFolder();
    if (strFolder.IsEmpty()) {
        return {};
    }
    strFolder += CMyStations::kFileName;
    return strFolder;
}

std::unique_ptr<CStationFolder> CMyStationsFile::Read(const CMyString& strFile, CMyString& strProblem)
{
    strProblem.Empty();
    // This runs first, before the file is checked or read.
    if (!strFile.IsEmpty()) {
        CAtomicFile::RemoveLeftovers(strFile);
    }
    std::string bytes;
    if (strFile.IsEmpty() || !CFileHandler::FileExists(strFile)) {
        return std::make_unique<CStationFolder>(CMyStations::kCaption);
    }
    // A file that exists but cannot be read gives an empty My Stations and the problem; the copy
    // aside keeps what the file held.
    if (!CFileHandler::ReadFile(strFile, bytes, kMaxBytes)) {
        strProblem = Problem("My Stations could not be read.", strFile);
        return std::make_unique<CStationFolder>(CMyStations::kCaption);
    }
    CPlaylistReader::Result result;
    // An empty file skips the reader and gives an empty folder without a problem. After a failed
    // or partial read, the entries that were read and the folder lines are still used.
    if (!bytes.empty() && !CPlaylistReader::Read(bytes, strFile, result)) {
        const std::string strWhat =
            "My Stations could not be read: " + std::string(result.strError.GetText()) + ".";
        strProblem = Problem(strWhat.c_str(), strFile);
    } else if (result.nSkipped > 0) {
        const std::string strWhat =
            "Some lines of My Stations could not be read (" + std::to_string(result.nSkipped) + ").";
        strProblem = Problem(strWhat.c_str(), strFile);
    }
    return CStationFolder::FromEntries(CMyStations::kCaption, result.entries, FolderLines(bytes));
}
