// What a recorded file holds, told from outside: the clock seconds its sound
// plays (decoded by ffmpeg, read as ClockTone.h says) and the container
// format that ffprobe names. For the tests of recordings and saved songs,
// which must hold the seconds that were sent, in order and without a gap,
// whatever format the program wrote them in.
#pragma once

#include "support/ChildProcess.h"
#include "support/ClockTone.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The file's sound as 16-bit mono samples at clock_tone::kSampleRate (all
// of its sound streams mixed); nothing when ffmpeg cannot read it. A file
// that breaks off (one still being written) gives what comes before the break.
inline std::optional<std::vector<int16_t>> DecodedSound(const std::filesystem::path& file)
{
    if (!std::filesystem::is_regular_file(file))
        return std::nullopt;
    CChildProcess ffmpeg({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "quiet", "-i", file.string(),
                          "-vn", "-ac", "1", "-ar", std::to_string(clock_tone::kSampleRate), "-f", "s16le",
                          "-"},
                         {.bPipeOutput = true});
    if (!ffmpeg.IsStarted())
        return std::nullopt;
    const std::string strBytes = ffmpeg.ReadAllOutput();
    ffmpeg.Wait(std::chrono::seconds(60));
    if (strBytes.empty())
        return std::nullopt;
    std::vector<int16_t> samples(strBytes.size() / 2);
    std::memcpy(samples.data(), strBytes.data(), samples.size() * 2);
    return samples;
}

// The stretches of the file's sound that read as one clock second (or as
// silence or noise), in order; empty when it cannot be decoded.
inline std::vector<clock_tone::CClockRun> ClockRunsOfFile(const std::filesystem::path& file)
{
    const std::optional<std::vector<int16_t>> samples = DecodedSound(file);
    return samples ? clock_tone::ClockRuns(*samples, clock_tone::kSampleRate)
                   : std::vector<clock_tone::CClockRun>{};
}

// The clock seconds the file holds, in order, with kSilence and kNoClock for
// stretches between; clock_tone::SpanText makes "40-79" of them.
inline std::vector<int> ClockSecondsOfFile(const std::filesystem::path& file)
{
    return clock_tone::SecondsOf(ClockRunsOfFile(file));
}

// The file's container as ffprobe names it ("mp3", "aac", "mpegts",
// "matroska,webm", "ogg"...); empty when ffprobe does not know it.
inline std::string MediaFormatOf(const std::filesystem::path& file)
{
    const std::optional<std::string> output =
        OutputOf({"ffprobe", "-v", "quiet", "-show_entries", "format=format_name", "-of",
                  "default=noprint_wrappers=1:nokey=1", file.string()});
    if (!output)
        return {};
    std::string strName = *output;
    while (!strName.empty() && (strName.back() == '\n' || strName.back() == '\r'))
        strName.pop_back();
    return strName;
}
