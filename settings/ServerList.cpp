/*
 * Reads the scrambled server list from the working copy or the shipped copy. It collects the URL
 * entries in order and stores the list's VERSION in the settings. It then probes base + file name
 * on each address until one connects. The list-based overload takes a stop flag, so a worker
 * thread can cancel it between probes.
 */
#include "settings/ServerList.h"

#include "platform/Http.h"
#include "settings/Settings.h"
#include "settings/WorkingFolder.h"
#include "util/ArrayString.h"
#include "util/FileHandler.h"
#include "util/MyXmlDom.h"

namespace {

// The working copy when it can be read, else the copy shipped beside the program.
bool ReadServerFile(CMyString& strText)
{
    CMyString strWorking = GetResFolder();
    strWorking += kServerSettingsFile;
    // A working copy that is missing or cannot be unscrambled falls back to the shipped copy. A
    // working copy that reads but fails to parse does not fall back: LoadServerList then returns
    // with nothing added.
    if (CFileHandler::ReadScrambledFile(strWorking, strText, CFileHandler::kListFileKey)) {
        return true;
    }
    CMyString strShipped = Settings().GetInstallPath();
    strShipped.AppendPath("res\\");
    strShipped += kServerSettingsFile;
    return CFileHandler::ReadScrambledFile(strShipped, strText, CFileHandler::kListFileKey);
}

} // namespace

void Settings::LoadServerList(CArrayString& servers)
{
    CMyString strText;
    CMyXmlDom dom;
    if (!ReadServerFile(strText) || !dom.Load(strText) || dom.GetRoot() == nullptr) {
        return;
    }
    const CXmlNode* pRoot = dom.GetRoot();
    for (int i = 0; i < pRoot->GetChildCount(); ++i) {
        const CXmlNode* pChild = pRoot->GetChild(i);
        // Element names match without regard to case. A later VERSION overwrites the one stored
        // from an earlier element, and URL elements with empty text are skipped.
        if (pChild->GetName().EqualsNoCase("VERSION")) {
            SetServerSettings(pChild->GetText());
        } else if (pChild->GetName().EqualsNoCase("URL") && !pChild->GetText().IsEmpty()) {
            servers.Add(pChild->GetText());
        }
    }
}

std::vector<CMyString> LoadServerAddresses()
{
    CArrayString list;
    Settings().LoadServerList(list);
    std::vector<CMyString> servers;
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        servers.push_back(list.GetAt(i));
    }
    return servers;
}

CMyString FindAnsweringServer(const CMyString& strProbeFile)
{
    // This flag is never set, so every address is tried.
    const std::atomic<bool> bNever{false};
    return FindAnsweringServer(LoadServerAddresses(), strProbeFile, bNever);
}

CMyString FindAnsweringServer(const std::vector<CMyString>& servers, const CMyString& strProbeFile,
                              const std::atomic<bool>& bStop)
{
    for (const CMyString& strServer : servers) {
        if (bStop.load()) {
            return {};
        }
        CMyString strProbe = strServer;
        strProbe += strProbeFile;
        if (CHttp::CheckConnection(strProbe)) {
            return strServer;
        }
    }
    return {};
}
