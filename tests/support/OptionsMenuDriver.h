// Chooses one of the program's options (window/COptionsMenu) as a user does
// with the keyboard: from the search box to the engine button, its menu (F4),
// then up from the menu's last entry and Return. Counted from the bottom, the
// entries are: 1 "Stop after this song", 2 to 5 "Stop after 90/60/30/15
// minutes", 6 "No sleep timer", 7 the song notifications, and 8 "Keep playing
// in the tray" where the desktop has a tray (an engine where it has none).
#pragma once

#include "support/ProgramDriver.h"

enum class COption
{
    SleepAfterSong = 1,
    Sleep90 = 2,
    Sleep60 = 3,
    Sleep30 = 4,
    Sleep15 = 5,
    NoSleep = 6,
    SongNotifications = 7,
    KeepPlayingInTray = 8
};

// The program's visible windows, its popups too.
inline std::string VisibleWindowsOf(const CProgram& program)
{
    return Xdo({"search", "--onlyvisible", "--pid", QString::number(program.ProcessId())}).value_or("");
}

// False when no menu showed.
inline bool ChooseOption(CProgram& program, COption option)
{
    const std::string strBefore = VisibleWindowsOf(program);
    program.Keys({"ctrl+f", "Tab", "F4"});
    if (!WaitFor([&] { return VisibleWindowsOf(program) != strBefore; }))
        return false;
    QStringList keys;
    for (int i = 0; i < static_cast<int>(option); ++i)
        keys << "Up";
    program.Keys(keys << "Return");
    return true;
}
