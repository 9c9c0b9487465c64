/*
 * Turns a catalogue index and its category list files into station tree items. Each item gets one
 * heap-allocated CCatalogItem, and its item data is that record's index in m_records. Build holds
 * the source and a version recorder only while one load runs. Icons are looked up in a cache
 * folder, and missing ones are downloaded in the background. Each finished download comes back
 * through FinishIconDownload, keyed by a cookie: either a 1-based default-icon request number or
 * the tree item's handle.
 */
#include "catalogue/Catalogue.h"

#include "catalogue/CatalogueSource.h"
#include "catalogue/IconFetch.h"
#include "catalogue/StationSearch.h"
#include "catalogue/VersionRecorder.h"
#include "net/DownloadLimits.h"
#include "net/MyDownload.h"
#include "settings/ServerList.h"
#include "settings/Settings.h"
#include "settings/WorkingFolder.h"
#include "util/FileHandler.h"
#include "util/MyXmlDom.h"

namespace {

constexpr char kIconSuffix[] = ".gif";
// sizeof counts the terminating NUL, so this is 4, the length of ".gif".
constexpr uint32_t kIconSuffixLength = sizeof(kIconSuffix) - 1;

bool IsNamed(const CXmlNode* pNode, const char* pName)
{
    return pNode->GetName().EqualsNoCase(pName);
}

CMyString LowerCase(const CMyString& strText)
{
    CMyString strLower = strText;
    strLower.MakeLower();
    return strLower;
}

CMyString JoinPath(const CMyString& strPath, const CMyString& strComponent)
{
    CMyString strJoined = strPath;
    strJoined.AppendPath(strComponent.GetText());
    return strJoined;
}

// A caption or name as shown and searched: cut to kMaxCaptionLength bytes
// (at a character boundary), so that a hostile list cannot make every row and
// record carry megabytes.
CMyString CaptionOf(const CXmlNode* pElement, const char* pName)
{
    return pElement->GetChildText(pName).LeftUtf8(CCatalogue::kMaxCaptionLength);
}

} // namespace

CCatalogue::CCatalogue(CStationTreeModel& tree) : m_tree(tree) {}

// When My Stations is attached, only records below its root record's index are deleted here.
// Deleting runs from the highest index down, and i - 1 keeps the unsigned loop from wrapping when
// the count is 0.
CCatalogue::~CCatalogue()
{
    const uint32_t nOwned =
        m_myStations.IsAttached() ? m_myStations.GetRoot()->m_nRecordIndex : m_records.GetCount();
    for (uint32_t i = nOwned; i > 0; --i) {
        delete static_cast<CCatalogItem*>(m_records.GetAt(i - 1));
    }
}

// Downloads pick up the window and message when they start, so a change here does not reach
// downloads already running.
void CCatalogue::SetNotifyWindow(QObject* pWindow, unsigned uMessage)
{
    m_notifyWindow = pWindow;
    m_uNotifyMessage = uMessage;
}

// The first server that answers is kept for good. If none answers, the base stays empty and the
// next call probes again.
void CCatalogue::ChooseServer()
{
    if (m_strServerBase.IsEmpty()) {
        m_strServerBase = FindAnsweringServer(kProbeFile);
    }
}

bool CCatalogue::LoadCatalog()
{
    return Build(*CCatalogueSource::Read(kIndexFile));
}

// With no index root, nothing touches the tree and false is returned. m_pSource points at the
// caller's source only until this returns. The recorder is dropped before and after, so each load
// records into its own recorder, created lazily by Versions().
bool CCatalogue::Build(const CCatalogueSource& source)
{
    const CXmlNode* pRoot = source.GetIndex();
    if (pRoot == nullptr) {
        return false;
    }
    m_pSource = &source;
    // A fresh look at the stored versions for this load.
    m_pVersions.reset();
    if (const CXmlNode* pVersion = pRoot->FindChild("VERSION")) {
        Versions().SetMoviesSettings(pVersion->GetText());
    }
    const CXmlNode* pMovies = pRoot->FindChild("MOVIES");
    m_tree.BeginLoad();
    // A missing MOVIES element still brackets an empty load and returns true.
    for (int i = 0; pMovies != nullptr && i < pMovies->GetChildCount(); ++i) {
        LoadMoviesChild(pMovies->GetChild(i));
    }
    m_tree.EndLoad();
    m_pVersions.reset();
    m_pSource = nullptr;
    return true;
}

// A CATEGORY without NAME, and any element not named here, is skipped.
void CCatalogue::LoadMoviesChild(const CXmlNode* pChild)
{
    if (IsNamed(pChild, "ICON")) {
        RequestDefaultIcon(ServerAddress(pChild->GetText()), false);
    } else if (IsNamed(pChild, "FOLDER_ICON")) {
        RequestDefaultIcon(ServerAddress(pChild->GetText()), true);
    } else if (IsNamed(pChild, "CATEGORY") && pChild->FindChild("NAME") != nullptr) {
        AddCategory(pChild);
    }
}

// Categories sit at the tree root with a null m_pParent, which is what GetCaptionPath stops at.
// Only a category with FILE_NAME gets stations from the source and is queued in m_expanded.
void CCatalogue::AddCategory(const CXmlNode* pCategory)
{
    const CMyString strName = CaptionOf(pCategory, "NAME");
    const Handle hItem = m_tree.InsertItem(CStationTreeModel::kRoot, strName);
    auto* pRecord = new CCatalogItem;
    pRecord->m_strAddress = m_strFolder;
    pRecord->m_strCaption = strName;
    pRecord->m_strSearchName = LowerCase(strName);
    AddRecord(hItem, pRecord);
    if (const CXmlNode* pIcon = pCategory->FindChild("ICON")) {
        RequestItemIcon(ServerAddress(pIcon->GetText()), pRecord->m_strIconFile, hItem);
    }
    if (const CXmlNode* pFile = pCategory->FindChild("FILE_NAME")) {
        AddCategoryFile(pFile->GetText(), m_pSource->GetCategory(pFile->GetText()), hItem);
        m_expanded.push_back(hItem);
    }
}

// Stations in My Stations ask for their icons from their stored picture address, through the same
// pending set and cache as catalogue stations.
void CCatalogue::AttachMyStations(std::unique_ptr<CStationFolder> pRoot, const CMyString& strFile)
{
    m_myStations.SetFile(strFile);
    m_myStations.SetIconRequest([this](CCatalogItem& station, Handle hItem) {
        RequestItemIcon(station.m_strIconAddress, station.m_strIconFile, hItem);
    });
    m_myStations.Attach(std::move(pRoot));
}

// Reads one list file on its own, outside Build. A file that fails to read adds nothing.
void CCatalogue::LoadCategoryFile(const CMyString& strName, Handle hCategory)
{
    CMyXmlDom dom;
    if (CCatalogueSource::ReadListFile(strName, dom)) {
        AddCategoryFile(strName, dom.GetRoot(), hCategory);
    }
}

// A null root adds nothing. For the root handle no record is found, so no path root is set, but
// the menu's items are still added.
void CCatalogue::AddCategoryFile(const CMyString& strName, const CXmlNode* pRoot, Handle hCategory)
{
    if (pRoot == nullptr) {
        return;
    }
    if (const CXmlNode* pVersion = pRoot->FindChild("VERSION")) {
        Versions().SetListVersion(strName, pVersion->GetText());
    }
    if (const CXmlNode* pMenu = pRoot->FindChild("MENU")) {
        if (CCatalogItem* pCategory = GetRecordOf(hCategory)) {
            pCategory->m_strPathRoot = CaptionOf(pMenu, "CAPTION");
        }
        AddMenuItems(hCategory, pMenu);
    }
}

// The parent record is looked up once and shared by every child. It is null when hParent is the
// tree root.
bool CCatalogue::AddMenuItems(Handle hParent, const CXmlNode* pMenu)
{
    if (pMenu->GetChildCount() == 0) {
        return false;
    }
    const CCatalogItem* pParent = GetRecordOf(hParent);
    for (int i = 0; i < pMenu->GetChildCount(); ++i) {
        const CXmlNode* pChild = pMenu->GetChild(i);
        if (IsNamed(pChild, "MENU_ITEM")) {
            AddStation(hParent, pParent, pChild);
        } else if (IsNamed(pChild, "MENU")) {
            AddMenu(hParent, pParent, pChild);
        }
    }
    return true;
}

// A caption that is empty after cutting drops the station entirely, with no tree item and no
// record. The icon download uses the new item's handle as its cookie. m_nWeb becomes 1 only for
// "TRUE" in any letter case.
void CCatalogue::AddStation(Handle hParent, const CCatalogItem* pParent, const CXmlNode* pItem)
{
    const CMyString strCaption = CaptionOf(pItem, "CAPTION");
    if (strCaption.IsEmpty()) {
        return;
    }
    const Handle hItem = m_tree.InsertItem(hParent, strCaption);
    auto* pRecord = new CCatalogItem;
    RequestItemIcon(pItem->GetChildText("ICON_URL"), pRecord->m_strIconFile, hItem);
    pRecord->m_nKind = CCatalogItem::kStation;
    pRecord->m_nWeb = pItem->GetChildText("WEB").EqualsNoCase("TRUE") ? 1 : 0;
    pRecord->m_strAddress = pItem->GetChildText("URL");
    pRecord->m_strCaption = strCaption;
    pRecord->m_pParent = pParent;
    pRecord->m_strSearchName = LowerCase(strCaption);
    AddRecord(hItem, pRecord);
}

// A nested menu becomes a folder record and then adds its own children recursively, so its
// stations point at this record as their parent.
void CCatalogue::AddMenu(Handle hParent, const CCatalogItem* pParent, const CXmlNode* pMenu)
{
    const CMyString strCaption = CaptionOf(pMenu, "CAPTION");
    if (strCaption.IsEmpty()) {
        return;
    }
    const Handle hItem = m_tree.InsertItem(hParent, strCaption);
    m_tree.SetItemImage(hItem, m_nFolderIcon, m_nFolderIcon);
    auto* pRecord = new CCatalogItem;
    RequestItemIcon(pMenu->GetChildText("ICON_URL"), pRecord->m_strIconFile, hItem);
    pRecord->m_strAddress = m_strFolder;
    pRecord->m_strCaption = strCaption;
    pRecord->m_pParent = pParent;
    pRecord->m_strSearchName = LowerCase(strCaption);
    AddRecord(hItem, pRecord);
    AddMenuItems(hItem, pMenu);
}

// The counter of added records feeds the search's version stamp.
void CCatalogue::AddRecord(Handle hItem, CCatalogItem* pRecord)
{
    pRecord->m_hTreeItem = hItem;
    ++m_uRecordsAdded;
    // Records are only ever appended: the next record index is the count.
    m_tree.SetItemData(hItem, static_cast<intptr_t>(m_records.Add(pRecord)));
}

// An empty or null query goes to the plain record search without building search text. Otherwise
// the search text is rebuilt whenever records were added, My Stations changed, or the record count
// differs.
intptr_t CCatalogue::FindMatch(intptr_t nStart, const char* pQuery)
{
    if (pQuery == nullptr || pQuery[0] == '\0') {
        return CStationSearch::FindMatch(m_records, nStart, pQuery);
    }
    const uint64_t uVersion = m_uRecordsAdded + m_myStations.GetChanges();
    if (!m_searchText.IsFor(uVersion, m_records.GetCount())) {
        m_searchText.Build(m_records, uVersion);
    }
    return m_searchText.FindMatch(nStart, pQuery);
}

// Returns -1 when the icon file is not on disk yet.
int CCatalogue::LoadListIcon(const CMyString& strUrl)
{
    const CMyString strFile = Settings().GetIconFilePath(strUrl);
    return CFileHandler::FileExists(strFile) ? m_images.AddFile(strFile) : -1;
}

// The default icon of a kind is taken from disk when it is there; otherwise
// it is fetched in the background (the window waits for no server) and takes
// its place in the image list when it arrives. Of several for one kind, the
// last named wins.
void CCatalogue::RequestDefaultIcon(const CMyString& strUrl, bool bFolder)
{
    // The path is stored even when the file is missing, so the download that finishes later can
    // tell whether it is still the current icon for its kind.
    const CMyString strFile = Settings().GetIconFilePath(strUrl);
    (bFolder ? m_strFolderIconFile : m_strStationIconFile) = strFile;
    int& nIndex = bFolder ? m_nFolderIcon : m_nStationIcon;
    nIndex = LoadListIcon(strUrl);
    if (nIndex >= 0 || !IsHttpAddress(strUrl)) {
        return;
    }
    // Cookies are 1-based positions in m_defaultIconRequests: the first request gets 1, and
    // FinishDefaultIconDownload reads index cookie − 1.
    const intptr_t nCookie = static_cast<intptr_t>(m_defaultIconRequests.size()) + 1;
    m_defaultIconRequests.push_back({strFile, bFolder});
    auto* pDownload = new CMyDownload;
    pDownload->DownloadFile(strUrl, PartialFileOf(strFile), m_notifyWindow, m_uNotifyMessage, nCookie,
                            PictureLimits());
}

CMyString CCatalogue::FinishDefaultIconDownload(intptr_t nCookie, bool bSuccess)
{
    const DefaultIconRequest& request = m_defaultIconRequests[static_cast<size_t>(nCookie - 1)];
    const bool bInPlace = FinishDownload(request.strFile, bSuccess);
    // A request overtaken by a later icon of the same kind is finished on disk but not put into
    // the image list.
    if (bInPlace && request.strFile == (request.bFolder ? m_strFolderIconFile : m_strStationIconFile)) {
        (request.bFolder ? m_nFolderIcon : m_nStationIcon) = m_images.AddFile(request.strFile);
    }
    return request.strFile;
}

// An empty URL leaves strIconFile untouched. Otherwise the cached path is set even when nothing is
// downloaded, that is, when the file exists or the address is not http.
void CCatalogue::RequestItemIcon(const CMyString& strUrl, CMyString& strIconFile, Handle hItem)
{
    if (strUrl.IsEmpty()) {
        return;
    }
    strIconFile = CachedIconFile(strUrl);
    // The pending set is asked first: it is in memory, the file system is not.
    if (m_pendingIcons.count(strIconFile.GetText()) != 0 || CFileHandler::FileExists(strIconFile) ||
        !IsHttpAddress(strUrl)) {
        return;
    }
    // Marking the file pending means a second station with the same icon URL starts no second
    // download.
    m_pendingIcons.insert(strIconFile.GetText());
    auto* pDownload = new CMyDownload;
    pDownload->DownloadFile(strUrl, PartialFileOf(strIconFile), m_notifyWindow, m_uNotifyMessage,
                            static_cast<intptr_t>(hItem), PictureLimits());
}

CMyString CCatalogue::FinishIconDownload(Handle hItem, bool bSuccess)
{
    // A value from 1 to the number of default-icon requests is taken as a default-icon cookie
    // before any tree item lookup.
    if (hItem > 0 && hItem <= m_defaultIconRequests.size()) {
        return FinishDefaultIconDownload(static_cast<intptr_t>(hItem), bSuccess);
    }
    const CCatalogItem* pRecord = GetRecordOf(hItem);
    // Without a record, or one with no icon file, the result is an empty string.
    if (pRecord == nullptr || pRecord->m_strIconFile.IsEmpty()) {
        return {};
    }
    FinishDownload(pRecord->m_strIconFile, bSuccess);
    return pRecord->m_strIconFile;
}

// Negative indices and indices at or past the count give null.
CCatalogItem* CCatalogue::GetRecord(intptr_t nIndex) const
{
    if (nIndex < 0 || static_cast<uint64_t>(nIndex) >= m_records.GetCount()) {
        return nullptr;
    }
    return static_cast<CCatalogItem*>(m_records.GetAt(static_cast<uint32_t>(nIndex)));
}

// The tree root has no record.
CCatalogItem* CCatalogue::GetRecordOf(Handle hItem) const
{
    return hItem == CStationTreeModel::kRoot ? nullptr : GetRecord(GetRecordIndex(hItem));
}

CMyString CCatalogue::CachedIconFile(const CMyString& strUrl)
{
    // The cache folder is looked up (and made) once: a catalogue names
    // thousands of icons, and each lookup of the folder costs a dozen system
    // calls. The file name follows Settings::GetCachedIconFilePath.
    if (m_strIconFolder.IsEmpty()) {
        const CMyString strSample = Settings().GetCachedIconFilePath("");
        // Cutting the 4-byte suffix off the path made for an empty name leaves the folder part
        // that each icon's name is appended to.
        m_strIconFolder = strSample.Mid(0, static_cast<int>(strSample.GetLength() - kIconSuffixLength));
    }
    CMyString strFile = m_strIconFolder;
    strFile += GetIconFileName(strUrl);
    strFile += kIconSuffix;
    return strFile;
}

CVersionRecorder& CCatalogue::Versions()
{
    if (!m_pVersions) {
        m_pVersions = std::make_unique<CVersionRecorder>();
    }
    return *m_pVersions;
}

// The base stays empty until ChooseServer finds an answering server, so until then the relative
// address is joined to an empty base.
CMyString CCatalogue::ServerAddress(const CMyString& strRelative) const
{
    return JoinPath(m_strServerBase, strRelative);
}
