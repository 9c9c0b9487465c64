// CMprisHost: what the desktop's media controls (a panel applet, the media keys,
// a lock screen) ask of the program through CMprisService. The program
// implements it; every call arrives on the user-interface thread.
#pragma once

#include "util/MyString.h"

#include <cstdint>

class CMprisHost
{
public:
    virtual ~CMprisHost() = default;

    // Brings the main window to the front.
    virtual void Raise() = 0;
    virtual void Quit() = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void PlayPause() = 0;
    // Moves the sound by the offset, or to the position, in microseconds of
    // the stream, inside what its buffer holds (a live stream's last minutes).
    virtual void Seek(int64_t nOffsetUs) = 0;
    virtual void SetPosition(int64_t nPositionUs) = 0;
    // Where the sound is now, in microseconds of the stream; 0 when nothing plays.
    virtual int64_t GetPositionUs() const = 0;
    // The next or previous station.
    virtual void Next() = 0;
    virtual void Previous() = 0;
    // dVolume is already clamped to 0..1. The controls show the new volume
    // once the program hands it back through CMprisService::Update.
    virtual void SetVolume(double dVolume) = 0;
    // Opens a playlist file or a station's address named by a URI (OpenUri):
    // a file:// URI of this machine or an address in one of the network schemes
    // the service announces (CMprisService::FileOrAddressOf). The service has
    // answered every other URI with an error, so the host never hears of it.
    virtual void OpenUri(const CMyString& strUri) = 0;
};
