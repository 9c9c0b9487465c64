#include "window/FrameDrop.h"

#include "desktop/MprisService.h"
#include "platform/QtText.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <optional>

namespace {

// Adds what the text names, if anything; false once the list is full.
bool AddFileOrAddress(const QString& strText, std::vector<CMyString>& items)
{
    if (items.size() >= CFrameDrop::kMaxItems)
        return false;
    const CMyString strFileOrAddress = CMprisService::FileOrAddressOf(FromQString(strText.trimmed()));
    if (!strFileOrAddress.IsEmpty())
        items.push_back(strFileOrAddress);
    return items.size() < CFrameDrop::kMaxItems;
}

// The drag source keeps its file (Copy, or Link where that is all it offers):
// a file manager offering Move would otherwise delete what was dropped.
std::optional<Qt::DropAction> TakenAction(Qt::DropActions possible)
{
    if (possible.testFlag(Qt::CopyAction))
        return Qt::CopyAction;
    if (possible.testFlag(Qt::LinkAction))
        return Qt::LinkAction;
    return std::nullopt;
}

} // namespace

void CFrameDrop::Install(QWidget& window, Sink sink)
{
    m_sink = std::move(sink);
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

std::vector<CMyString> CFrameDrop::FilesAndAddresses(const QMimeData& data)
{
    std::vector<CMyString> items;
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls()) {
            if (!AddFileOrAddress(url.toString(QUrl::FullyEncoded), items))
                break;
        }
        return items;
    }
    if (data.hasText()) {
        for (const QString& strLine : data.text().split(u'\n', Qt::SkipEmptyParts)) {
            if (!AddFileOrAddress(strLine, items))
                break;
        }
    }
    return items;
}

// The enter, move and drop events all ask the same; each must be answered, or
// the pointer would show a drop that then does nothing.
bool CFrameDrop::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        Offer(*static_cast<QDropEvent*>(pEvent));
        return true;
    case QEvent::Drop:
        OnDrop(*static_cast<QDropEvent*>(pEvent));
        return true;
    default:
        return QObject::eventFilter(pWatched, pEvent);
    }
}

// What the window's own fields drag (the search box's text) stays theirs.
bool CFrameDrop::Offer(QDropEvent& event)
{
    const std::optional<Qt::DropAction> action = TakenAction(event.possibleActions());
    const QMimeData* pData = event.mimeData();
    if (event.source() != nullptr || !action || pData == nullptr || FilesAndAddresses(*pData).empty()) {
        event.ignore();
        return false;
    }
    event.setDropAction(*action);
    event.accept();
    return true;
}

// The sink hears of the items after the drop has been answered: the dragging
// program waits for that answer, and the sink may show a message box.
void CFrameDrop::OnDrop(QDropEvent& event)
{
    if (!Offer(event) || !m_sink)
        return;
    for (const CMyString& strFileOrAddress : FilesAndAddresses(*event.mimeData())) {
        QMetaObject::invokeMethod(
            this, [this, strFileOrAddress] { m_sink(strFileOrAddress); }, Qt::QueuedConnection);
    }
}
