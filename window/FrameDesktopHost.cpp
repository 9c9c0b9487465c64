/*
 * Adapts the main window to the desktop controls' host interface. Each query reads the frame's
 * view, tree or commands at the moment it is asked, and each request goes on to the frame, its
 * view or its commands, so the host keeps no copy of player state. Start creates the controls once
 * and keeps them only if their own start succeeds. After that, Refresh pushes the current state to
 * them. Every view-based query answers null, false, zero or an empty string while there is no
 * view.
 */
#include "window/FrameDesktopHost.h"

#include "catalogue/FolderTreeView.h"
#include "desktop/DesktopControls.h"
#include "media/engine/MediaControl.h"
#include "window/FrameCommands.h"
#include "window/FrameIds.h"
#include "window/MainFrame.h"
#include "window/RavelinView.h"

// Both are held by reference and not owned, so the frame and the commands must outlive the host.
CFrameDesktopHost::CFrameDesktopHost(CMainFrame& frame, CFrameCommands& commands)
    : m_frame(frame), m_commands(commands)
{
}

// Defined here rather than in the header because the header only forward-declares
// CDesktopControls, and the unique_ptr needs the complete type to destroy it.
CFrameDesktopHost::~CFrameDesktopHost() = default;

// The desktop's controls come after the first paint and the catalogue: they
// only follow what the window already shows.
void CFrameDesktopHost::Start()
{
    if (m_pControls != nullptr)
        return;
    auto pControls = std::make_unique<CDesktopControls>(*this);
    // If the controls' own Start fails, the new object is destroyed at the end of this scope and
    // m_pControls stays null, so a later Start tries again.
    if (pControls->Start())
        m_pControls = std::move(pControls);
}

void CFrameDesktopHost::Refresh()
{
    // Before Start, or after a failed one, there is nothing to refresh.
    if (m_pControls != nullptr)
        m_pControls->Refresh();
}

const CCurrentStation* CFrameDesktopHost::GetStation() const
{
    const CRavelinView* pView = m_frame.GetView();
    return pView != nullptr ? &pView->GetStation() : nullptr;
}

int CFrameDesktopHost::GetVolume() const
{
    return m_commands.GetVolume();
}

bool CFrameDesktopHost::HasStations() const
{
    const CFolderTreeView* pTree = m_frame.GetTree();
    // A missing tree reads the same as an empty catalogue.
    return pTree != nullptr && pTree->GetCatalogue().GetRecordCount() > 0;
}

bool CFrameDesktopHost::HasShownStation() const
{
    const CCurrentStation* pStation = GetStation();
    // A view that holds a station object with m_nHasStation at 0 still counts as showing none.
    return pStation != nullptr && pStation->m_nHasStation != 0;
}

CMyString CFrameDesktopHost::GetStationCaptionPath() const
{
    const CCurrentStation* pStation = GetStation();
    // Without a view this and the next two getters give empty strings rather than failing.
    return pStation != nullptr ? pStation->m_strName : CMyString();
}

CMyString CFrameDesktopHost::GetStationAddress() const
{
    const CCurrentStation* pStation = GetStation();
    return pStation != nullptr ? pStation->m_strAddress : CMyString();
}

CMyString CFrameDesktopHost::GetStationIconFile() const
{
    const CCurrentStation* pStation = GetStation();
    return pStation != nullptr ? pStation->m_strIconFile : CMyString();
}

bool CFrameDesktopHost::CanPlay() const
{
    const CCurrentStation* pStation = GetStation();
    return pStation != nullptr && pStation->CanPlay();
}

bool CFrameDesktopHost::IsPlaying() const
{
    // A web station's page plays as much as a stream does: Play/Pause stops it.
    const CRavelinView* pView = m_frame.GetView();
    // Checked before the player, so a web station counts as playing even when there is no player
    // or the player is stopped.
    if (pView != nullptr && pView->IsShowingWebStation())
        return true;
    const CMediaControl* pPlayer = pView != nullptr ? pView->GetMediaPlayer() : nullptr;
    if (pPlayer == nullptr)
        return false;
    // The transitional states count as playing, so a stream that is still connecting already shows
    // as playing. Paused, stopped and every other state count as not playing.
    switch (pPlayer->get_playState()) {
    case CMediaControl::kPlaying:
    case CMediaControl::kBuffering:
    case CMediaControl::kConnecting:
    case CMediaControl::kReconnecting:
        return true;
    default:
        return false;
    }
}

bool CFrameDesktopHost::CanPause() const
{
    const CRavelinView* pView = m_frame.GetView();
    return pView != nullptr && pView->CanPause();
}

bool CFrameDesktopHost::IsPaused() const
{
    const CRavelinView* pView = m_frame.GetView();
    return pView != nullptr && pView->IsPaused();
}

CMyString CFrameDesktopHost::GetNowPlaying() const
{
    const CRavelinView* pView = m_frame.GetView();
    const CMediaControl* pPlayer = pView != nullptr ? pView->GetMediaPlayer() : nullptr;
    return pPlayer != nullptr ? pPlayer->GetNowPlaying() : CMyString();
}

void CFrameDesktopHost::BringToFront()
{
    m_frame.BringToFront();
}

void CFrameDesktopHost::Close()
{
    m_frame.close();
}

void CFrameDesktopHost::Play()
{
    // Play and Stop go through the same command ids the window's buttons send.
    m_commands.OnCommand(CFrameIds::kPlayId);
}

void CFrameDesktopHost::Stop()
{
    m_commands.OnCommand(CFrameIds::kStopId);
}

void CFrameDesktopHost::Pause()
{
    // Pause goes straight to the view rather than through a command id. Without a view nothing
    // happens.
    if (CRavelinView* pView = m_frame.GetView())
        pView->Pause();
}

// The stream's buffer, whether it plays or is paused; a web station's page has none.
bool CFrameDesktopHost::CanSeek() const
{
    const CRavelinView* pView = m_frame.GetView();
    const CMediaControl* pPlayer = pView != nullptr ? pView->GetMediaPlayer() : nullptr;
    // pView cannot be null here, because a non-null pPlayer was only taken from a non-null view.
    return pPlayer != nullptr && !pView->IsShowingWebStation() && pPlayer->CanShift();
}

double CFrameDesktopHost::GetPosition() const
{
    // CanSeek has already proved that the view and the player exist, so the chained calls that
    // look them up again are reached only when both are there.
    return CanSeek() ? m_frame.GetView()->GetMediaPlayer()->GetPosition() : 0.0;
}

void CFrameDesktopHost::SeekBy(double dSeconds)
{
    // A negative dSeconds moves back, as Run in CFrameRecording does with -kShortSeconds.
    if (CanSeek())
        m_frame.GetView()->GetMediaPlayer()->Shift(dSeconds);
}

void CFrameDesktopHost::PlayAdjacentStation(bool bNext)
{
    m_commands.PlayAdjacentStation(bNext);
}

void CFrameDesktopHost::SetVolume(int nVolume)
{
    m_commands.SetVolume(nVolume);
}

// The window comes to the front, so that the user sees what came of the list.
void CFrameDesktopHost::OpenPlaylist(const CMyString& strFileOrAddress)
{
    m_frame.OpenPlaylist(strFileOrAddress);
    // Comes after the frame has taken the list.
    BringToFront();
}
