/*
 * Reads the catalogue's scrambled list files into parsed documents without touching widgets. Read
 * tries the working index and, when that fails, records its path as damaged and tries the shipped
 * one. It then reads each category file the index names, and finally My Stations' file.
 * ReadListFile does the per-file work (name check, unscrambling, parsing) for the index and the
 * categories alike. GetCategory later serves the parsed roots by the file name written in the
 * index.
 */
#include "catalogue/CatalogueSource.h"

#include "catalogue/MyStationsFile.h"
#include "settings/Settings.h"
#include "settings/WorkingFolder.h"
#include "util/FileHandler.h"

CCatalogueSource::Folders CCatalogueSource::ListFolders()
{
    Folders folders;
    folders.strWorking = GetResFolder();
    folders.strShipped = Settings().GetInstallPath();
    // An empty install path leaves strShipped empty, and every read below takes an empty shipped
    // folder to mean there is none.
    if (!folders.strShipped.IsEmpty()) {
        folders.strShipped.AppendPath("res\\");
    }
    folders.strMyStationsFile = CMyStationsFile::DefaultPath();
    return folders;
}

std::unique_ptr<CCatalogueSource> CCatalogueSource::Read(const CMyString& strIndexFile)
{
    return Read(strIndexFile, ListFolders());
}

std::unique_ptr<CCatalogueSource> CCatalogueSource::Read(const CMyString& strIndexFile,
                                                         const Folders& folders)
{
    auto pSource = std::make_unique<CCatalogueSource>();
    pSource->m_bIndexRead = pSource->ReadIndex(folders.strWorking, strIndexFile);
    if (!pSource->m_bIndexRead) {
        // Recorded whenever the working index fails, also when the shipped one then succeeds, so
        // the user can be told which file was unusable.
        pSource->m_strDamagedIndex = folders.strWorking;
        pSource->m_strDamagedIndex += strIndexFile;
        pSource->m_bIndexRead =
            !folders.strShipped.IsEmpty() && pSource->ReadIndex(folders.strShipped, strIndexFile);
    }
    // Without an index no category file is read, but My Stations' file still is.
    if (pSource->m_bIndexRead) {
        pSource->ReadCategories(folders);
    }
    if (!folders.strMyStationsFile.IsEmpty()) {
        pSource->m_pMyStations =
            CMyStationsFile::Read(folders.strMyStationsFile, pSource->m_strMyStationsProblem);
    }
    return pSource;
}

bool CCatalogueSource::ReadIndex(const CMyString& strFolder, const CMyString& strIndexFile)
{
    // An index without MOVIES would show an empty tree as if that were the catalogue.
    return ReadListFile(strFolder, strIndexFile, m_index) &&
           m_index.GetRoot()->FindChild("MOVIES") != nullptr;
}

bool CCatalogueSource::ReadListFile(const CMyString& strName, CMyXmlDom& dom)
{
    return ReadListFile(GetResFolder(), strName, dom);
}

bool CCatalogueSource::ReadListFile(const CMyString& strFolder, const CMyString& strName, CMyXmlDom& dom)
{
    // A list names its category files: only files of the folder are read,
    // never a path that leads elsewhere (a device would never end).
    if (!IsPlainFileName(strName)) {
        return false;
    }
    CMyString strPath = strFolder;
    strPath += strName;
    CMyString strText;
    return CFileHandler::ReadScrambledFile(strPath, strText, CFileHandler::kListFileKey) &&
           dom.Load(strText) && dom.GetRoot() != nullptr;
}

// The files named by the FILE_NAME of each CATEGORY below MOVIES, each read
// once: the working copy, else the shipped one.
void CCatalogueSource::ReadCategories(const Folders& folders)
{
    const CXmlNode* pMovies = m_index.GetRoot()->FindChild("MOVIES");
    for (int i = 0; pMovies != nullptr && i < pMovies->GetChildCount(); ++i) {
        const CXmlNode* pChild = pMovies->GetChild(i);
        const CXmlNode* pFile =
            pChild->GetName().EqualsNoCase("CATEGORY") ? pChild->FindChild("FILE_NAME") : nullptr;
        // Skips children that are not CATEGORY and categories without FILE_NAME. A file already in
        // the map is not read again, so two categories naming one file share a single document.
        if (pFile == nullptr || m_categories.count(pFile->GetText().GetText()) != 0) {
            continue;
        }
        auto pDom = std::make_unique<CMyXmlDom>();
        // A file missing or unparsable in both folders gets no map entry. GetCategory then returns
        // null for it, and a later category naming the same file tries it again.
        if (ReadListFile(folders.strWorking, pFile->GetText(), *pDom) ||
            (!folders.strShipped.IsEmpty() && ReadListFile(folders.strShipped, pFile->GetText(), *pDom))) {
            m_categories.emplace(pFile->GetText().GetText(), std::move(pDom));
        }
    }
}

const CXmlNode* CCatalogueSource::GetCategory(const CMyString& strName) const
{
    const auto it = m_categories.find(strName.GetText());
    return it == m_categories.end() ? nullptr : it->second->GetRoot();
}
