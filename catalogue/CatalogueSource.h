// CCatalogueSource: the catalogue's list files, parsed but not yet shown: the
// index document and one document per category file it names. The working
// copies in the working folder's "res" folder come first; when the working
// index cannot be used (missing, not unscrambled, not parsed, or without its
// MOVIES element) the index shipped with the program stands in, and a category
// file missing from the working folder is taken from the shipped ones. Reading
// needs neither widgets nor the settings store, so the station tree reads the
// files on a worker and builds its items from them on the user-interface
// thread (CCatalogue::Build). Owns its documents; not copyable.
#pragma once

#include "catalogue/StationFolder.h"
#include "util/MyString.h"
#include "util/MyXmlDom.h"

#include <map>
#include <memory>
#include <string>

class CCatalogueSource
{
public:
    // Where the list files are read from, each ending in a separator; an
    // empty shipped folder is never read.
    struct Folders
    {
        CMyString strWorking;
        CMyString strShipped;
        // My Stations' file; empty: not read.
        CMyString strMyStationsFile;
    };

    // The working "res" folder and the shipped one (Settings::GetInstallPath)
    // and My Stations' file;
    // asks the settings store, so it belongs on the user-interface thread.
    static Folders ListFolders();
    // Reads the index file and every category file it names from the folders.
    // A category file that cannot be read or parsed is left out.
    static std::unique_ptr<CCatalogueSource> Read(const CMyString& strIndexFile, const Folders& folders);
    static std::unique_ptr<CCatalogueSource> Read(const CMyString& strIndexFile);
    // Reads and parses one scrambled list file of the working "res" folder;
    // false unless it has a root element, and for a name that is not a plain
    // file name.
    static bool ReadListFile(const CMyString& strName, CMyXmlDom& dom);
    // The same in the given folder.
    static bool ReadListFile(const CMyString& strFolder, const CMyString& strName, CMyXmlDom& dom);

    CCatalogueSource() = default;
    CCatalogueSource(const CCatalogueSource&) = delete;
    CCatalogueSource& operator=(const CCatalogueSource&) = delete;

    // The index document's root, or null when no index could be read.
    const CXmlNode* GetIndex() const { return m_bIndexRead ? m_index.GetRoot() : nullptr; }
    // The root of a category file, or null when it could not be read.
    const CXmlNode* GetCategory(const CMyString& strName) const;
    // The working index's path when it could not be used, else empty.
    const CMyString& GetDamagedIndex() const { return m_strDamagedIndex; }
    // My Stations as read from its file (once: the catalogue takes it), and
    // what could not be read of it (CMyStationsFile::Read).
    std::unique_ptr<CStationFolder> TakeMyStations() { return std::move(m_pMyStations); }
    const CMyString& GetMyStationsProblem() const { return m_strMyStationsProblem; }

private:
    // Reads the index of the folder into m_index: true when it has a MOVIES element.
    bool ReadIndex(const CMyString& strFolder, const CMyString& strIndexFile);
    void ReadCategories(const Folders& folders);

    CMyXmlDom m_index;
    bool m_bIndexRead = false;
    CMyString m_strDamagedIndex;
    std::map<std::string, std::unique_ptr<CMyXmlDom>> m_categories;
    std::unique_ptr<CStationFolder> m_pMyStations;
    CMyString m_strMyStationsProblem;
};
