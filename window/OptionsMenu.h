// COptionsMenu: the program's options, below the engines in the search
// button's menu: keeping the program playing in the tray when the window is
// closed (offered only where the desktop has a tray), a notification for each
// new song, and the sleep timer. The two options are kept in the settings; the
// timer lasts until it stops the station or a Play or Stop cancels it.
#pragma once

#include "search/EngineMenuAddition.h"

class CFrameSleepTimer;
class CFrameTrayHost;

class COptionsMenu : public CEngineMenuAddition
{
public:
    enum Command
    {
        kKeepPlayingInTray = kFirstId,
        kSongNotifications,
        kSleepOff,
        kSleep15,
        kSleep30,
        kSleep60,
        kSleep90,
        kSleepAfterSong
    };

    COptionsMenu(CFrameTrayHost& tray, CFrameSleepTimer& sleep);

    void AppendTo(CMenuXP& menu) override;
    void Run(int nCommand) override;

    // The minutes of a timed sleep command; 0 for any other command.
    static int MinutesOf(int nCommand);

private:
    CFrameTrayHost& m_tray;
    CFrameSleepTimer& m_sleep;
};
