#include "window/SleepTimer.h"

#include <QByteArray>
#include <algorithm>

namespace {

constexpr int64_t kMinuteMs = 60000;
// Before the fade the clock ticks once a second, so that the minutes shown
// stay right; over the fade in steps that fall smoothly to the ear.
constexpr int64_t kLongestTickMs = 1000;
constexpr int64_t kFadeSteps = 40;
constexpr int64_t kShortestTickMs = 10;

} // namespace

CSleepTimer::CSleepTimer(CCalls calls) : m_calls(std::move(calls))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { OnTick(); });
}

int64_t CSleepTimer::MinuteMs()
{
    static const int64_t nMinuteMs = [] {
        bool bNumber = false;
        const qint64 nMs = qEnvironmentVariable(kMinuteVariable).toLongLong(&bNumber);
        return bNumber && nMs > 0 ? static_cast<int64_t>(nMs) : kMinuteMs;
    }();
    return nMinuteMs;
}

int64_t CSleepTimer::FadeMs(int64_t nTotalMs)
{
    return std::min(kMaxFadeMs, nTotalMs / 4);
}

int CSleepTimer::FadeLevel(int64_t nLeftMs, int64_t nFadeMs)
{
    if (nLeftMs <= 0)
        return 0;
    if (nFadeMs <= 0 || nLeftMs >= nFadeMs)
        return 100;
    return static_cast<int>((nLeftMs * 100 + nFadeMs - 1) / nFadeMs);
}

void CSleepTimer::StartMinutes(int nMinutes)
{
    Cancel();
    m_mode = Mode::Minutes;
    m_nMinutes = std::max(1, nMinutes);
    const int64_t nTotalMs = m_nMinutes * MinuteMs();
    Arm(nTotalMs, FadeMs(nTotalMs));
}

// The fade begins with the next song: the one playing was chosen to be heard.
void CSleepTimer::StartAtSongEnd(const CMyString& strTitle)
{
    Cancel();
    m_mode = Mode::SongEnd;
    m_strSong = strTitle;
    SetStatus();
}

void CSleepTimer::OnTitle(const CMyString& strTitle)
{
    if (m_mode != Mode::SongEnd || m_bArmed || strTitle.IsEmpty() || strTitle == m_strSong)
        return;
    // Set before any title came: the first one is the song to hear out.
    if (m_strSong.IsEmpty()) {
        m_strSong = strTitle;
        return;
    }
    // The new song fades away over as long as the shortest timer's last seconds would.
    const int64_t nFadeMs = FadeMs(kShortestMinutes * MinuteMs());
    Arm(nFadeMs, nFadeMs);
}

void CSleepTimer::Arm(int64_t nTotalMs, int64_t nFadeMs)
{
    m_stopAt = Clock::now() + std::chrono::milliseconds(nTotalMs);
    m_nFadeMs = nFadeMs;
    m_bFading = false;
    m_bArmed = true;
    StartTick(nTotalMs);
    SetStatus();
}

// Up to the fade once a second at most, landing where it begins; then the fade's steps.
void CSleepTimer::StartTick(int64_t nLeftMs)
{
    const int64_t nBeforeFadeMs = nLeftMs - m_nFadeMs;
    const int64_t nTickMs = nBeforeFadeMs > 0 ? std::min(nBeforeFadeMs, kLongestTickMs)
                                              : std::min(m_nFadeMs / kFadeSteps, nLeftMs);
    m_timer.start(static_cast<int>(std::clamp(nTickMs, kShortestTickMs, kLongestTickMs)));
}

void CSleepTimer::Cancel()
{
    m_timer.stop();
    m_bArmed = false;
    const bool bWasOn = m_mode != Mode::Off;
    m_mode = Mode::Off;
    m_nMinutes = 0;
    m_bFading = false;
    m_strSong.Empty();
    if (m_nLevel != 100) {
        m_nLevel = 100;
        if (m_calls.setLevel)
            m_calls.setLevel(100);
    }
    if (bWasOn)
        SetStatus();
}

int64_t CSleepTimer::LeftMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_stopAt - Clock::now()).count();
}

void CSleepTimer::OnTick()
{
    const int64_t nLeftMs = LeftMs();
    if (nLeftMs <= 0) {
        // Off before the stop, so that the status line's note has gone when
        // it says "Stopped", and a cancel that comes with the stop finds the
        // timer off.
        m_bArmed = false;
        m_mode = Mode::Off;
        m_nMinutes = 0;
        m_bFading = false;
        m_strSong.Empty();
        SetStatus();
        if (m_calls.stop)
            m_calls.stop();
        // The next Play plays at the user's volume again (the stop's cancel
        // may have seen to it already).
        if (m_nLevel != 100) {
            m_nLevel = 100;
            if (m_calls.setLevel)
                m_calls.setLevel(100);
        }
        return;
    }
    const int nLevel = FadeLevel(nLeftMs, m_nFadeMs);
    m_bFading = nLevel < 100;
    if (nLevel != m_nLevel) {
        m_nLevel = nLevel;
        if (m_calls.setLevel)
            m_calls.setLevel(nLevel);
    }
    SetStatus();
    StartTick(nLeftMs);
}

CMyString CSleepTimer::StatusText() const
{
    switch (m_mode) {
    case Mode::Off:
        return CMyString();
    case Mode::SongEnd:
        if (!m_bArmed)
            return "Sleep after this song";
        break;
    case Mode::Minutes:
        break;
    }
    if (m_bFading)
        return "Fading out";
    const int64_t nMinuteMs = MinuteMs();
    const int64_t nMinutes = std::max<int64_t>(1, (LeftMs() + nMinuteMs - 1) / nMinuteMs);
    CMyString strText("Sleep in ");
    strText += std::to_string(nMinutes).c_str();
    strText += " min";
    return strText;
}

void CSleepTimer::SetStatus()
{
    const CMyString strStatus = StatusText();
    if (strStatus == m_strStatus)
        return;
    m_strStatus = strStatus;
    if (m_calls.changed)
        m_calls.changed();
}
