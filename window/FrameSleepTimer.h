// CFrameSleepTimer: the sleep timer on the main window. It turns the player's
// volume down for the timer's fade (the user's volume setting stays as it
// is), stops the station through the frame's commands, shows the time left
// after the player's status and hands the timer each title the station
// announces. Not copyable.
#pragma once

#include "window/SleepTimer.h"

class CDesktopHost;
class CFrameCommands;
class CMainFrame;

class CFrameSleepTimer
{
public:
    CFrameSleepTimer(CMainFrame& frame, CFrameCommands& commands, CDesktopHost& desktop);
    CFrameSleepTimer(const CFrameSleepTimer&) = delete;
    CFrameSleepTimer& operator=(const CFrameSleepTimer&) = delete;

    void StartMinutes(int nMinutes);
    // Stops once the song that plays now has given way to the next.
    void StartAtSongEnd();
    void Cancel() { m_timer.Cancel(); }
    // Hands the timer the title that plays now.
    void Refresh();
    const CSleepTimer& GetTimer() const { return m_timer; }

private:
    void SetLevel(int nPerCent);
    void ShowStatus();

    CMainFrame& m_frame;
    CFrameCommands& m_commands;
    CDesktopHost& m_desktop;
    CSleepTimer m_timer;
};
