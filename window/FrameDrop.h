// CFrameDrop: playlists and addresses dropped on the main window. It lets the
// window take drops from other programs (a file manager's files, a browser's
// link, a selected address as text) and hands each playlist file or network
// address they carry to its sink, the frame's entry to My Stations, by the
// rules the desktop's OpenUri follows (CMprisService::FileOrAddressOf). A drop
// carrying nothing of the kind is refused while it is still being dragged.
// Not copyable (a QObject).
#pragma once

#include "util/MyString.h"

#include <QObject>
#include <functional>
#include <vector>

class QDropEvent;
class QMimeData;
class QWidget;

class CFrameDrop : public QObject
{
public:
    using Sink = std::function<void(const CMyString& strFileOrAddress)>;
    // The most one drop hands on; what comes after is left out.
    static constexpr size_t kMaxItems = 100;

    // Lets the window take drops and sends what they carry to the sink, from
    // the event loop once the drop has ended.
    void Install(QWidget& window, Sink sink);
    // The files (as local paths) and addresses a drop carries, in its order:
    // its URI list, else the lines of its text; at most kMaxItems.
    static std::vector<CMyString> FilesAndAddresses(const QMimeData& data);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    static bool Offer(QDropEvent& event);
    void OnDrop(QDropEvent& event);

    Sink m_sink;
};
