// CDesktopHost: what the desktop's media controls (CDesktopControls) read from
// the main window and ask of it. The window implements it, so that the
// controls know nothing of its panes; every call arrives on the
// user-interface thread.
#pragma once

#include "util/MyString.h"

class CDesktopHost
{
public:
    virtual ~CDesktopHost() = default;

    // The volume, 0 to 100.
    virtual int GetVolume() const = 0;
    // Whether the station list has any station to step through.
    virtual bool HasStations() const = 0;
    // Whether the player view shows a station (a folder shows none).
    virtual bool HasShownStation() const = 0;
    // The shown station's caption path ("Folder\Sub\Station"), its address,
    // and its cached icon file (empty without one).
    virtual CMyString GetStationCaptionPath() const = 0;
    virtual CMyString GetStationAddress() const = 0;
    virtual CMyString GetStationIconFile() const = 0;
    virtual bool CanPlay() const = 0;
    // Whether the stream plays or is on its way to (a paused one does not); a
    // shown web station's page counts as playing.
    virtual bool IsPlaying() const = 0;
    // Whether a stream plays or buffers, which pausing would hold; a web
    // station's page cannot pause.
    virtual bool CanPause() const = 0;
    // Whether the shown station's stream is paused.
    virtual bool IsPaused() const = 0;
    // Whether the sound can move inside the stream's buffer now.
    virtual bool CanSeek() const = 0;
    // Where the sound is, in seconds of the stream's own clock; 0 when nothing plays.
    virtual double GetPosition() const = 0;
    // The title the stream announces now; empty without one.
    virtual CMyString GetNowPlaying() const = 0;

    // Shows the window in front of the others, restored when it was minimised.
    virtual void BringToFront() = 0;
    virtual void Close() = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // Holds the stream's sound where it is; Play goes on from there.
    virtual void Pause() = 0;
    // Moves the sound dSeconds (negative: back) inside the stream's buffer.
    virtual void SeekBy(double dSeconds) = 0;
    // Selects the next (or previous) station of the list and plays it.
    virtual void PlayAdjacentStation(bool bNext) = 0;
    // nVolume is 0 to 100.
    virtual void SetVolume(int nVolume) = 0;
    // Adds a playlist file (a local path) or a network address to My Stations,
    // selects what it brought and shows the window in front; the window tells
    // the user what fails. The controls hand over nothing they have not vetted.
    virtual void OpenPlaylist(const CMyString& strFileOrAddress) = 0;
};
