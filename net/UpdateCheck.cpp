/*
 * Fetches the update manifest from whichever server FindAnsweringServer returns and compares each
 * child of its root with the installed version that Settings reads. GetManifest builds the address
 * from the server base and the manifest name and fetches it under tight limits. CompareManifest
 * walks the entries, IsEntryNewer picks the installed version by element name, and the results
 * fold into the two flag bits.
 */
#include "net/UpdateCheck.h"

#include "net/DownloadLimits.h"
#include "net/MyDownload.h"
#include "settings/ServerList.h"
#include "settings/Settings.h"
#include "util/MyXmlDom.h"

namespace {

// Newer when the installed version cannot be read, or is older.
bool IsNewer(bool bInstalledRead, const CVersion& installed, const CVersion& server)
{
    // A Compare result of -1 means the installed version is the older one; an equal or newer
    // installed version gives false.
    return !bInstalledRead || installed.Compare(server) == -1;
}

} // namespace

bool CUpdateCheck::GetManifest(CMyString& strManifest, CMyString& strServer)
{
    // An empty base means no server answered, and strServer is then left untouched.
    const CMyString strBase = FindAnsweringServer(kManifestName);
    if (strBase.IsEmpty()) {
        return false;
    }
    CMyString strUrl(strBase);
    strUrl += kManifestName;
    // strServer is set before the download, so it holds the base even when the fetch then fails.
    strServer = strBase;
    // The manifest is a few lines: a server that has not sent it within a few
    // seconds is treated as not answering, and the program goes on with the
    // lists it has (the first start waits for this before its window).
    HttpLimits limits;
    limits.nConnectMs = kManifestConnectMs;
    limits.nLowSpeedSeconds = kManifestSeconds;
    limits.nTotalSeconds = kManifestSeconds;
    limits.uMaxBytes = kMaxManifestBytes;
    CMyDownload download;
    // Only a successful download with a data pointer replaces strManifest; otherwise it keeps
    // whatever the caller passed in.
    if (download.DownloadToBuffer(strUrl, limits) && download.GetBuffer().GetData() != nullptr) {
        strManifest = CMyString(download.GetBuffer().GetData(), download.GetBuffer().GetSize());
    }
    return !strManifest.IsEmpty();
}

bool CUpdateCheck::CheckForUpdates(int& nFlags, CMyString& strName)
{
    nFlags = 0;
    CMyString strManifest;
    CMyString strServer;
    // Short-circuits: without a manifest CompareManifest never runs, and nFlags stays 0.
    return GetManifest(strManifest, strServer) && CompareManifest(strManifest, nFlags, strName);
}

bool CUpdateCheck::CompareManifest(const CMyString& strManifest, int& nFlags, CMyString& strName)
{
    nFlags = 0;
    CMyXmlDom dom;
    if (!dom.Load(strManifest) || dom.GetRoot() == nullptr) {
        return false;
    }
    bool bListsNewer = false;
    bool bProgramNewer = false;
    // Every child is compared; when several EXE_UPDATE entries are newer, strName ends up with the
    // NAME of the last one.
    for (int i = 0; i < dom.GetRoot()->GetChildCount(); ++i) {
        const CXmlNode& entry = *dom.GetRoot()->GetChild(i);
        bool bIsProgram = false;
        if (!IsEntryNewer(entry, bIsProgram)) {
            continue;
        }
        if (bIsProgram) {
            strName = entry.GetChildText("NAME");
            bProgramNewer = true;
        } else {
            bListsNewer = true;
        }
    }
    if (bListsNewer) {
        nFlags |= kListsNewer;
    }
    if (bProgramNewer) {
        nFlags |= kProgramNewer;
    }
    return bListsNewer || bProgramNewer;
}

bool CUpdateCheck::IsEntryNewer(const CXmlNode& entry, bool& bIsProgram)
{
    const CXmlNode* pVersion = entry.FindChild("VERSION");
    if (pVersion == nullptr) {
        return false;
    }
    const CVersion server(pVersion->GetText());
    const CMyString strName = entry.GetName();
    const bool bHasName = entry.FindChild("NAME") != nullptr;
    Settings settings;
    CVersion installed;
    bIsProgram = false;
    // Element names match without regard to case. Only these three names, CATEGORY and EXE_UPDATE
    // are compared, and any other element returns false.
    if (strName.EqualsNoCase("SEARCH_SETTINGS")) {
        return IsNewer(settings.GetSearchSettingsVersion(installed), installed, server);
    }
    if (strName.EqualsNoCase("MOVIES_SETTINGS")) {
        return IsNewer(settings.GetMoviesSettingsVersion(installed), installed, server);
    }
    if (strName.EqualsNoCase("SERVERS")) {
        return IsNewer(settings.GetServerSettingsVersion(installed), installed, server);
    }
    // A CATEGORY without a NAME is not compared, since its installed version is looked up by that
    // NAME.
    if (strName.EqualsNoCase("CATEGORY") && bHasName) {
        const bool bRead = settings.GetListVersionNumber(entry.GetChildText("NAME"), installed);
        return IsNewer(bRead, installed, server);
    }
    // bIsProgram is set before the comparison, so it is true even for an EXE_UPDATE that is not
    // newer; CompareManifest reads it only for newer entries.
    if (strName.EqualsNoCase("EXE_UPDATE") && bHasName) {
        bIsProgram = true;
        return IsNewer(settings.GetVersionNumber(installed), installed, server);
    }
    return false;
}
