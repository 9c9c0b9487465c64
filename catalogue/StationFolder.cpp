/*
 * Builds and edits a tree of folders in which each folder owns its own record, its sub-folders and
 * its station records. AddFolder and AddStation link a child by setting both the folder's
 * m_pParent and the record's m_pParent, so caption paths built from records reach the folder.
 * FromEntries turns playlist entries into such a tree by resolving each group path with FindPath.
 * AppendRecords flattens the tree into the catalogue's record array and notes, in each folder, the
 * indexes the tree view reads.
 */
#include "catalogue/StationFolder.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace {

CMyString LowerCase(const CMyString& strText)
{
    CMyString strLower = strText;
    strLower.MakeLower();
    return strLower;
}

std::string_view Trimmed(std::string_view text)
{
    // Only spaces and tabs are stripped, from both ends.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string_view ViewOf(const CMyString& strText)
{
    return {strText.GetText(), strText.GetLength()};
}

} // namespace

CStationFolder::CStationFolder(const CMyString& strName) : m_pRecord(std::make_unique<CCatalogItem>())
{
    m_pRecord->m_strAddress = CCatalogItem::kFolderAddress;
    SetName(strName);
}

CStationFolder::~CStationFolder() = default;

void CStationFolder::SetName(const CMyString& strName)
{
    // A name is one level of a folder path on one line of the file.
    std::string strClean(strName.GetText(), strName.GetLength());
    for (char& ch : strClean) {
        if (ch == '/') {
            ch = '-';
        } else if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) {
            ch = ' ';
        }
    }
    m_pRecord->m_strCaption = strClean.c_str();
    // Trimming after the replacements means a name made only of tabs ends up empty.
    m_pRecord->m_strCaption.Trim();
    // Search names are kept lower case because queries are matched against them already lowered.
    m_pRecord->m_strSearchName = LowerCase(m_pRecord->m_strCaption);
}

std::unique_ptr<CCatalogItem> CStationFolder::MakeStation(CPlaylistEntry entry)
{
    auto pStation = std::make_unique<CCatalogItem>();
    pStation->m_nKind = CCatalogItem::kStation;
    pStation->m_nWeb = entry.nWeb;
    // The lower-case search name is taken before the title is moved into the caption.
    pStation->m_strSearchName = LowerCase(entry.strTitle);
    pStation->m_strCaption = std::move(entry.strTitle);
    pStation->m_strAddress = std::move(entry.strAddress);
    pStation->m_strIconAddress = std::move(entry.strLogo);
    return pStation;
}

std::unique_ptr<CStationFolder> CStationFolder::FromEntries(const CMyString& strName,
                                                            std::vector<CPlaylistEntry>& entries,
                                                            const std::vector<CMyString>& folderPaths)
{
    auto pTop = std::make_unique<CStationFolder>(strName);
    // The listed folders are created first, so they come before any folder that only the entries'
    // groups create.
    for (const CMyString& strPath : folderPaths) {
        pTop->FindPath(ViewOf(strPath), true);
    }
    // Playlists name the same group thousands of times, mostly in runs: each
    // is looked up once.
    std::unordered_map<std::string, CStationFolder*> groups;
    std::string strLastGroup;
    CStationFolder* pLastFolder = pTop.get();
    for (CPlaylistEntry& entry : entries) {
        const std::string_view group = ViewOf(entry.strGroup);
        // strLastGroup starts empty, so leading entries with no group go straight into pTop
        // without a lookup. FindPath of an empty path would also return pTop.
        if (group != strLastGroup) {
            strLastGroup = group;
            auto found = groups.find(strLastGroup);
            if (found == groups.end()) {
                // The map is keyed by the raw group text. "News/Local" and "News / Local" are two
                // keys, but FindPath trims each level, so both resolve to the same folder.
                found = groups.emplace(strLastGroup, pTop->FindPath(group, true)).first;
            }
            pLastFolder = found->second;
        }
        pLastFolder->AddStation(MakeStation(std::move(entry)));
    }
    return pTop;
}

CStationFolder* CStationFolder::FindChild(const CMyString& strName) const
{
    for (const auto& pFolder : m_folders) {
        if (pFolder->GetName() == strName) {
            return pFolder.get();
        }
    }
    return nullptr;
}

CStationFolder* CStationFolder::FindPath(std::string_view path, bool bCreate)
{
    CStationFolder* pFolder = this;
    // Empty levels are skipped: "/News/ Local/" walks "News" then "Local". When a level is missing
    // and bCreate is false, pFolder becomes null, the loop stops and null is returned.
    while (!path.empty() && pFolder != nullptr) {
        const size_t nSlash = path.find('/');
        const std::string_view level = Trimmed(path.substr(0, nSlash));
        path = nSlash == std::string_view::npos ? std::string_view() : path.substr(nSlash + 1);
        if (level.empty()) {
            continue;
        }
        const CMyString strLevel(level.data(), static_cast<uint32_t>(level.size()));
        CStationFolder* pChild = pFolder->FindChild(strLevel);
        if (pChild == nullptr && bCreate) {
            pChild = pFolder->AddFolder(std::make_unique<CStationFolder>(strLevel));
        }
        pFolder = pChild;
    }
    return pFolder;
}

CMyString CStationFolder::PathBelow(const CStationFolder* pTop) const
{
    std::vector<const CMyString*> levels;
    // Climbs until pTop or the root; if pTop is not above this folder, the path runs up to the
    // root.
    for (const CStationFolder* pFolder = this; pFolder != nullptr && pFolder != pTop;
         pFolder = pFolder->m_pParent) {
        levels.push_back(&pFolder->GetName());
    }
    CMyString strPath;
    // Levels were gathered bottom-up and are joined top-down: Local inside News inside pTop gives
    // "News/Local".
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        if (!strPath.IsEmpty()) {
            strPath += "/";
        }
        strPath += **it;
    }
    return strPath;
}

CMyString CStationFolder::UniqueChildName(const CMyString& strName) const
{
    CMyString strCandidate = strName;
    // With "Rock" and "Rock (2)" already present, this returns "Rock (3)".
    for (int nCopy = 2; FindChild(strCandidate) != nullptr; ++nCopy) {
        strCandidate = strName;
        strCandidate += (" (" + std::to_string(nCopy) + ")").c_str();
    }
    return strCandidate;
}

CStationFolder* CStationFolder::AddFolder(std::unique_ptr<CStationFolder> pFolder)
{
    pFolder->m_pParent = this;
    // Both links are set: the folder's own parent, and its record's parent, so the record's
    // caption path passes through this folder.
    pFolder->m_pRecord->m_pParent = m_pRecord.get();
    m_folders.push_back(std::move(pFolder));
    return m_folders.back().get();
}

std::unique_ptr<CStationFolder> CStationFolder::TakeFolder(const CStationFolder* pFolder)
{
    const auto found = std::find_if(m_folders.begin(), m_folders.end(),
                                    [pFolder](const auto& pChild) { return pChild.get() == pFolder; });
    if (found == m_folders.end()) {
        return nullptr;
    }
    std::unique_ptr<CStationFolder> pTaken = std::move(*found);
    m_folders.erase(found);
    // Unlinks the folder from this tree only; AddFolder sets its links again when it is put
    // somewhere else.
    pTaken->m_pParent = nullptr;
    return pTaken;
}

CCatalogItem* CStationFolder::AddStation(std::unique_ptr<CCatalogItem> pStation)
{
    // The station's record now counts this folder's record as its parent.
    pStation->m_pParent = m_pRecord.get();
    m_stations.push_back(std::move(pStation));
    return m_stations.back().get();
}

std::unique_ptr<CCatalogItem> CStationFolder::TakeStation(const CCatalogItem* pStation)
{
    const intptr_t nIndex = IndexOfStation(pStation);
    if (nIndex < 0) {
        return nullptr;
    }
    std::unique_ptr<CCatalogItem> pTaken = std::move(m_stations[static_cast<size_t>(nIndex)]);
    m_stations.erase(m_stations.begin() + nIndex);
    return pTaken;
}

intptr_t CStationFolder::IndexOfStation(const CCatalogItem* pStation) const
{
    const auto found = std::find_if(m_stations.begin(), m_stations.end(),
                                    [pStation](const auto& pChild) { return pChild.get() == pStation; });
    return found == m_stations.end() ? -1 : found - m_stations.begin();
}

bool CStationFolder::Contains(const CStationFolder* pFolder) const
{
    // Walks up from pFolder, so this returns true for this folder itself and for anything at any
    // depth inside it.
    for (; pFolder != nullptr; pFolder = pFolder->m_pParent) {
        if (pFolder == this) {
            return true;
        }
    }
    return false;
}

void CStationFolder::AppendRecords(CArrayPtr& records)
{
    // The order is this folder's record, then every sub-folder's records, then its own stations.
    // For example, a top folder holding one sub-folder with 2 stations, plus 1 station of its own,
    // gets top 0, sub-folder 1, its stations 2 and 3, and the top's station 4.
    m_nRecordIndex = records.Add(m_pRecord.get());
    for (const auto& pFolder : m_folders) {
        pFolder->AppendRecords(records);
    }
    // The index the first own station will take, recorded after all sub-folders have been
    // appended: 4 in the example above.
    m_nFirstStationIndex = records.GetCount();
    for (const auto& pStation : m_stations) {
        records.Add(pStation.get());
    }
}

uint64_t CStationFolder::CountRecords() const
{
    // One record for the folder itself plus one per station here; sub-folders add theirs
    // recursively.
    uint64_t nCount = 1 + m_stations.size();
    for (const auto& pFolder : m_folders) {
        nCount += pFolder->CountRecords();
    }
    return nCount;
}

uint64_t CStationFolder::CountStations() const
{
    uint64_t nCount = m_stations.size();
    for (const auto& pFolder : m_folders) {
        nCount += pFolder->CountStations();
    }
    return nCount;
}

void CStationFolder::CollectFolderPaths(const CStationFolder* pTop, std::vector<CMyString>& paths) const
{
    // pTop itself is skipped, so only folders below it are listed, each parent before its
    // children. Passing the list to FromEntries rebuilds them, including the empty ones.
    if (this != pTop) {
        paths.push_back(PathBelow(pTop));
    }
    for (const auto& pFolder : m_folders) {
        pFolder->CollectFolderPaths(pTop, paths);
    }
}
