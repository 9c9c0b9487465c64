// The playlist reader on extended M3U playlists of 20,000 and 200,000
// stations (about 200 bytes each, with logos, in 20 and 2,000 groups),
// against a floor: splitting the same text into a std::string per line.
// Reports stations per second.
#include "playlist/PlaylistReader.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

std::string ExtendedPlaylist(int64_t nEntries, int64_t nGroups)
{
    std::string strText = "#EXTM3U\n";
    strText.reserve(static_cast<size_t>(nEntries) * 210);
    for (int64_t i = 0; i < nEntries; ++i) {
        const std::string strId = std::to_string(i);
        const std::string strGroup =
            "Region " + std::to_string(i % nGroups / 10) + "/Genre " + std::to_string(i % nGroups);
        strText += "#EXTINF:-1 tvg-id=\"station" + strId + ".example\" tvg-name=\"Station " + strId +
                   "\" tvg-logo=\"https://logos.example.org/station/" + strId + ".png\" group-title=\"" +
                   strGroup + "\",Station " + strId + " HD\nhttp://stream" + strId +
                   ".example.net:8000/live/" + strId + ".mp3\n";
    }
    return strText;
}

// 20 groups for the small playlist, 2,000 for the large one.
std::string PlaylistFor(const benchmark::State& state)
{
    // The group count is the station count divided by 100, so 200,000 stations give 2,000 groups.
    return ExtendedPlaylist(state.range(0), state.range(0) / 100);
}

// kIsRate divides the counter by the measured time, so entries_per_second is stations per run
// times runs, per second; the byte count is reported the same way.
void CountEntries(benchmark::State& state, const std::string& strText)
{
    state.counters["entries_per_second"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(strText.size()) * state.iterations());
}

// The floor copies every line into its own std::string and does nothing else with it.
void BM_SplitLinesFloor(benchmark::State& state)
{
    const std::string strText = PlaylistFor(state);
    for (auto _ : state) {
        std::vector<std::string> lines;
        size_t uStart = 0;
        while (uStart < strText.size()) {
            // find returns npos when no newline follows, and min clamps that to the text's end.
            // The text ends in a newline, so the loop stops at the end without adding an empty
            // last line.
            const size_t uEnd = std::min(strText.find('\n', uStart), strText.size());
            lines.emplace_back(strText, uStart, uEnd - uStart);
            uStart = uEnd + 1;
        }
        // Passing the vector's storage to DoNotOptimize keeps the compiler from dropping the split
        // as unused.
        benchmark::DoNotOptimize(lines.data());
    }
    CountEntries(state, strText);
}
BENCHMARK(BM_SplitLinesFloor)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_ReadPlaylist(benchmark::State& state)
{
    const std::string strText = PlaylistFor(state);
    for (auto _ : state) {
        CPlaylistReader::Result result;
        benchmark::DoNotOptimize(CPlaylistReader::Read(strText, "http://host.example/list.m3u", result));
        // The run is marked failed unless one entry comes back for each generated station. For
        // example, Arg(20000) must yield 20,000 entries.
        if (result.entries.size() != static_cast<size_t>(state.range(0))) {
            state.SkipWithError("the playlist did not read whole");
        }
    }
    CountEntries(state, strText);
}
BENCHMARK(BM_ReadPlaylist)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
