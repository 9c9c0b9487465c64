/*
 * Connects the main window to its tray icon: it answers the icon's questions about preset slots,
 * mute and the window's visibility by asking the frame and its command switchboard, and decides
 * whether a close only hides the window. Start makes the icon, keeps it only when the icon's own
 * Start succeeds, and installs an event filter on the frame. The filter relies on m_bHidden, which
 * records that the window was hidden through this host, to post Quit when the window closes while
 * still hidden.
 */
#include "window/FrameTrayHost.h"

#include "catalogue/Station.h"
#include "desktop/TrayIcon.h"
#include "platform/Logging.h"
#include "platform/QtText.h"
#include "settings/Settings.h"
#include "window/FrameCommands.h"
#include "window/FrameIds.h"
#include "window/MainFrame.h"

#include <QCoreApplication>
#include <QEvent>

CFrameTrayHost::CFrameTrayHost(CMainFrame& frame, CFrameCommands& commands, CDesktopHost& desktop)
    : m_frame(frame), m_commands(commands), m_desktop(desktop)
{
}

CFrameTrayHost::~CFrameTrayHost()
{
    // Only Start installs the filter, so a host that was never started has nothing to remove.
    if (m_bStarted)
        m_frame.removeEventFilter(this);
}

// Where the icon theme has none, the tray shows the shipped station icon.
void CFrameTrayHost::Start()
{
    if (m_bStarted)
        return;
    m_bStarted = true;
    const QString strIcon = QCoreApplication::applicationDirPath() + QStringLiteral("/res/Icons/Station.ico");
    auto pIcon = std::make_unique<CTrayIcon>(m_desktop, *this, FromQString(strIcon));
    // An icon whose Start fails is destroyed at the end of this block, so m_pIcon stays null and
    // HasTray, Refresh and the close handling act as on a desktop without a tray.
    if (pIcon->Start()) {
        m_pIcon = std::move(pIcon);
        qCDebug(lcDesktop, "the tray icon shows");
    }
    // The filter goes in even without an icon; it then never hides the window, because
    // KeepsPlaying needs HasTray.
    m_frame.installEventFilter(this);
}

void CFrameTrayHost::Refresh()
{
    if (m_pIcon != nullptr)
        m_pIcon->Refresh();
}

bool CFrameTrayHost::HasTray() const
{
    return m_pIcon != nullptr && m_pIcon->IsShown();
}

bool CFrameTrayHost::KeepsPlaying() const
{
    return HasTray() && Settings().GetKeepPlayingInTray();
}

bool CFrameTrayHost::HideInsteadOfClosing()
{
    if (!KeepsPlaying())
        return false;
    Hide();
    return true;
}

// The window manager's close comes as a spontaneous event; the program's own
// close (Quit) does not, and ends the program even while the window is hidden.
bool CFrameTrayHost::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == &m_frame && pEvent->type() == QEvent::Close) {
        // Only a spontaneous close is turned into hiding; ignoring the event keeps the window
        // open, and returning true keeps the frame from seeing it.
        if (pEvent->spontaneous() && HideInsteadOfClosing()) {
            pEvent->ignore();
            return true;
        }
        // A window closed while hidden is no last window to close: the program ends by itself.
        if (m_bHidden && !m_frame.isVisible())
            QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
    }
    return QObject::eventFilter(pWatched, pEvent);
}

int CFrameTrayHost::GetPresetCount() const
{
    return static_cast<int>(m_frame.GetPresets().size());
}

CMyString CFrameTrayHost::GetPresetName(int nSlot) const
{
    const auto& presets = m_frame.GetPresets();
    // An out-of-range slot and a slot with no address both give an empty name, which PlayPreset
    // reads as nothing to play.
    if (nSlot < 0 || nSlot >= static_cast<int>(presets.size()) || presets[nSlot]->GetAddress().IsEmpty())
        return CMyString();
    return presets[nSlot]->GetName();
}

void CFrameTrayHost::PlayPreset(int nSlot)
{
    // The empty-name check also keeps the index on the next line in range.
    if (GetPresetName(nSlot).IsEmpty())
        return;
    m_commands.PlayPreset(*m_frame.GetPresets()[nSlot]);
}

bool CFrameTrayHost::IsMuted() const
{
    return m_commands.IsMuted();
}

void CFrameTrayHost::ToggleMute()
{
    m_commands.OnCommand(CFrameIds::kMuteId);
}

void CFrameTrayHost::Hide()
{
    m_bHidden = true;
    m_frame.hide();
    qCDebug(lcUser, "the window hides in the tray");
}

bool CFrameTrayHost::IsWindowShown() const
{
    // A minimised window counts as not shown, so ShowOrHideWindow brings it to the front instead
    // of hiding it.
    return m_frame.isVisible() && !m_frame.isMinimized();
}

void CFrameTrayHost::ShowOrHideWindow()
{
    if (IsWindowShown()) {
        Hide();
        return;
    }
    // Cleared before showing, so a later close of the visible window is not taken for a close
    // while hidden.
    m_bHidden = false;
    m_frame.BringToFront();
    qCDebug(lcUser, "the window shows");
}
