#include "catalogue/IconCache.h"

#include "platform/picture/PictureGate.h"
#include "skin/PictureFit.h"
#include "util/FileHandler.h"

#include <filesystem>
#include <utility>

CIconCache::CIconCache(QSize box, std::function<void()> onArrived, size_t nCapacity)
    : m_box(box), m_onArrived(std::move(onArrived)), m_nCapacity(nCapacity == 0 ? 1 : nCapacity)
{
    // One worker: icons are small once refused or scaled, and a second would
    // only take the processor from the window.
    m_pool.setMaxThreadCount(1);
}

CIconCache::~CIconCache()
{
    // A decode that has begun posts to this object: it must end before the
    // object does (its posted call is then dropped with the object).
    m_pool.clear();
    m_pool.waitForDone();
}

QImage CIconCache::Find(const CMyString& strFile)
{
    const std::string strKey = strFile.GetText();
    auto found = m_entries.find(strKey);
    if (found != m_entries.end()) {
        m_order.splice(m_order.begin(), m_order, found->second.position);
        return found->second.eState == State::Ready ? found->second.image : QImage();
    }
    m_order.push_front(strKey);
    Entry& entry = m_entries[strKey];
    entry.uTicket = m_uNextTicket++;
    entry.position = m_order.begin();
    StartDecode(strFile, entry.uTicket);
    DropOverflow();
    return {};
}

void CIconCache::Forget(const CMyString& strFile)
{
    const auto found = m_entries.find(strFile.GetText());
    if (found == m_entries.end()) {
        return;
    }
    m_order.erase(found->second.position);
    m_entries.erase(found);
}

void CIconCache::StartDecode(const CMyString& strFile, uint64_t uTicket)
{
    // Everything the worker needs is copied in; it touches nothing of ours
    // but the queued call, which runs here.
    const std::filesystem::path path = CFileHandler::ToSystemPath(strFile);
    m_pool.start([this, path, strKey = std::string(strFile.GetText()), uTicket, box = m_box] {
        const QImage image = CPictureGate::Decode(path, [box](QSize picture) {
            QSize fitBox = box;
            return FitPicture(fitBox, picture);
        });
        QMetaObject::invokeMethod(
            this, [this, strKey, uTicket, image] { OnDecoded(strKey, uTicket, image); },
            Qt::QueuedConnection);
    });
}

void CIconCache::OnDecoded(const std::string& strKey, uint64_t uTicket, const QImage& image)
{
    const auto found = m_entries.find(strKey);
    if (found == m_entries.end() || found->second.uTicket != uTicket) {
        return; // forgotten or pushed out meanwhile
    }
    found->second.eState = image.isNull() ? State::Failed : State::Ready;
    found->second.image = image;
    if (m_onArrived) {
        m_onArrived();
    }
}

void CIconCache::DropOverflow()
{
    while (m_entries.size() > m_nCapacity) {
        m_entries.erase(m_order.back());
        m_order.pop_back();
    }
}
