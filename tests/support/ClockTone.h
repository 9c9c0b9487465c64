// The clock tone: sound that tells which second of a stream it is, so that a
// test can see from outside what a listener hears and what a recording holds.
// Second s of tests/support/media/clock.mp3 is one sine at FrequencyOf(s), at
// half of full scale from its first sample to its last. This is the one place
// that says which frequency means which second; make-media writes the same
// formula into the file, ClockStation.h serves it, and SoundSink.h and
// ClockFiles.h read it back through ReadClock here.
//
// The scheme: kSeconds seconds; second s sounds at
//     kLowestHz + kStepHz * ((s * kStride) % kSeconds),
// 300 Hz to 3160 Hz in steps of 20 Hz. kStride has no factor in common with
// kSeconds, so every second has a frequency of its own, and neighbours (143
// and 0 too) lie 740 Hz or 2140 Hz apart: a window across a change holds two
// tones that never blur into one.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace clock_tone {

// The file's length. A multiple of 18 s, the time of a whole number of MP3
// frames (250 of 72 ms), so that the file repeated end to end keeps time
// (where it begins again the sound dips for some 100 ms: the decoder's delay).
inline constexpr int kSeconds = 144;
inline constexpr int kLowestHz = 300;
inline constexpr int kStepHz = 20;
inline constexpr int kStride = 37;
// The file: 8 kHz mono MP3 at a constant 16 kbit/s, in frames of 144 bytes
// (72 ms); byte b plays at b / kBytesPerSecond seconds.
inline constexpr int kSampleRate = 8000;
inline constexpr int kBytesPerSecond = 2000;

// What ReadClock says of a stretch that holds no second.
inline constexpr int kSilence = -1; // quieter than -40 dBFS
inline constexpr int kNoClock = -2; // sound, but no clock tone in it

inline int FrequencyOf(int nSecond)
{
    return kLowestHz + kStepHz * ((nSecond % kSeconds + kSeconds) % kSeconds * kStride % kSeconds);
}

// Which second the samples (mono, 16 bit, at nRate) sound: the clock
// frequency that holds most of their power under a Hann window, found with
// the Goertzel filter at each of the kSeconds frequencies. kSilence when
// they are quiet, kNoClock when no clock frequency holds a fair share of
// their power (noise, a broken frame). Across a change it is the second
// that fills more of the window. Two clocks sounding at once read as the
// louder one.
inline int ReadClock(const int16_t* pSamples, size_t uCount, int nRate)
{
    if (uCount < 16)
        return kSilence;
    constexpr double kPi = 3.14159265358979323846;
    std::vector<double> window(uCount);
    double dPower = 0, dSquares = 0;
    for (size_t i = 0; i < uCount; ++i) {
        const double dWeight = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / (uCount - 1));
        window[i] = pSamples[i] / 32768.0 * dWeight;
        dPower += window[i] * window[i];
        dSquares += (pSamples[i] / 32768.0) * (pSamples[i] / 32768.0);
    }
    if (std::sqrt(dSquares / uCount) < 0.01)
        return kSilence;
    // All the filters step through the samples together: the loop over the
    // frequencies has no chain from one to the next, and vectorises.
    std::vector<double> coefficients(kSeconds), previous(kSeconds, 0.0), before(kSeconds, 0.0);
    for (int nSecond = 0; nSecond < kSeconds; ++nSecond)
        coefficients[nSecond] = 2 * std::cos(2 * kPi * FrequencyOf(nSecond) / nRate);
    for (size_t i = 0; i < uCount; ++i) {
        for (int k = 0; k < kSeconds; ++k) {
            const double dNext = window[i] + coefficients[k] * previous[k] - before[k];
            before[k] = previous[k];
            previous[k] = dNext;
        }
    }
    int nBest = kNoClock;
    double dBest = 0;
    for (int k = 0; k < kSeconds; ++k) {
        const double dMagnitude =
            previous[k] * previous[k] + before[k] * before[k] - coefficients[k] * previous[k] * before[k];
        if (dMagnitude > dBest) {
            dBest = dMagnitude;
            nBest = k;
        }
    }
    // A pure sine on one of the frequencies has a share of 1 (under a Hann
    // window |X|^2 is n/3 of the windowed power); a window across the middle
    // of a change gives each of the two tones a quarter, white noise gives
    // each frequency a few thousandths.
    const double dShare = 3 * dBest / (static_cast<double>(uCount) * dPower);
    return dShare > 0.1 ? nBest : kNoClock;
}

// A stretch of sound that reads as one second (or as kSilence, kNoClock).
struct CClockRun
{
    int nSecond;
    double dStart;   // seconds from the beginning of the sound
    double dSeconds; // how long
};

// The seconds the sound holds, in order: read in windows of 250 ms every
// 100 ms, with every stretch shorter than 200 ms (a change between two
// seconds, a cut) counted to what lies around it. A second shows when some
// 250 ms of it or more are there.
inline std::vector<CClockRun> ClockRuns(const std::vector<int16_t>& samples, int nRate)
{
    const size_t uWindow = static_cast<size_t>(nRate) / 4, uHop = static_cast<size_t>(nRate) / 10;
    const double dHop = 0.1;
    std::vector<CClockRun> runs;
    for (size_t uAt = 0; uAt + uWindow <= samples.size(); uAt += uHop) {
        const int nSecond = ReadClock(samples.data() + uAt, uWindow, nRate);
        // Each window stands for the hop around its middle.
        const double dStart = static_cast<double>(uAt + uWindow / 2) / nRate - dHop / 2;
        if (!runs.empty() && runs.back().nSecond == nSecond)
            runs.back().dSeconds += dHop;
        else
            runs.push_back({nSecond, dStart, dHop});
    }
    // Short stretches go, and what they parted joins up again.
    std::vector<CClockRun> kept;
    for (const CClockRun& run : runs) {
        if (run.dSeconds < 0.2 - 1e-9) {
            if (!kept.empty())
                kept.back().dSeconds = run.dStart + run.dSeconds - kept.back().dStart;
            continue;
        }
        if (!kept.empty() && kept.back().nSecond == run.nSecond)
            kept.back().dSeconds = run.dStart + run.dSeconds - kept.back().dStart;
        else
            kept.push_back(run);
    }
    return kept;
}

// The seconds of the runs, in order.
inline std::vector<int> SecondsOf(const std::vector<CClockRun>& runs)
{
    std::vector<int> seconds;
    for (const CClockRun& run : runs)
        seconds.push_back(run.nSecond);
    return seconds;
}

// The seconds as a short text for expectations and failure messages: runs
// of following seconds as "first-last", stretches without a second as
// "silence" or "noise", separated by ", ": "40-79", "3-12, silence, 13-20".
inline std::string SpanText(const std::vector<int>& seconds)
{
    std::string strText;
    for (size_t i = 0; i < seconds.size();) {
        size_t uEnd = i + 1;
        if (seconds[i] >= 0)
            while (uEnd < seconds.size() && seconds[uEnd] == seconds[uEnd - 1] + 1)
                ++uEnd;
        if (!strText.empty())
            strText += ", ";
        if (seconds[i] == kSilence)
            strText += "silence";
        else if (seconds[i] == kNoClock)
            strText += "noise";
        else if (uEnd - i == 1)
            strText += std::to_string(seconds[i]);
        else
            strText += std::to_string(seconds[i]) + "-" + std::to_string(seconds[uEnd - 1]);
        i = uEnd;
    }
    return strText;
}

} // namespace clock_tone
