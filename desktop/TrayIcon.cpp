/*
 * Builds the tray icon and its context menu, and keeps both in step with the window. Start makes
 * the menu through BuildMenu before anything calls Refresh, because Refresh writes to the actions
 * that BuildMenu stores. Each menu action and a left click only forward to CDesktopHost or
 * CTrayHost, so they do the same as the window's own buttons. Refresh runs once at start and again
 * each time the menu is about to open.
 */
#include "desktop/TrayIcon.h"

#include "desktop/DesktopHost.h"
#include "desktop/TrayHost.h"
#include "platform/QtText.h"
#include "util/CaptionPath.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {

// Station names come from lists: an ampersand is a letter, not a mnemonic.
QString MenuText(const CMyString& strText)
{
    // One "&" would mark the next letter as a shortcut, so "Rock & Roll" becomes "Rock && Roll"
    // and shows with a single ampersand.
    return ToQString(strText).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

CTrayIcon::CTrayIcon(CDesktopHost& host, CTrayHost& tray, const CMyString& strIconFile)
    : m_host(host), m_tray(tray), m_strIconFile(strIconFile)
{
}

CTrayIcon::~CTrayIcon() = default;

bool CTrayIcon::IsTrayAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool CTrayIcon::Start()
{
    // A second call keeps the icon and menu it already has and still reports success.
    if (m_pIcon != nullptr)
        return true;
    if (!IsTrayAvailable())
        return false;
    m_pMenu = std::make_unique<QMenu>();
    BuildMenu();
    // The presets may have changed since the last refresh.
    QObject::connect(m_pMenu.get(), &QMenu::aboutToShow, m_pMenu.get(), [this] { Refresh(); });
    m_pIcon = std::make_unique<QSystemTrayIcon>();
    // The themed icon is used when the theme has one; otherwise the picture from m_strIconFile is
    // shown.
    m_pIcon->setIcon(QIcon::fromTheme(QStringLiteral("kestova"), QIcon(ToQString(m_strIconFile))));
    m_pIcon->setContextMenu(m_pMenu.get());
    QObject::connect(m_pIcon.get(), &QSystemTrayIcon::activated, m_pIcon.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         // Only a Trigger click toggles the window; the context menu is opened
                         // through setContextMenu instead.
                         if (reason == QSystemTrayIcon::Trigger)
                             m_tray.ShowOrHideWindow();
                     });
    Refresh();
    m_pIcon->show();
    return true;
}

bool CTrayIcon::IsShown() const
{
    return m_pIcon != nullptr && m_pIcon->isVisible();
}

void CTrayIcon::BuildMenu()
{
    QMenu& menu = *m_pMenu;
    m_pPlay = menu.addAction(QStringLiteral("Play"), [this] { m_host.Play(); });
    m_pStop = menu.addAction(QStringLiteral("Stop"), [this] { m_host.Stop(); });
    menu.addSeparator();
    // The slot count is read only here, and Refresh relabels only these actions.
    for (int nSlot = 0; nSlot < m_tray.GetPresetCount(); ++nSlot)
        m_presets.push_back(menu.addAction(QString(), [this, nSlot] { m_tray.PlayPreset(nSlot); }));
    menu.addSeparator();
    m_pMute = menu.addAction(QStringLiteral("Mute"), [this] { m_tray.ToggleMute(); });
    m_pMute->setCheckable(true);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Quit"), [this] { m_host.Close(); });
}

CMyString CTrayIcon::MakeToolTip(const CMyString& strStation, const CMyString& strTitle)
{
    // With "Jazz FM" and "Blue" the tip is "Jazz FM – Blue". A title equal to the station, or an
    // empty title, gives "Jazz FM" alone. Without a station the title is ignored.
    if (strStation.IsEmpty())
        return kIdleTip;
    CMyString strTip(strStation);
    if (!strTitle.IsEmpty() && !(strTitle == strStation)) {
        strTip += " \u2013 ";
        strTip += strTitle;
    }
    return strTip;
}

// Each change is told to the desktop: only what differs is set.
void CTrayIcon::Refresh()
{
    // Before Start the action pointers are still null.
    if (m_pIcon == nullptr)
        return;
    const bool bStation = m_host.HasShownStation();
    const CMyString strStation =
        bStation ? CCaptionPath::LastLevel(m_host.GetStationCaptionPath()) : CMyString();
    // The tooltip carries a title only while a station is playing.
    const bool bPlaying = bStation && m_host.IsPlaying();
    const QString strTip =
        ToQString(MakeToolTip(strStation, bPlaying ? m_host.GetNowPlaying() : CMyString()));
    if (m_pIcon->toolTip() != strTip)
        m_pIcon->setToolTip(strTip);
    m_pPlay->setEnabled(bStation && m_host.CanPlay());
    m_pStop->setEnabled(bPlaying || m_host.IsPaused());
    m_pMute->setChecked(m_tray.IsMuted());
    for (size_t uSlot = 0; uSlot < m_presets.size(); ++uSlot) {
        const int nSlot = static_cast<int>(uSlot);
        const CMyString strName = CCaptionPath::LastLevel(m_tray.GetPresetName(nSlot));
        // Slot 0 holding "Jazz" reads "1: Jazz"; an empty slot reads "1: (empty)" and is disabled.
        const QString strText = QStringLiteral("%1: %2").arg(nSlot + 1).arg(
            strName.IsEmpty() ? QStringLiteral("(empty)") : MenuText(strName));
        if (m_presets[uSlot]->text() != strText)
            m_presets[uSlot]->setText(strText);
        m_presets[uSlot]->setEnabled(!strName.IsEmpty());
    }
}
