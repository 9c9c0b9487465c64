// CTrayIcon: the program's icon in the desktop's tray (a status notifier item
// on the session bus, through Qt's system tray). Its tooltip names the shown
// station and the title it plays; its menu plays, stops, plays a preset,
// mutes and quits; a left click shows or hides the window. It reads the window
// through CDesktopHost and CTrayHost and asks them for every request, so that
// the tray does what the window's own buttons do. On a desktop without a tray
// it never shows. Not copyable.
#pragma once

#include "util/MyString.h"

#include <QString>
#include <memory>
#include <vector>

class CDesktopHost;
class CTrayHost;
class QAction;
class QMenu;
class QSystemTrayIcon;

class CTrayIcon
{
public:
    // The tooltip without a station.
    static constexpr char kIdleTip[] = "Kestova";

    // strIconFile: the picture shown where the desktop's icon theme has no
    // "kestova" icon.
    CTrayIcon(CDesktopHost& host, CTrayHost& tray, const CMyString& strIconFile);
    ~CTrayIcon();
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    // Whether the desktop has a tray to show an icon in.
    static bool IsTrayAvailable();
    // Shows the icon; false, and nothing shows, without a tray.
    bool Start();
    bool IsShown() const;
    // Brings the tooltip and the menu up to what the window shows now.
    void Refresh();
    // "Station - Title", the station alone, or kIdleTip.
    static CMyString MakeToolTip(const CMyString& strStation, const CMyString& strTitle);

private:
    void BuildMenu();

    CDesktopHost& m_host;
    CTrayHost& m_tray;
    CMyString m_strIconFile;
    std::unique_ptr<QMenu> m_pMenu;
    std::unique_ptr<QSystemTrayIcon> m_pIcon;
    QAction* m_pPlay = nullptr;
    QAction* m_pStop = nullptr;
    QAction* m_pMute = nullptr;
    std::vector<QAction*> m_presets;
};
