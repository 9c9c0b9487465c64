// CDesktopControls: the main window on the desktop's media controls (media
// keys, the panel's sound menu, the lock screen), through the MPRIS service
// on the session bus. It shows what the window plays, the station and the
// volume, read through CDesktopHost, and turns what the user asks there into
// the window's own requests, so that a press on the desktop does what the same
// press on the window does, and a playlist or address they name goes to My
// Stations. Without a session bus it does nothing. Not copyable.
#pragma once

#include "desktop/MprisHost.h"
#include "desktop/MprisService.h"
#include "util/MyString.h"

class CDesktopHost;

class CDesktopControls : public CMprisHost
{
public:
    explicit CDesktopControls(CDesktopHost& host);
    CDesktopControls(const CDesktopControls&) = delete;
    CDesktopControls& operator=(const CDesktopControls&) = delete;

    // Takes the program's name on the session bus; false without one.
    bool Start();
    // Hands the controls what the window shows now.
    void Refresh();

    void Raise() override;
    void Quit() override;
    void Play() override;
    void Stop() override;
    void Pause() override;
    void PlayPause() override;
    void Seek(int64_t nOffsetUs) override;
    void SetPosition(int64_t nPositionUs) override;
    int64_t GetPositionUs() const override;
    void Next() override;
    void Previous() override;
    void SetVolume(double dVolume) override;
    // Hands the file or address the URI names (CMprisService::FileOrAddressOf)
    // to the window's My Stations.
    void OpenUri(const CMyString& strUri) override;

private:
    CMprisState MakeState();

    CDesktopHost& m_host;
    CMprisService m_service;
    // The station last shown, and its number for the controls' track id.
    CMyString m_strStationAddress;
    int m_nTrack = 0;
};
