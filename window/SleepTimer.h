// CSleepTimer: stops the player after a number of minutes, or as the song
// that plays when it is set gives way to the next, turning the sound down
// over the last seconds first. It knows nothing of the window: it asks for a
// sound level (a share of the user's volume) and for the stop through the
// calls it is given, and says what the status line shows of it. Its clock only
// runs while it is set, once a second until the fade. A minute lasts
// KESTOVA_SLEEP_MINUTE_MS milliseconds when that is set (for tests), else a
// minute. Not copyable.
#pragma once

#include "util/MyString.h"

#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>

class CSleepTimer
{
public:
    enum class Mode
    {
        Off,
        Minutes,
        SongEnd
    };

    struct CCalls
    {
        // The share of the user's volume to play at, 0 to 100.
        std::function<void(int nPerCent)> setLevel;
        std::function<void()> stop;
        // What StatusText says has changed.
        std::function<void()> changed;
    };

    // The fade: at most the last ten seconds, at most a quarter of the time set.
    static constexpr int64_t kMaxFadeMs = 10000;
    // The shortest time the menu offers.
    static constexpr int kShortestMinutes = 15;
    static constexpr char kMinuteVariable[] = "KESTOVA_SLEEP_MINUTE_MS";

    explicit CSleepTimer(CCalls calls);
    CSleepTimer(const CSleepTimer&) = delete;
    CSleepTimer& operator=(const CSleepTimer&) = delete;

    // Stops after nMinutes (1 or more), replacing any time set before.
    void StartMinutes(int nMinutes);
    // Stops once the title after the one that plays now begins.
    void StartAtSongEnd(const CMyString& strTitle);
    // Forgets the time set and gives the sound back its full level.
    void Cancel();
    // The stream's title now (empty without one), for the end of the song.
    void OnTitle(const CMyString& strTitle);

    Mode GetMode() const { return m_mode; }
    int GetMinutes() const { return m_nMinutes; }
    bool IsFading() const { return m_bFading; }
    // "Sleep in 14 min", "Sleep after this song", "Fading out"; empty when off.
    CMyString StatusText() const;

    // The length of a minute in milliseconds (the test variable, read once).
    static int64_t MinuteMs();
    // The level at nLeftMs before the stop, in a fade of nFadeMs: 100 before
    // the fade, falling evenly to 0 at the stop.
    static int FadeLevel(int64_t nLeftMs, int64_t nFadeMs);
    // How long the fade of a time of nTotalMs lasts.
    static int64_t FadeMs(int64_t nTotalMs);

private:
    using Clock = std::chrono::steady_clock;

    void Arm(int64_t nTotalMs, int64_t nFadeMs);
    void StartTick(int64_t nLeftMs);
    void OnTick();
    int64_t LeftMs() const;
    void SetStatus();

    CCalls m_calls;
    QTimer m_timer;
    Mode m_mode = Mode::Off;
    // Counting down to the stop (for the end of a song: once the next song began).
    bool m_bArmed = false;
    int m_nMinutes = 0;
    bool m_bFading = false;
    int m_nLevel = 100;
    Clock::time_point m_stopAt;
    int64_t m_nFadeMs = 0;
    // The song that plays when the end of the song was chosen.
    CMyString m_strSong;
    CMyString m_strStatus;
};
