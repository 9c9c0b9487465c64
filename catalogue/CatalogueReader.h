// CCatalogueReader: the catalogue's slow start on a worker thread of its own:
// it tries the home servers in turn (each may keep it waiting for its
// connection time-out) and then reads the list files, and posts the result to
// a window, which builds the tree from it on its own thread. What the worker
// needs (the server list, the folders) is gathered on the window's thread
// before it starts, and the worker shares nothing else with anyone: destroying
// the reader tells the worker to stop and does not wait for it, and a result
// that comes after the window has gone is freed unseen. Not copyable.
#pragma once

#include "catalogue/CatalogueSource.h"
#include "util/MyString.h"

#include <QObject>
#include <atomic>
#include <memory>

inline constexpr char kCatalogueReadMessage[] = "Kestova_MESSAGE_CATALOGUE_READ";

class CCatalogueReader
{
public:
    // What the worker hands over, with kCatalogueReadMessage as lParam.
    struct Result
    {
        CMyString strServerBase;
        std::unique_ptr<CCatalogueSource> pSource;
    };

    // pWindow hears kCatalogueReadMessage when the files have been read.
    explicit CCatalogueReader(QObject* pWindow);
    ~CCatalogueReader();
    CCatalogueReader(const CCatalogueReader&) = delete;
    CCatalogueReader& operator=(const CCatalogueReader&) = delete;

    // Starts the worker (only the first call does): it picks the first
    // server that answers the probe file when bChooseServer, then reads the
    // index file and its categories. Call on the window's thread.
    void Start(bool bChooseServer);
    unsigned GetMessage() const { return m_uMessage; }
    // The result posted as lParam, owned from now on by the caller.
    static std::unique_ptr<Result> TakeResult(intptr_t lParam);

private:
    QObject* m_pWindow;
    unsigned m_uMessage;
    // Set when the reader goes: the worker then stops at its next step.
    std::shared_ptr<std::atomic<bool>> m_pStop;
    bool m_bStarted = false;
};
