// CFrameSongNotices: the desktop notification of each new song the window
// plays, with the option on. It follows the title the shown station
// announces and hands each new one, with the station and its icon, to the
// notifier, unless the user is looking at the window anyway (it is the active
// window). Not copyable.
#pragma once

#include "desktop/SongNotifier.h"
#include "util/MyString.h"

class CDesktopHost;
class QWidget;

class CFrameSongNotices
{
public:
    CFrameSongNotices(QWidget& window, CDesktopHost& desktop);
    CFrameSongNotices(const CFrameSongNotices&) = delete;
    CFrameSongNotices& operator=(const CFrameSongNotices&) = delete;

    // Looks at the title that plays now; called whenever what the window shows changes.
    void Refresh();
    const CSongNotifier& GetNotifier() const { return m_notifier; }

private:
    QWidget& m_window;
    CDesktopHost& m_desktop;
    CSongNotifier m_notifier;
    // The title last seen playing; empty while none plays.
    CMyString m_strTitle;
};
