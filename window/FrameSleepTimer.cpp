/*
 * Connects the sleep timer to the main window. The timer's callbacks lower the player's volume,
 * send the stop command through the frame's commands and put the time left in the status note,
 * while StartAtSongEnd and Refresh feed the timer the title that plays now.
 */
#include "window/FrameSleepTimer.h"

#include "desktop/DesktopHost.h"
#include "platform/Logging.h"
#include "window/FrameCommands.h"
#include "window/FrameIds.h"
#include "window/MainFrame.h"
#include "window/RavelinView.h"

CFrameSleepTimer::CFrameSleepTimer(CMainFrame& frame, CFrameCommands& commands, CDesktopHost& desktop)
    : m_frame(frame), m_commands(commands), m_desktop(desktop),
      m_timer({.setLevel = [this](int nPerCent) { SetLevel(nPerCent); },
               .stop = [this] { m_commands.OnCommand(CFrameIds::kStopId); },
               .changed = [this] { ShowStatus(); }})
{
}

void CFrameSleepTimer::StartMinutes(int nMinutes)
{
    m_timer.StartMinutes(nMinutes);
    qCDebug(lcUser, "sleep timer: %d min", nMinutes);
}

void CFrameSleepTimer::StartAtSongEnd()
{
    // Hands over an empty title when nothing plays.
    m_timer.StartAtSongEnd(m_desktop.IsPlaying() ? m_desktop.GetNowPlaying() : CMyString());
    qCDebug(lcUser, "sleep timer: after this song");
}

void CFrameSleepTimer::Refresh()
{
    // Only the song-end mode needs titles; in other modes the timer is left alone.
    if (m_timer.GetMode() == CSleepTimer::Mode::SongEnd)
        m_timer.OnTitle(m_desktop.IsPlaying() ? m_desktop.GetNowPlaying() : CMyString());
}

// The player's level only: the slider and the stored volume stay where the user put them.
void CFrameSleepTimer::SetLevel(int nPerCent)
{
    // Scales the user's volume: for example, 80 at 25 per cent gives 20, with integer division
    // rounding down.
    const int nVolume = m_commands.GetVolume() * nPerCent / 100;
    qCDebug(lcMedia, "sleep timer: volume %d", nVolume);
    if (CRavelinView* pView = m_frame.GetView())
        pView->SetVolume(nVolume);
}

void CFrameSleepTimer::ShowStatus()
{
    if (CRavelinView* pView = m_frame.GetView())
        pView->SetStatusNote(m_timer.StatusText());
}
