// CStationFolder: a folder of My Stations and everything in it: its own
// record, the folders inside it and the records of its stations, in the order
// the tree shows them (folders first, then stations). It owns all of them, so
// a folder built from a playlist on a worker thread is handed to the
// user-interface thread whole. The records point to their folder's record as
// every catalogue record does, so caption paths and the search work unchanged.
// Not copyable.
#pragma once

#include "catalogue/CatalogItem.h"
#include "playlist/PlaylistEntry.h"
#include "util/ArrayString.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CStationFolder
{
public:
    explicit CStationFolder(const CMyString& strName);
    ~CStationFolder();
    CStationFolder(const CStationFolder&) = delete;
    CStationFolder& operator=(const CStationFolder&) = delete;

    // A folder holding the entries, each in the sub-folder its group names
    // (levels split at "/"), after the empty folders listed in folderPaths.
    // The entries' texts are moved into the records.
    static std::unique_ptr<CStationFolder> FromEntries(const CMyString& strName,
                                                       std::vector<CPlaylistEntry>& entries,
                                                       const std::vector<CMyString>& folderPaths = {});
    // A station record of the entry's texts, in no folder yet.
    static std::unique_ptr<CCatalogItem> MakeStation(CPlaylistEntry entry);

    CCatalogItem& GetRecord() { return *m_pRecord; }
    const CCatalogItem& GetRecord() const { return *m_pRecord; }
    const CMyString& GetName() const { return m_pRecord->m_strCaption; }
    // Takes the name as one level: "/" becomes "-", control bytes spaces.
    void SetName(const CMyString& strName);
    CStationFolder* GetParent() const { return m_pParent; }
    const std::vector<std::unique_ptr<CStationFolder>>& GetFolders() const { return m_folders; }
    const std::vector<std::unique_ptr<CCatalogItem>>& GetStations() const { return m_stations; }
    // The sub-folder of that name, or null.
    CStationFolder* FindChild(const CMyString& strName) const;
    // The folder at a path below this one ("News/Local"), made level by
    // level when missing and bCreate is set; this folder for an empty path.
    CStationFolder* FindPath(std::string_view path, bool bCreate);
    // The path of this folder below pTop, levels joined with "/"; empty for pTop.
    CMyString PathBelow(const CStationFolder* pTop) const;
    // A name for a new sub-folder: strName, else "strName (2)", "(3)", ...
    CMyString UniqueChildName(const CMyString& strName) const;

    CStationFolder* AddFolder(std::unique_ptr<CStationFolder> pFolder);
    std::unique_ptr<CStationFolder> TakeFolder(const CStationFolder* pFolder);
    CCatalogItem* AddStation(std::unique_ptr<CCatalogItem> pStation);
    std::unique_ptr<CCatalogItem> TakeStation(const CCatalogItem* pStation);
    // The station's place among this folder's stations, or -1.
    intptr_t IndexOfStation(const CCatalogItem* pStation) const;
    // Whether the folder is this one or lies inside it.
    bool Contains(const CStationFolder* pFolder) const;

    // Appends this folder's record and everything below it to the records
    // in tree order, noting where each folder's records begin.
    void AppendRecords(CArrayPtr& records);
    // How many records AppendRecords adds.
    uint64_t CountRecords() const;
    uint64_t CountStations() const;
    // The paths below pTop of this folder and every folder inside it.
    void CollectFolderPaths(const CStationFolder* pTop, std::vector<CMyString>& paths) const;

    // The station tree's view of the folder, kept by CMyStations on the
    // user-interface thread: whether its sub-folders have rows, how many of
    // its stations have, and where its records begin.
    bool m_bOpened = false;
    uint32_t m_nStationsShown = 0;
    uint32_t m_nRecordIndex = 0;
    uint32_t m_nFirstStationIndex = 0;

private:
    std::unique_ptr<CCatalogItem> m_pRecord;
    CStationFolder* m_pParent = nullptr;
    std::vector<std::unique_ptr<CStationFolder>> m_folders;
    std::vector<std::unique_ptr<CCatalogItem>> m_stations;
};
