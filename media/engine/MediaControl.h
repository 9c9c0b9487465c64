// CMediaControl: what the player view asks of its media player, the control
// that plays a station's stream inside the view. CMediaPlayer plays with the
// media engine; CMediaPlayerStandIn only records, for tests that need no
// engine. Members keep the control's names: put_/get_ pairs for its
// properties, play and stop for its controls, and the settings volume, mute,
// autoStart, enableErrorDialogs and enableContextMenu. Widgets are not
// copyable.
#pragma once

#include "util/MyString.h"

#include <QWidget>
#include <functional>

class CMediaControl : public QWidget
{
public:
    // What get_playState answers.
    enum PlayState : int
    {
        kUndefined = 0,
        kStopped = 1,
        kPaused = 2,
        kPlaying = 3,
        kBuffering = 6,
        kConnecting = 7,
        kMediaEnded = 8,
        kReconnecting = 11,
        kError = 12,
    };

    using QWidget::QWidget;

    // The address to play. With autoStart on, setting it starts playing it.
    virtual void put_URL(const CMyString& strUrl) = 0;
    virtual CMyString get_URL() const = 0;
    // The controls: play (again) the address, or stop playing it.
    virtual void play() = 0;
    virtual void stop() = 0;
    // Stops and lets go of the address.
    virtual void close() = 0;
    // Holds the sound of what plays where it is, while the stream keeps
    // coming in; play goes on from there. Nothing happens when nothing plays.
    virtual void pause() {}
    virtual int get_playState() const = 0;
    // A short text for the user: "Playing", "Buffering (45%)", "Error: ...";
    // empty before anything was played.
    virtual CMyString get_status() const = 0;
    virtual void put_fullScreen(bool bFullScreen) = 0;
    virtual bool get_fullScreen() const = 0;
    // Shows video fitted to the control (true) or at its own size.
    virtual void put_stretchToFit(bool bStretch) = 0;
    virtual void put_enableContextMenu(bool bEnable) = 0;
    // Opens the address in the user's web browser; false when it could not.
    virtual bool launchURL(const CMyString& strUrl) = 0;

    // The settings.
    virtual void put_volume(int nVolume) = 0; // 0 to 100
    virtual int get_volume() const = 0;
    virtual void put_mute(bool bMute) = 0;
    virtual bool get_mute() const = 0;
    virtual void put_autoStart(bool bAutoStart) = 0;
    virtual void put_enableErrorDialogs(bool bEnable) = 0;

    // A live stream keeps coming into a buffer of the last minutes while it
    // plays or is paused. Whether the sound can move inside it now.
    virtual bool CanShift() const { return false; }
    // Moves the sound dSeconds (negative: back) inside the buffer, never past live.
    virtual void Shift(double /*dSeconds*/) {}
    // Brings the sound back to the live broadcast.
    virtual void GoLive() {}
    // Where the sound is, in seconds of the stream's own clock; 0 when nothing plays.
    virtual double GetPosition() const { return 0.0; }
    // How many seconds the sound is behind the live broadcast.
    virtual double GetSecondsBehindLive() const { return 0.0; }
    // How many minutes of a live stream the buffer keeps.
    virtual void SetBufferMinutes(int /*nMinutes*/) {}

    // Recording of what plays, as it arrives, under the station's name.
    virtual bool CanRecord() const { return false; }
    // False, with the reason in strError, when it could not start.
    virtual bool StartRecording(const CMyString& /*strStation*/, CMyString& strError)
    {
        strError = "Nothing plays that could be recorded";
        return false;
    }
    virtual void StopRecording() {}
    virtual bool IsRecording() const { return false; }
    // With titles from the station, a recording puts each song in a file of
    // its own named "Artist - Title", the first and last marked as partial.
    virtual void SetOneFilePerSong(bool /*bOn*/) {}

    // What SaveRecent keeps of the buffer.
    enum class Recent
    {
        kLastSong,    // the song before the one that plays now
        kLastMinutes, // the last five minutes heard
    };
    // Starts writing a part of the buffer to a file in the recordings'
    // folder; the outcome comes to the report handler. False, with the
    // reason in strError, when there is nothing of the kind to save.
    virtual bool SaveRecent(Recent /*what*/, const CMyString& /*strStation*/, CMyString& strError)
    {
        strError = "Nothing plays that could be saved";
        return false;
    }

    // Whom to tell, on the user-interface thread, what became of a file:
    // saved (bFault false, the text names it) or failed, when a recording
    // had to stop (bFault true, the text says why).
    void SetReportHandler(std::function<void(const CMyString& strText, bool bFault)> handler)
    {
        m_report = std::move(handler);
    }

    // Loads in the background what the first play needs, so that the first
    // station starts at once; a host calls it once its window is up.
    virtual void Prepare() {}

    // The title the station sends for what plays now; empty when it sends
    // none or nothing plays.
    virtual CMyString GetNowPlaying() const { return {}; }

    // Whom to tell, on the user-interface thread, whenever get_status or
    // get_playState may answer anew, so that a host follows the player
    // without polling it.
    void SetChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

protected:
    void NotifyChanged() const
    {
        if (m_changed)
            m_changed();
    }
    void Report(const CMyString& strText, bool bFault) const
    {
        if (m_report)
            m_report(strText, bFault);
    }

private:
    std::function<void()> m_changed;
    std::function<void(const CMyString&, bool)> m_report;
};
