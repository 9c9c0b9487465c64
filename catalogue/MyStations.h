// CMyStations: the user's own folder of the station tree, "My Stations", kept
// in step with the catalogue's records and the tree's items. It sits after the
// home server's categories: its records are the tail of the catalogue's record
// array, in tree order, so the search and the Next and Previous steps walk
// them with the rest. Its folders show their sub-folders when first opened and
// their stations a chunk at a time, so a playlist of 200,000 stations costs
// tree rows only for what the user has seen; a record without a row gets one
// (with the rows above it) when it is selected. Every change goes to the file
// in the data folder, written on a thread of its own. Lives on the
// user-interface thread; not copyable.
#pragma once

#include "catalogue/StationFolder.h"
#include "catalogue/StationTreeModel.h"

#include <QThreadPool>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CMyStations
{
public:
    using Handle = CStationTreeModel::Handle;
    // Asked to start the download of a station's picture when it gets a row.
    using IconRequest = std::function<void(CCatalogItem& station, Handle hItem)>;

    static constexpr char kCaption[] = "My Stations";
    // In the main folder; extended M3U in UTF-8.
    static constexpr char kFileName[] = "My Stations.m3u8";
    // A line of the file naming a folder, so that empty folders are kept.
    static constexpr char kFolderLine[] = "#FOLDER:";
    static constexpr uint32_t kRowsPerFetch = 2000;

    CMyStations(CStationTreeModel& tree, CArrayPtr& records);
    ~CMyStations();
    CMyStations(const CMyStations&) = delete;
    CMyStations& operator=(const CMyStations&) = delete;

    void SetIconRequest(IconRequest request) { m_iconRequest = std::move(request); }
    // Where changes are saved; empty: they are not.
    void SetFile(const CMyString& strFile) { m_strFile = strFile; }
    const CMyString& GetFile() const { return m_strFile; }

    // Puts the folder (an empty one for null) after the tree's last top item
    // and its records after the last record, and opens it. Once only.
    void Attach(std::unique_ptr<CStationFolder> pRoot);
    bool IsAttached() const { return m_pRoot != nullptr; }
    CStationFolder* GetRoot() const { return m_pRoot.get(); }

    // Whether the record is My Stations' folder or lies inside it.
    bool Owns(const CCatalogItem* pRecord) const;
    // The folder of a folder record, or the folder a station sits in; null
    // for records that are not My Stations'.
    CStationFolder* FolderOf(const CCatalogItem* pRecord) const;
    // Every folder's path below My Stations, the top ("") first.
    std::vector<CMyString> GetFolderPaths() const;

    // The edits. Each keeps the records and the tree in step and saves.
    CCatalogItem* AddStation(CStationFolder& folder, const CPlaylistEntry& entry);
    // A new folder in pParent, named strName or, when taken, "strName (2)"...
    CStationFolder* AddFolder(CStationFolder& parent, const CMyString& strName);
    // The folder at the path below My Stations ("News/Local"), made level by
    // level where missing; My Stations itself for an empty path.
    CStationFolder* FolderAt(const CMyString& strPath);
    // Puts a folder made elsewhere (an import) into pParent, renamed as above.
    CStationFolder* Adopt(CStationFolder& parent, std::unique_ptr<CStationFolder> pFolder);
    // Gives the station the entry's texts and moves it into the folder.
    void UpdateStation(CCatalogItem& station, const CPlaylistEntry& entry, CStationFolder& folder);
    void RenameFolder(CStationFolder& folder, const CMyString& strName);
    // Removes a station or a folder with all it holds; My Stations itself
    // stays. The records live on, unseen, until the catalogue goes, since the
    // player view may still show a copy that points to them.
    void Remove(CCatalogItem& record);

    // The record's tree item, made now (with those of the folders above it)
    // when it has none; 0 for records that are not My Stations'.
    Handle EnsureTreeItem(CCatalogItem& record);
    // My Stations as the file holds it.
    std::string Serialize() const;
    // Counts the changes to My Stations' records and their names: a search
    // index made before a change is out of date.
    uint64_t GetChanges() const { return m_uChanges; }
    // Writes the file now, on the writer's thread; false when there is no file.
    bool Save();
    // Waits until every save asked for has been written.
    void WaitForSaves();

private:
    void Relayout();
    void ShowRows(CStationFolder& folder, uint32_t nStationsUpTo);
    Handle MakeRow(CCatalogItem& record, Handle hParent, int nRow, uint32_t nIndex);
    void Fetch(Handle hItem);
    void ForgetRows(CStationFolder& folder);
    void Register(CStationFolder& folder);
    void Unregister(CStationFolder& folder);
    void Bury(std::unique_ptr<CCatalogItem> pRecord);
    void Bury(std::unique_ptr<CStationFolder> pFolder);
    // Puts the record at the end of the folder, with a row when the folder shows its last station.
    CCatalogItem* Place(CStationFolder& folder, std::unique_ptr<CCatalogItem> pRecord);
    // Takes the station out of its folder and the tree, keeping its record.
    std::unique_ptr<CCatalogItem> Detach(CCatalogItem& station);

    CStationTreeModel& m_tree;
    CArrayPtr& m_records;
    IconRequest m_iconRequest;
    CMyString m_strFile;
    std::unique_ptr<CStationFolder> m_pRoot;
    uint32_t m_nFirstRecord = 0;
    uint64_t m_uChanges = 0;
    std::unordered_map<const CCatalogItem*, CStationFolder*> m_folders;
    // Removed records and folders, kept alive (see Remove).
    std::vector<std::unique_ptr<CCatalogItem>> m_buriedRecords;
    std::vector<std::unique_ptr<CStationFolder>> m_buriedFolders;
    // One thread, so saves land in the order they were made.
    QThreadPool m_writer;
};
