/*
 * Keeps My Stations' folder tree, the tail of the shared record array and the tree model's rows in
 * step. Each edit changes the folder objects, then Relayout rebuilds the array's tail from
 * m_nFirstRecord in tree order and rewrites the record index each row carries as item data, since
 * every record after the change may have moved. Rows are made lazily: a folder shows rows for its
 * first m_nStationsShown stations and, once m_bOpened, for all its sub-folders. ShowRows, Place
 * and Detach keep the station rows on such a prefix. Edits end with Save, which serializes on this
 * thread and queues the write on the one-thread writer.
 */
#include "catalogue/MyStations.h"

#include "catalogue/FolderEntries.h"
#include "platform/AtomicFile.h"
#include "platform/Logging.h"

#include <algorithm>

namespace {

// There is more to show when an unopened folder has sub-folders (their rows come only on opening)
// or when some stations still lack rows. An empty folder has none.
bool HasHiddenChildren(const CStationFolder& folder)
{
    return (!folder.m_bOpened && !folder.GetFolders().empty()) ||
           folder.m_nStationsShown < folder.GetStations().size();
}

} // namespace

CMyStations::CMyStations(CStationTreeModel& tree, CArrayPtr& records) : m_tree(tree), m_records(records)
{
    // With one thread, each queued write runs after the one before, so the file ends as the latest
    // Save left it.
    m_writer.setMaxThreadCount(1);
}

CMyStations::~CMyStations()
{
    // The user's stations are never lost to a quick exit.
    WaitForSaves();
}

void CMyStations::Attach(std::unique_ptr<CStationFolder> pRoot)
{
    // Once only: a second call keeps the attached folder, and the folder passed in is dropped.
    if (m_pRoot != nullptr) {
        return;
    }
    m_pRoot = pRoot != nullptr ? std::move(pRoot) : std::make_unique<CStationFolder>(kCaption);
    m_pRoot->SetName(kCaption);
    // The root has no parent, so Owns stops its walk at this record.
    m_pRoot->GetRecord().m_pParent = nullptr;
    m_pRoot->GetRecord().m_strPathRoot = kCaption;
    Register(*m_pRoot);
    // Every record from this index to the end of the array is My Stations'; Relayout truncates
    // back to it.
    m_nFirstRecord = m_records.GetCount();
    m_pRoot->AppendRecords(m_records);
    ++m_uChanges;
    // The tree's requests for more children come to Fetch, which ignores rows whose data is
    // outside My Stations.
    m_tree.SetFetcher([this](Handle hItem) { Fetch(hItem); });
    // -1 appends the row last among the top items; its data is the record index m_nFirstRecord.
    MakeRow(m_pRoot->GetRecord(), CStationTreeModel::kRoot, -1, m_nFirstRecord);
}

bool CMyStations::Owns(const CCatalogItem* pRecord) const
{
    if (m_pRoot == nullptr || pRecord == nullptr) {
        return false;
    }
    // Climbs to the topmost record. Ownership means that top is the root's record, so records of
    // other categories fail.
    while (pRecord->m_pParent != nullptr) {
        pRecord = pRecord->m_pParent;
    }
    return pRecord == &m_pRoot->GetRecord();
}

CStationFolder* CMyStations::FolderOf(const CCatalogItem* pRecord) const
{
    if (pRecord == nullptr) {
        return nullptr;
    }
    // A folder record is looked up itself and a station by its parent record. A folder that is not
    // registered (removed, or not My Stations') gives null.
    const auto found = m_folders.find(pRecord->IsFolder() ? pRecord : pRecord->m_pParent);
    return found == m_folders.end() ? nullptr : found->second;
}

std::vector<CMyString> CMyStations::GetFolderPaths() const
{
    std::vector<CMyString> paths;
    if (m_pRoot != nullptr) {
        // The empty path stands for My Stations itself and comes first.
        paths.emplace_back();
        m_pRoot->CollectFolderPaths(m_pRoot.get(), paths);
    }
    return paths;
}

CCatalogItem* CMyStations::AddStation(CStationFolder& folder, const CPlaylistEntry& entry)
{
    CCatalogItem* pStation = Place(folder, CStationFolder::MakeStation(entry));
    Save();
    return pStation;
}

CCatalogItem* CMyStations::Place(CStationFolder& folder, std::unique_ptr<CCatalogItem> pRecord)
{
    CCatalogItem* pStation = folder.AddStation(std::move(pRecord));
    Relayout();
    const Handle hFolder = folder.GetRecord().m_hTreeItem;
    // This is the index of the station just appended, e.g. 3 in a folder that now holds four. The
    // row is made only when exactly 3 rows already show, which keeps the rows on a prefix of the
    // stations.
    const auto nIndex = static_cast<uint32_t>(folder.GetStations().size() - 1);
    // A row only when the rows before it are there; otherwise it comes with them.
    if (hFolder != 0 && folder.m_bOpened && folder.m_nStationsShown == nIndex) {
        MakeRow(*pStation, hFolder, -1, folder.m_nFirstStationIndex + nIndex);
        ++folder.m_nStationsShown;
    }
    // A folder that is open but shows only part of its stations keeps its has-more mark, so the
    // new station comes with a later fetch.
    m_tree.SetHasMore(hFolder, HasHiddenChildren(folder));
    return pStation;
}

CStationFolder* CMyStations::AddFolder(CStationFolder& parent, const CMyString& strName)
{
    return Adopt(parent, std::make_unique<CStationFolder>(strName));
}

CStationFolder* CMyStations::FolderAt(const CMyString& strPath)
{
    CStationFolder* pFolder = m_pRoot.get();
    // Splits on '/', trims each level and skips empty ones, so " News//Local/ " reaches the same
    // folder as "News/Local". Each missing level is made by AddFolder, which saves.
    std::string_view path(strPath.GetText(), strPath.GetLength());
    while (!path.empty()) {
        const size_t nSlash = path.find('/');
        const std::string_view level = path.substr(0, nSlash);
        path = nSlash == std::string_view::npos ? std::string_view() : path.substr(nSlash + 1);
        CMyString strLevel(level.data(), static_cast<uint32_t>(level.size()));
        strLevel.Trim();
        if (strLevel.IsEmpty()) {
            continue;
        }
        CStationFolder* pChild = pFolder->FindChild(strLevel);
        pFolder = pChild != nullptr ? pChild : AddFolder(*pFolder, strLevel);
    }
    return pFolder;
}

CStationFolder* CMyStations::Adopt(CStationFolder& parent, std::unique_ptr<CStationFolder> pFolder)
{
    pFolder->SetName(parent.UniqueChildName(pFolder->GetName()));
    CStationFolder* pAdopted = parent.AddFolder(std::move(pFolder));
    // The whole subtree is registered, so FolderOf also finds the nested folders of an import.
    Register(*pAdopted);
    Relayout();
    const Handle hParent = parent.GetRecord().m_hTreeItem;
    if (hParent != 0 && parent.m_bOpened) {
        // Sub-folder rows come before station rows, so the new folder, last of the folders, goes
        // at row folders-1. An unopened parent gets this row later, when ShowRows opens it.
        MakeRow(pAdopted->GetRecord(), hParent, static_cast<int>(parent.GetFolders().size() - 1),
                pAdopted->m_nRecordIndex);
    }
    m_tree.SetHasMore(hParent, HasHiddenChildren(parent));
    Save();
    return pAdopted;
}

void CMyStations::UpdateStation(CCatalogItem& station, const CPlaylistEntry& entry, CStationFolder& folder)
{
    // A new picture address voids the downloaded icon file. A station with a row asks for the new
    // picture at once; one without a row gets it when MakeRow makes its row.
    if (station.m_strIconAddress != entry.strLogo) {
        station.m_strIconAddress = entry.strLogo;
        station.m_strIconFile.Empty();
        if (station.m_hTreeItem != 0 && m_iconRequest) {
            m_iconRequest(station, station.m_hTreeItem);
        }
    }
    station.m_nWeb = entry.nWeb;
    station.m_strAddress = entry.strAddress;
    station.m_strCaption = entry.strTitle;
    // The search compares with the lower-cased caption; the change count tells search indexes made
    // earlier to rebuild.
    station.m_strSearchName = entry.strTitle;
    station.m_strSearchName.MakeLower();
    ++m_uChanges;
    m_tree.SetItemText(station.m_hTreeItem, station.m_strCaption);
    // The station moves only to a different folder, where Place appends it last and renumbers the
    // records. Otherwise the records keep their places and need no Relayout.
    if (FolderOf(&station) != &folder) {
        if (std::unique_ptr<CCatalogItem> pStation = Detach(station)) {
            Place(folder, std::move(pStation));
        }
    }
    Save();
}

void CMyStations::RenameFolder(CStationFolder& folder, const CMyString& strName)
{
    // My Stations itself keeps its caption. An empty or unchanged name is ignored, so no save
    // follows.
    if (&folder == m_pRoot.get() || strName.IsEmpty() || strName == folder.GetName()) {
        return;
    }
    CStationFolder* pParent = folder.GetParent();
    folder.SetName(pParent != nullptr ? pParent->UniqueChildName(strName) : strName);
    ++m_uChanges;
    m_tree.SetItemText(folder.GetRecord().m_hTreeItem, folder.GetName());
    Save();
}

void CMyStations::Remove(CCatalogItem& record)
{
    // The root cannot be removed, and records outside My Stations are ignored.
    if (!Owns(&record) || &record == &m_pRoot->GetRecord()) {
        return;
    }
    if (record.IsFolder()) {
        CStationFolder* pFolder = FolderOf(&record);
        CStationFolder* pParent = pFolder->GetParent();
        // The row is removed before ForgetRows clears its handle. ForgetRows then zeroes every
        // handle under the folder, so none points at the removed rows.
        m_tree.RemoveItem(record.m_hTreeItem);
        ForgetRows(*pFolder);
        // Unregistered so that FolderOf no longer finds the removed folders, while Bury keeps them
        // alive.
        Unregister(*pFolder);
        Bury(pParent->TakeFolder(pFolder));
        m_tree.SetHasMore(pParent->GetRecord().m_hTreeItem, HasHiddenChildren(*pParent));
    } else {
        Bury(Detach(record));
    }
    // Drops the removed records from the array's tail and renumbers the rows that are left.
    Relayout();
    Save();
}

CMyStations::Handle CMyStations::EnsureTreeItem(CCatalogItem& record)
{
    // Records outside My Stations, and records that already have a row, come back with their
    // current handle.
    if (!Owns(&record) || record.m_hTreeItem != 0) {
        return record.m_hTreeItem;
    }
    CStationFolder* pFolder = FolderOf(&record);
    if (record.IsFolder()) {
        CStationFolder* pParent = pFolder->GetParent();
        // The recursion makes the rows from the root down. Opening the parent makes all its
        // sub-folder rows, this one's among them.
        EnsureTreeItem(pParent->GetRecord());
        ShowRows(*pParent, 0);
    } else {
        EnsureTreeItem(pFolder->GetRecord());
        // Makes rows up to and including the station. For a station at index 4500 in a folder
        // showing none: nEnd = min(count, max(4501, 0 + 2000)) = 4501.
        ShowRows(*pFolder, static_cast<uint32_t>(pFolder->IndexOfStation(&record) + 1));
    }
    return record.m_hTreeItem;
}

std::string CMyStations::Serialize() const
{
    if (m_pRoot == nullptr) {
        return {};
    }
    // The folders go first, so that empty ones are kept and all keep their order.
    std::string strText = "#EXTM3U\n";
    for (const CMyString& strPath : GetFolderPaths()) {
        if (!strPath.IsEmpty()) {
            strText += kFolderLine;
            strText += strPath.GetText();
            strText += '\n';
        }
    }
    // Then come the entries of every record from the root's index to the array's end, in tree
    // order.
    CFolderEntries::AppendEntries(m_records, m_pRoot->m_nRecordIndex, strText);
    return strText;
}

bool CMyStations::Save()
{
    // Nothing is written without a file path or before Attach.
    if (m_strFile.IsEmpty() || m_pRoot == nullptr) {
        return false;
    }
    // The text is serialized here, on the caller's thread, and copied with the path into the task,
    // so the writer thread never reads the records. True means only that the write was queued; a
    // failed write is only logged.
    m_writer.start([strFile = m_strFile, strText = Serialize()] {
        if (!CAtomicFile::Write(strFile, strText)) {
            qCWarning(lcUser, "My Stations could not be saved to %s", strFile.GetText());
        }
    });
    return true;
}

void CMyStations::WaitForSaves()
{
    m_writer.waitForDone();
}

void CMyStations::Relayout()
{
    // Removes My Stations' tail; AppendRecords then lays out all its records again in tree order.
    if (m_records.GetCount() > m_nFirstRecord) {
        m_records.RemoveRange(m_nFirstRecord, m_records.GetCount() - m_nFirstRecord, false);
    }
    m_pRoot->AppendRecords(m_records);
    ++m_uChanges;
    // The rows carry their records' indexes, which have moved.
    std::vector<CStationFolder*> pending{m_pRoot.get()};
    // An explicit stack visits every folder; the order does not matter, since each row's index is
    // set on its own. Only the first m_nStationsShown stations have rows, so only those are
    // updated.
    while (!pending.empty()) {
        CStationFolder* pFolder = pending.back();
        pending.pop_back();
        m_tree.SetItemData(pFolder->GetRecord().m_hTreeItem, pFolder->m_nRecordIndex);
        for (uint32_t i = 0; i < pFolder->m_nStationsShown; ++i) {
            m_tree.SetItemData(pFolder->GetStations()[i]->m_hTreeItem, pFolder->m_nFirstStationIndex + i);
        }
        for (const auto& pChild : pFolder->GetFolders()) {
            pending.push_back(pChild.get());
        }
    }
}

void CMyStations::ShowRows(CStationFolder& folder, uint32_t nStationsUpTo)
{
    const Handle hFolder = folder.GetRecord().m_hTreeItem;
    // A folder without a row has nowhere to put child rows.
    if (hFolder == 0) {
        return;
    }
    // On the first opening, all sub-folder rows are made in one append batch, ahead of any station
    // row.
    if (!folder.m_bOpened) {
        folder.m_bOpened = true;
        m_tree.BeginAppend(hFolder, static_cast<int>(folder.GetFolders().size()));
        for (const auto& pChild : folder.GetFolders()) {
            MakeRow(pChild->GetRecord(), hFolder, -1, pChild->m_nRecordIndex);
        }
        m_tree.EndAppend();
    }
    const auto nStations = static_cast<uint32_t>(folder.GetStations().size());
    // Shows the next kRowsPerFetch stations, or more if needed to reach nStationsUpTo. With 5000
    // stations and 2000 shown, a fetch gives min(5000, max(0, 4000)) = 4000, and the next one
    // gives 5000.
    const uint32_t nEnd =
        std::min(nStations, std::max(nStationsUpTo, folder.m_nStationsShown + kRowsPerFetch));
    if (nEnd > folder.m_nStationsShown) {
        m_tree.BeginAppend(hFolder, static_cast<int>(nEnd - folder.m_nStationsShown));
        for (uint32_t i = folder.m_nStationsShown; i < nEnd; ++i) {
            MakeRow(*folder.GetStations()[i], hFolder, -1, folder.m_nFirstStationIndex + i);
        }
        m_tree.EndAppend();
        folder.m_nStationsShown = nEnd;
    }
    // The mark clears once every sub-folder and station has a row.
    m_tree.SetHasMore(hFolder, HasHiddenChildren(folder));
}

CMyStations::Handle CMyStations::MakeRow(CCatalogItem& record, Handle hParent, int nRow, uint32_t nIndex)
{
    // -1 appends the row. The item data is the record's index in the array, which Fetch reads back
    // and Relayout rewrites.
    const Handle hItem = m_tree.InsertItem(hParent, record.m_strCaption, nRow);
    m_tree.SetItemData(hItem, nIndex);
    record.m_hTreeItem = hItem;
    // A folder row gets the expander when something under it is not yet shown; a station row with
    // a picture address starts its icon download.
    if (record.IsFolder()) {
        m_tree.SetHasMore(hItem, HasHiddenChildren(*FolderOf(&record)));
    } else if (m_iconRequest && !record.m_strIconAddress.IsEmpty()) {
        m_iconRequest(record, hItem);
    }
    return hItem;
}

void CMyStations::Fetch(Handle hItem)
{
    const intptr_t nIndex = m_tree.GetItemData(hItem);
    // Rows whose data is outside My Stations' tail are ignored.
    if (nIndex < m_nFirstRecord || static_cast<uint64_t>(nIndex) >= m_records.GetCount()) {
        return;
    }
    const auto* pRecord = static_cast<const CCatalogItem*>(m_records.GetAt(static_cast<uint32_t>(nIndex)));
    // Station rows have nothing to fetch.
    if (CStationFolder* pFolder = pRecord->IsFolder() ? FolderOf(pRecord) : nullptr) {
        ShowRows(*pFolder, 0);
    }
}

void CMyStations::ForgetRows(CStationFolder& folder)
{
    // Afterwards the folder looks as if it was never opened, so a later ShowRows rebuilds its
    // rows. Stations past m_nStationsShown had no handle to clear.
    folder.GetRecord().m_hTreeItem = 0;
    for (uint32_t i = 0; i < folder.m_nStationsShown; ++i) {
        folder.GetStations()[i]->m_hTreeItem = 0;
    }
    folder.m_bOpened = false;
    folder.m_nStationsShown = 0;
    for (const auto& pChild : folder.GetFolders()) {
        ForgetRows(*pChild);
    }
}

void CMyStations::Register(CStationFolder& folder)
{
    // Keyed by the folder's record, so FolderOf can go from a record to its folder; the children
    // are registered too.
    m_folders[&folder.GetRecord()] = &folder;
    for (const auto& pChild : folder.GetFolders()) {
        Register(*pChild);
    }
}

void CMyStations::Unregister(CStationFolder& folder)
{
    m_folders.erase(&folder.GetRecord());
    for (const auto& pChild : folder.GetFolders()) {
        Unregister(*pChild);
    }
}

void CMyStations::Bury(std::unique_ptr<CCatalogItem> pRecord)
{
    if (pRecord != nullptr) {
        m_buriedRecords.push_back(std::move(pRecord));
    }
}

void CMyStations::Bury(std::unique_ptr<CStationFolder> pFolder)
{
    if (pFolder != nullptr) {
        m_buriedFolders.push_back(std::move(pFolder));
    }
}

std::unique_ptr<CCatalogItem> CMyStations::Detach(CCatalogItem& station)
{
    // Gives null, changing nothing, for a station outside any registered folder.
    CStationFolder* pFolder = FolderOf(&station);
    if (pFolder == nullptr) {
        return nullptr;
    }
    const intptr_t nIndex = pFolder->IndexOfStation(&station);
    // Only stations inside the shown prefix have rows. Removing one shortens the prefix by one, so
    // the rows still cover the first m_nStationsShown stations.
    if (nIndex >= 0 && static_cast<uint32_t>(nIndex) < pFolder->m_nStationsShown) {
        m_tree.RemoveItem(station.m_hTreeItem);
        --pFolder->m_nStationsShown;
    }
    // The handle is cleared so that Place decides anew whether the moved station gets a row. The
    // caller must call Relayout, since the records' indexes are now stale.
    station.m_hTreeItem = 0;
    return pFolder->TakeStation(&station);
}
