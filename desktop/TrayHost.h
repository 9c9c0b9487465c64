// CTrayHost: what the tray icon (CTrayIcon) asks of the main window beyond
// what every desktop control reads through CDesktopHost: the preset slots,
// the mute switch and whether the window shows. The window implements it;
// every call arrives on the user-interface thread.
#pragma once

#include "util/MyString.h"

class CTrayHost
{
public:
    virtual ~CTrayHost() = default;

    // How many preset slots the window has, and the station a slot holds
    // (its caption path; empty for an empty slot).
    virtual int GetPresetCount() const = 0;
    virtual CMyString GetPresetName(int nSlot) const = 0;
    // Plays the slot's station, as its button on the window does.
    virtual void PlayPreset(int nSlot) = 0;
    virtual bool IsMuted() const = 0;
    virtual void ToggleMute() = 0;
    // Whether the window is on the desktop (not hidden behind the tray).
    virtual bool IsWindowShown() const = 0;
    // Hides a shown window; shows a hidden one in front of the others.
    virtual void ShowOrHideWindow() = 0;
};
