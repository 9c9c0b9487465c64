/*
 * Shows a desktop notification for each new title the shown station plays, as long as song
 * notifications are on and the window is not the active one.
 */
#include "window/FrameSongNotices.h"

#include "desktop/DesktopHost.h"
#include "platform/Logging.h"
#include "settings/Settings.h"
#include "util/CaptionPath.h"

#include <QWidget>

CFrameSongNotices::CFrameSongNotices(QWidget& window, CDesktopHost& desktop)
    : m_window(window), m_desktop(desktop)
{
}

// A title counts as new once: the same song after a stop and a play is new again.
void CFrameSongNotices::Refresh()
{
    // A pause, a stop, or no shown station all give an empty title.
    const bool bPlaying = m_desktop.HasShownStation() && m_desktop.IsPlaying() && !m_desktop.IsPaused();
    const CMyString strTitle = bPlaying ? m_desktop.GetNowPlaying() : CMyString();
    if (strTitle == m_strTitle)
        return;
    // Stored before the option and window checks, so a title skipped there is not notified later
    // while it keeps playing.
    m_strTitle = strTitle;
    if (strTitle.IsEmpty() || !Settings().GetSongNotifications())
        return;
    if (m_window.isVisible() && m_window.isActiveWindow()) {
        qCDebug(lcDesktop, "no notification of \"%s\": the window is active", strTitle.GetText());
        return;
    }
    qCDebug(lcDesktop, "notification of \"%s\"", strTitle.GetText());
    // The station's name shown is the last level of its caption path.
    m_notifier.Show(strTitle, CCaptionPath::LastLevel(m_desktop.GetStationCaptionPath()),
                    m_desktop.GetStationIconFile());
}
