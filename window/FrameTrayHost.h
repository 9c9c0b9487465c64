// CFrameTrayHost: the main window as its tray icon sees it. It names the
// preset slots, mutes and plays presets through the frame's commands, shows
// and hides the window, and owns the icon once started. With the option to
// keep playing in the tray on, closing the window (its close button, or the
// window manager's) only hides it behind the icon; Quit, from the tray or the
// desktop's controls, still ends the program. Not copyable.
#pragma once

#include "desktop/TrayHost.h"

#include <QObject>
#include <memory>

class CDesktopHost;
class CFrameCommands;
class CMainFrame;
class CTrayIcon;

class CFrameTrayHost : public QObject, public CTrayHost
{
public:
    CFrameTrayHost(CMainFrame& frame, CFrameCommands& commands, CDesktopHost& desktop);
    ~CFrameTrayHost() override;
    CFrameTrayHost(const CFrameTrayHost&) = delete;
    CFrameTrayHost& operator=(const CFrameTrayHost&) = delete;

    // Puts the icon in the desktop's tray, when it has one; a second call does nothing.
    void Start();
    void Refresh();
    // Whether the icon shows in a tray: the only case the option is offered in.
    bool HasTray() const;
    // For the window's close button: hides the window when it is to keep
    // playing in the tray (true); false when it is to close.
    bool HideInsteadOfClosing();
    // Null until started, and on a desktop without a tray.
    CTrayIcon* GetIcon() const { return m_pIcon.get(); }

    int GetPresetCount() const override;
    CMyString GetPresetName(int nSlot) const override;
    void PlayPreset(int nSlot) override;
    bool IsMuted() const override;
    void ToggleMute() override;
    bool IsWindowShown() const override;
    void ShowOrHideWindow() override;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool KeepsPlaying() const;
    void Hide();

    CMainFrame& m_frame;
    CFrameCommands& m_commands;
    CDesktopHost& m_desktop;
    bool m_bStarted = false;
    // The window was hidden behind the icon (and may have been shown since).
    bool m_bHidden = false;
    std::unique_ptr<CTrayIcon> m_pIcon;
};
