// CLiveBuffer: what the media player does with the buffer of the stream that
// plays: pausing live and moving inside the buffer (CTimeShift), recording
// what arrives (CStreamRecorder), and saving the last song or minutes from
// the buffer (CTitleTimeline). It drives the player's engine and ticks once a
// second only while paused or recording, to trim a full buffer, to guard the
// disk and to let the status line count. Not copyable.
#pragma once

#include "media/StreamRecorder.h"
#include "media/TimeShift.h"
#include "media/TitleTimeline.h"
#include "media/engine/MediaControl.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <map>
#include <set>
#include <string>

class CMediaEngine;

class CLiveBuffer
{
public:
    // The seconds a jump or a save reaches back by default.
    static constexpr int kDefaultMinutes = 30;
    static constexpr int kRecentMinutes = 5;
    // Bytes kept per second of the bound: a 320 kbit/s stream fits whole.
    static constexpr int64_t kBytesPerSecond = 40000;

    // onChanged: the status may read anew; onReport: CMediaControl's report.
    CLiveBuffer(std::function<void()> onChanged, std::function<void(const CMyString&, bool)> onReport);
    CLiveBuffer(const CLiveBuffer&) = delete;
    CLiveBuffer& operator=(const CLiveBuffer&) = delete;

    // The engine made for the player; its buffer is sized and its file reports come here.
    void Attach(CMediaEngine* pEngine);
    void SetMinutes(int nMinutes);

    // The engine opens a new address (bSame: the one recorded, opened again).
    void OnOpening(bool bSame);
    void OnStopped();
    // The engine's state moved on.
    void OnEngineChanged();
    void Pause();
    void Resume();

    bool CanShift() const;
    void Shift(double dSeconds);
    void GoLive();
    double Behind() const;
    // Where the sound is in the buffer's clock; 0 when nothing plays.
    double Position() const;

    bool CanRecord() const;
    bool StartRecording(const CMyString& strStation, CMyString& strError);
    void StopRecording();
    bool IsRecording() const { return m_recorder.IsRecording() || m_bSongs; }
    void SetOneFilePerSong(bool bOn) { m_bOneFilePerSong = bOn; }
    bool SaveRecent(CMediaControl::Recent what, const CMyString& strStation, CMyString& strError);

    // " · 0:30 behind live · Recording 0:42 (1.2 MB)", or the parts that apply.
    CMyString DescribeExtras() const;

private:
    int64_t Now() const { return m_clock.elapsed(); }
    bool IsPlayingOrPaused() const;
    void OnTick();
    void UpdateTicking();
    void OnFileReport(const CMyString& strPath, const CMyString& strError);
    CMyString SavePath(bool bVideo, const CMyString& strBase, CMyString& strError) const;
    // One file per song: the song that plays has ended at the position.
    void EndSong(double dPosition, bool bPartial);
    void StopSongs();
    bool Save(double dFrom, double dTo, const CMyString& strPath);

    CMediaEngine* m_pEngine = nullptr;
    std::function<void()> m_changed;
    std::function<void(const CMyString&, bool)> m_report;
    CTimeShift m_shift;
    CTitleTimeline m_titles;
    CStreamRecorder m_recorder;
    CMyString m_strTitle;
    std::set<std::string> m_saving;
    bool m_bOneFilePerSong = false;
    // Recording song by song: the song that plays, from where it began (or
    // where the recording began, which makes it partial).
    bool m_bSongs = false;
    CMyString m_strSong;
    double m_dSongFrom = 0.0;
    bool m_bSongPartial = false;
    QElapsedTimer m_songsSince;
    // The saved songs still to be tagged, by path: their station titles.
    std::map<std::string, CMyString> m_tagging;
    int64_t m_nBytes = kDefaultMinutes * 60 * kBytesPerSecond;
    QElapsedTimer m_clock;
    QTimer m_tick;
};
