/*
 * Connects the MPRIS host calls to CDesktopHost: each control forwards to the window, and Refresh
 * builds a CMprisState from the window's readings. It hands that state to the service only once
 * Start has registered it. MakeState also numbers the stations it shows: the track number goes up
 * each time the shown address changes, so the desktop sees a new track for each station.
 */
#include "desktop/DesktopControls.h"

#include "desktop/DesktopHost.h"
#include "util/CaptionPath.h"

#include <cmath>
#include <filesystem>

// m_host is declared before m_service, so the reference is bound before the service is built with
// this object as its host.
CDesktopControls::CDesktopControls(CDesktopHost& host) : m_host(host), m_service(*this) {}

bool CDesktopControls::Start()
{
    if (!m_service.Register())
        return false;
    Refresh();
    return true;
}

void CDesktopControls::Refresh()
{
    if (m_service.IsRegistered())
        m_service.Update(MakeState());
}

CMprisState CDesktopControls::MakeState()
{
    CMprisState state;
    // The host's volume of 0 to 100 becomes the service's 0 to 1: 75 gives 0.75.
    state.m_dVolume = m_host.GetVolume() / 100.0;
    const bool bHasStations = m_host.HasStations();
    state.m_bCanGoNext = bHasStations;
    state.m_bCanGoPrevious = bHasStations;
    // With no shown station, only the volume and the stepping flags are set, and the track number
    // is not advanced.
    if (!m_host.HasShownStation())
        return state;
    const CMyString strAddress = m_host.GetStationAddress();
    // Only the last address is remembered, so a return to an earlier station also counts as new:
    // showing A, then B, then A gives tracks 1, 2, 3.
    if (!(strAddress == m_strStationAddress)) {
        m_strStationAddress = strAddress;
        ++m_nTrack;
    }
    state.m_nTrack = m_nTrack;
    state.m_bCanPlay = m_host.CanPlay();
    state.m_bPaused = m_host.IsPaused();
    // A paused stream never reads as playing, whatever IsPlaying says.
    state.m_bPlaying = !state.m_bPaused && m_host.IsPlaying();
    state.m_bCanPause = m_host.CanPause();
    state.m_bCanSeek = m_host.CanSeek();
    state.m_strStation = CCaptionPath::LastLevel(m_host.GetStationCaptionPath());
    if (state.m_bPlaying)
        state.m_strTitle = m_host.GetNowPlaying();
    // The station's own name stands in when nothing plays or the stream announces no title.
    if (state.m_strTitle.IsEmpty())
        state.m_strTitle = state.m_strStation;
    const CMyString strIconFile = m_host.GetStationIconFile();
    // The error_code form of is_regular_file does not throw; a failing check just leaves the art
    // file unset.
    std::error_code error;
    if (!strIconFile.IsEmpty() && std::filesystem::is_regular_file(strIconFile.GetText(), error))
        state.m_strArtFile = strIconFile;
    return state;
}

void CDesktopControls::Raise()
{
    m_host.BringToFront();
}

void CDesktopControls::Quit()
{
    m_host.Close();
}

void CDesktopControls::Play()
{
    m_host.Play();
}

void CDesktopControls::Stop()
{
    m_host.Stop();
}

// A stream pauses and goes on; a web station's page, which cannot pause, stops.
void CDesktopControls::PlayPause()
{
    if (m_host.CanPause())
        m_host.Pause();
    else if (m_host.IsPlaying())
        m_host.Stop();
    else
        m_host.Play();
}

void CDesktopControls::Pause()
{
    if (m_host.CanPause())
        m_host.Pause();
}

void CDesktopControls::Next()
{
    m_host.PlayAdjacentStation(true);
}

void CDesktopControls::Previous()
{
    m_host.PlayAdjacentStation(false);
}

void CDesktopControls::SetVolume(double dVolume)
{
    // Rounds to the nearest step: 0.756 gives 75.6, which becomes 76.
    m_host.SetVolume(static_cast<int>(std::lround(dVolume * 100.0)));
}

// The service has refused every URI that names nothing to open; the check
// again only keeps a caller of this class from bypassing it.
void CDesktopControls::OpenUri(const CMyString& strUri)
{
    const CMyString strFileOrAddress = CMprisService::FileOrAddressOf(strUri);
    if (!strFileOrAddress.IsEmpty())
        m_host.OpenPlaylist(strFileOrAddress);
}

void CDesktopControls::Seek(int64_t nOffsetUs)
{
    // Microseconds become seconds: an offset of -5,000,000 moves the sound 5 seconds back.
    if (m_host.CanSeek())
        m_host.SeekBy(static_cast<double>(nOffsetUs) / 1e6);
}

void CDesktopControls::SetPosition(int64_t nPositionUs)
{
    // The absolute position becomes an offset from where the sound is now: a target of 12 s while
    // at 20 s seeks by -8 s.
    if (m_host.CanSeek())
        m_host.SeekBy(static_cast<double>(nPositionUs) / 1e6 - m_host.GetPosition());
}

int64_t CDesktopControls::GetPositionUs() const
{
    // While seeking is not possible, the reported position is 0 even if a stream plays.
    return m_host.CanSeek() ? static_cast<int64_t>(m_host.GetPosition() * 1e6) : 0;
}
