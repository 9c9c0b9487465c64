/*
 * Runs the catalogue's slow first read on a detached thread. Start copies the server list and the
 * folders on the calling thread. The thread probes the servers, reads the list files and posts a
 * heap Result to the window. TakeResult turns that lParam back into an owning pointer. The thread
 * holds its own copy of the stop flag's shared pointer, so it can check the flag after the reader
 * is gone.
 */
#include "catalogue/CatalogueReader.h"

#include "catalogue/Catalogue.h"
#include "platform/MessageTarget.h"
#include "platform/Messages.h"
#include "settings/ServerList.h"

#include <thread>
#include <vector>

CCatalogueReader::CCatalogueReader(QObject* pWindow)
    : m_pWindow(pWindow), m_uMessage(RegisterWindowMessage(kCatalogueReadMessage)),
      m_pStop(std::make_shared<std::atomic<bool>>(false))
{
}

CCatalogueReader::~CCatalogueReader()
{
    // Only the flag is set. The destructor never joins the thread, which stops at its next check.
    m_pStop->store(true);
}

void CCatalogueReader::Start(bool bChooseServer)
{
    if (m_bStarted) {
        return;
    }
    m_bStarted = true;
    // Gathered here, on the window's thread, together with ListFolders in the capture below,
    // because both ask the settings store.
    const std::vector<CMyString> servers = bChooseServer ? LoadServerAddresses() : std::vector<CMyString>();
    std::thread([pStop = m_pStop, window = CMessageTarget(m_pWindow), uMessage = m_uMessage, servers,
                 folders = CCatalogueSource::ListFolders()] {
        auto pResult = std::make_unique<Result>();
        pResult->strServerBase = FindAnsweringServer(servers, CCatalogue::kProbeFile, *pStop);
        // Checked after each slow step, so a reader destroyed while a server kept the thread
        // waiting posts nothing.
        if (pStop->load()) {
            return;
        }
        pResult->pSource = CCatalogueSource::Read(CCatalogue::kIndexFile, folders);
        if (pStop->load()) {
            return;
        }
        // From here the result belongs to the message: TakeResult adopts it, or the callback
        // passed with the post deletes it.
        Result* pPosted = pResult.release();
        PostMessage(window, uMessage, 0, reinterpret_cast<intptr_t>(pPosted), [pPosted] { delete pPosted; });
    }).detach();
}

std::unique_ptr<CCatalogueReader::Result> CCatalogueReader::TakeResult(intptr_t lParam)
{
    return std::unique_ptr<Result>(reinterpret_cast<Result*>(lParam));
}
