// CFrameCommands: the main window's switchboard. The tree, the view, the
// search bar, the slider, the preset slots and the buttons never call each
// other; they post registered messages or commands to the frame, which hands
// them here, and this calls the one object that has to act. It keeps the
// volume and mute settings, and once the catalogue has loaded it tells of a
// damaged settings file and puts the window on the desktop's media controls
// and in its tray, whose requests come back as the same commands. It owns the
// song notifications and the sleep timer, which any Play or Stop cancels, and
// the options they are switched with. Not copyable.
#pragma once

#include "util/MyString.h"
#include "window/FrameDesktopHost.h"
#include "window/FrameSleepTimer.h"
#include "window/FrameSongNotices.h"
#include "window/FrameTrayHost.h"
#include "window/OptionsMenu.h"

#include <cstdint>
#include <functional>

class CDesktopControls;
class CMainFrame;
class CMessageMap;
class CStation;

class CFrameCommands
{
public:
    // Shows a message box of the given type and returns the button pressed
    // (1 OK, 6 Yes, 7 No); tests put an answer of their own in its place.
    using MessageBoxFunction = std::function<int(const CMyString& strText, unsigned uType)>;

    explicit CFrameCommands(CMainFrame& frame);
    CFrameCommands(const CFrameCommands&) = delete;
    CFrameCommands& operator=(const CFrameCommands&) = delete;

    // Adds the handlers of the messages the frame receives to its map.
    void Register(CMessageMap& messageMap);
    // Reads the volume and mute settings and hands them to the view and the controls.
    void RestoreSound();
    void OnCommand(int nId);

    // The volume, 0 to 100, as last set with the slider or from the desktop
    // (the slider shows it to the nearest step of its scale).
    int GetVolume() const { return m_nVolume; }
    // Sets the volume as a move of the slider would, and keeps it in the settings.
    void SetVolume(int nVolume);
    void ApplyMute(bool bOn);
    bool IsMuted() const { return m_bMuted; }
    // Selects the next (or previous) station of the tree and plays it.
    void PlayAdjacentStation(bool bNext);
    void AssignPreset(CStation& station);
    void PlayPreset(CStation& station);
    void SetMessageBox(MessageBoxFunction function) { m_messageBox = std::move(function); }
    // Shows the message box (or the test's stand-in); the button pressed.
    int ShowMessage(const CMyString& strText, unsigned uType) { return m_messageBox(strText, uType); }

    // Hands the desktop's controls, the tray, the notifications and the sleep
    // timer what the window shows now.
    void RefreshDesktopControls();
    // Null until the catalogue has loaded, and without a session bus.
    CDesktopControls* GetDesktopControls() const { return m_desktop.GetControls(); }
    CFrameTrayHost& GetTray() { return m_tray; }
    CFrameSleepTimer& GetSleepTimer() { return m_sleep; }
    const CFrameSongNotices& GetSongNotices() const { return m_songs; }
    COptionsMenu& GetOptionsMenu() { return m_options; }

private:
    void ToggleMute();
    intptr_t OnMainFrameMessage(uintptr_t uCode, intptr_t lParam);
    intptr_t OnMessageFromDlg(uintptr_t uCode, intptr_t lParam);
    intptr_t OnButtonClicked(uintptr_t wParam);
    void OnCatalogueLoaded();
    void TellOfDamagedSettings();

    CMainFrame& m_frame;
    bool m_bMuted = false;
    int m_nVolume = 0;
    MessageBoxFunction m_messageBox;
    CFrameDesktopHost m_desktop;
    CFrameTrayHost m_tray;
    CFrameSongNotices m_songs;
    CFrameSleepTimer m_sleep;
    COptionsMenu m_options;
};
