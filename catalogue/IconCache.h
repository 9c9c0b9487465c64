// CIconCache: the station tree's own icons, decoded off the user-interface
// thread and kept small. The first time a file is asked for, a worker of the
// cache's own decodes it through the picture gate, fitted into the icon box
// (PictureFit.h); the small image comes back to this thread by a queued call
// and the owner is told, so that it repaints. Until then, and for good when
// the file cannot be decoded, the owner draws its default: a failed file is
// remembered and never decoded again until it is forgotten. At most a fixed
// number of icons are kept, the least recently drawn going first, so a
// catalogue of tens of thousands of stations holds a few megabytes of icons
// whatever their files claim. Lives on the user-interface thread; a QObject,
// so not copyable.
#pragma once

#include "util/MyString.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QThreadPool>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>

class CIconCache : public QObject
{
public:
    // About 11 MB of 26 x 26 icons at most.
    static constexpr size_t kCapacity = 4096;

    // onArrived runs on this thread whenever a decode has come back.
    CIconCache(QSize box, std::function<void()> onArrived, size_t nCapacity = kCapacity);
    // Waits for a decode under way; those not started are dropped.
    ~CIconCache() override;

    // The file's icon once it has been decoded; a null image while it is
    // being decoded and when it cannot be. The first call for a file (or the
    // first since it was forgotten or pushed out) starts its decode.
    QImage Find(const CMyString& strFile);
    // Forgets the file, so that the next Find decodes it again: it has changed.
    void Forget(const CMyString& strFile);
    // The files remembered, decoded or failed or under way.
    size_t GetCount() const { return m_entries.size(); }

private:
    enum class State
    {
        Pending,
        Ready,
        Failed
    };
    struct Entry
    {
        State eState = State::Pending;
        QImage image;
        uint64_t uTicket = 0;
        std::list<std::string>::iterator position;
    };

    void StartDecode(const CMyString& strFile, uint64_t uTicket);
    void OnDecoded(const std::string& strKey, uint64_t uTicket, const QImage& image);
    void DropOverflow();

    QSize m_box;
    std::function<void()> m_onArrived;
    size_t m_nCapacity;
    std::unordered_map<std::string, Entry> m_entries;
    // Keys, the most recently asked for first.
    std::list<std::string> m_order;
    // Tells a decode for a forgotten entry from one for its successor.
    uint64_t m_uNextTicket = 1;
    QThreadPool m_pool;
};
