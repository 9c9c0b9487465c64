/*
 * Adds the options section to a CMenuXP menu and carries out its choices. AppendTo lists two
 * settings toggles and the sleep timer choices, checking each item that matches the current
 * settings or timer. Run then toggles the matching setting or sets the timer for the chosen
 * command id. The keep-playing item is added only when the tray host reports a shown tray icon.
 */
#include "window/OptionsMenu.h"

#include "settings/Settings.h"
#include "skin/MenuXP.h"
#include "skin/MenuXPText.h"
#include "window/FrameSleepTimer.h"
#include "window/FrameTrayHost.h"

#include <iterator>
#include <string>

namespace {

// The two arrays run in parallel: the command at index i stands for the minutes at index i, so
// kSleep60 means 60.
constexpr int kSleepCommands[] = {COptionsMenu::kSleep15, COptionsMenu::kSleep30, COptionsMenu::kSleep60,
                                  COptionsMenu::kSleep90};
constexpr int kSleepMinutes[] = {15, 30, 60, 90};

} // namespace

COptionsMenu::COptionsMenu(CFrameTrayHost& tray, CFrameSleepTimer& sleep) : m_tray(tray), m_sleep(sleep) {}

int COptionsMenu::MinutesOf(int nCommand)
{
    for (size_t i = 0; i < std::size(kSleepCommands); ++i) {
        if (kSleepCommands[i] == nCommand)
            return kSleepMinutes[i];
    }
    // Zero marks a command that is no timed sleep, and Run then does nothing for it.
    return 0;
}

void COptionsMenu::AppendTo(CMenuXP& menu)
{
    const auto add = [&menu](int nId, const char* pText, bool bChecked) {
        menu.AppendItem(bChecked ? CMenuXP::kChecked : 0, new CMenuXPText(nId, pText));
    };
    menu.AppendSeparator();
    if (m_tray.HasTray())
        add(kKeepPlayingInTray, "Keep playing in the tray when the window is closed",
            Settings().GetKeepPlayingInTray());
    add(kSongNotifications, "Show a notification for each new song", Settings().GetSongNotifications());
    menu.AppendSeparator();
    const CSleepTimer& timer = m_sleep.GetTimer();
    // At most one sleep item is checked; a Minutes timer whose length matches no entry, such as
    // 45, leaves every sleep item unchecked.
    add(kSleepOff, "No sleep timer", timer.GetMode() == CSleepTimer::Mode::Off);
    for (size_t i = 0; i < std::size(kSleepCommands); ++i) {
        const std::string strText = "Stop after " + std::to_string(kSleepMinutes[i]) + " minutes";
        add(kSleepCommands[i], strText.c_str(),
            timer.GetMode() == CSleepTimer::Mode::Minutes && timer.GetMinutes() == kSleepMinutes[i]);
    }
    add(kSleepAfterSong, "Stop after this song", timer.GetMode() == CSleepTimer::Mode::SongEnd);
}

void COptionsMenu::Run(int nCommand)
{
    switch (nCommand) {
    case kKeepPlayingInTray:
        Settings().SetKeepPlayingInTray(!Settings().GetKeepPlayingInTray());
        break;
    case kSongNotifications:
        Settings().SetSongNotifications(!Settings().GetSongNotifications());
        break;
    case kSleepOff:
        m_sleep.Cancel();
        break;
    case kSleepAfterSong:
        m_sleep.StartAtSongEnd();
        break;
    default:
        if (const int nMinutes = MinutesOf(nCommand))
            m_sleep.StartMinutes(nMinutes);
        break;
    }
}
