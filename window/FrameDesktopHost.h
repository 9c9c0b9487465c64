// CFrameDesktopHost: the main window as the desktop's media controls see it.
// It reads the volume from the frame's commands and the shown station and the
// player from its view and tree, hands the controls' requests to the same
// commands the window's own buttons use, and owns the controls once they have
// started. Not copyable.
#pragma once

#include "desktop/DesktopHost.h"

#include <memory>

class CDesktopControls;
class CFrameCommands;
class CMainFrame;
struct CCurrentStation;

class CFrameDesktopHost : public CDesktopHost
{
public:
    CFrameDesktopHost(CMainFrame& frame, CFrameCommands& commands);
    ~CFrameDesktopHost() override;
    CFrameDesktopHost(const CFrameDesktopHost&) = delete;
    CFrameDesktopHost& operator=(const CFrameDesktopHost&) = delete;

    // Puts the window on the desktop's controls; a second call does nothing,
    // and without a session bus they stay off.
    void Start();
    // Hands the controls what the window shows now.
    void Refresh();
    // Null until started, and without a session bus.
    CDesktopControls* GetControls() const { return m_pControls.get(); }

    int GetVolume() const override;
    bool HasStations() const override;
    bool HasShownStation() const override;
    CMyString GetStationCaptionPath() const override;
    CMyString GetStationAddress() const override;
    CMyString GetStationIconFile() const override;
    bool CanPlay() const override;
    bool IsPlaying() const override;
    bool CanPause() const override;
    bool IsPaused() const override;
    bool CanSeek() const override;
    double GetPosition() const override;
    CMyString GetNowPlaying() const override;

    void BringToFront() override;
    void Close() override;
    void Play() override;
    void Stop() override;
    void Pause() override;
    void SeekBy(double dSeconds) override;
    void PlayAdjacentStation(bool bNext) override;
    void SetVolume(int nVolume) override;
    void OpenPlaylist(const CMyString& strFileOrAddress) override;

private:
    // The view's station; null without a view.
    const CCurrentStation* GetStation() const;

    CMainFrame& m_frame;
    CFrameCommands& m_commands;
    std::unique_ptr<CDesktopControls> m_pControls;
};
