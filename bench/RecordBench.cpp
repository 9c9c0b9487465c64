// What recording costs while a live station plays: the media player plays a
// 128 kbit/s MP3 station from a loopback server, paced as it plays, in turns
// without and with recording, and the process's CPU time and memory are taken
// over each turn's steady part. The turns without recording are the floor.
// Also counts the station's connections: recording opens none of its own.
// Sound goes nowhere (ao=null); ffmpeg makes the station's sound.
//
//   RecordBench [rounds]   (default 3 rounds of 20 s each way)
#include "media/MediaPlayer.h"
#include "support/LocalHttpServer.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

constexpr int kBytesPerSecond = 16000;
constexpr int kSettleMs = 3000;
constexpr int kMeasureMs = 20000;

// Waits in the event loop, asleep between events, so that the figures are the player's own.
void Pump(int nMs)
{
    QEventLoop loop;
    QTimer::singleShot(nMs, &loop, &QEventLoop::quit);
    loop.exec();
}

double CpuSeconds()
{
    rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double RssMiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

// An endless MP3 station paced at its bit rate, counting its connections.
void ServeStation(LocalHttpServer& server, const std::string& strSound, std::atomic<int>& connections)
{
    server.Routes().Get(
        "/station.mp3", [&strSound, &connections](const httplib::Request&, httplib::Response& response) {
            ++connections;
            auto pSent = std::make_shared<size_t>(0);
            auto started = std::chrono::steady_clock::now();
            response.set_chunked_content_provider("audio/mpeg", [&strSound, pSent,
                                                                 started](size_t, httplib::DataSink& sink) {
                const double dDue =
                    2.0 + std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                if (*pSent >= dDue * kBytesPerSecond)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                std::string strPiece;
                for (int i = 0; i < kBytesPerSecond / 8; ++i)
                    strPiece += strSound[(*pSent)++ % strSound.size()];
                return sink.write(strPiece.data(), strPiece.size());
            });
        });
}

struct Turn
{
    double dCpuPercent;
    double dRssMiB;
};

Turn Measure(CMediaPlayer& player, bool bRecord)
{
    CMyString strError;
    if (bRecord && !player.StartRecording("Bench", strError))
        std::fprintf(stderr, "recording did not start: %s\n", strError.GetText());
    Pump(kSettleMs);
    const double dCpu = CpuSeconds();
    Pump(kMeasureMs);
    const Turn turn{100.0 * (CpuSeconds() - dCpu) / (kMeasureMs / 1000.0), RssMiB()};
    if (bRecord)
        player.StopRecording();
    return turn;
}

} // namespace

int main(int argc, char** argv)
{
    const int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    ::setenv("KESTOVA_MPV_OPTIONS", "ao=null,vo=null", 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    CTestHome home;
    QApplication app(argc, argv);
    const std::string strMp3 = (home.Root() / "station.mp3").string();
    const std::string strMake =
        "ffmpeg -hide_banner -loglevel error -y -f lavfi -i "
        "sine=frequency=440:sample_rate=44100:duration=60 -ac 2 -c:a libmp3lame -b:a 128k "
        "-write_xing 0 -id3v2_version 0 '" +
        strMp3 + "'";
    if (std::system(strMake.c_str()) != 0) {
        std::fprintf(stderr, "ffmpeg could not make the station's sound\n");
        return 1;
    }
    const std::string strSound = CTestHome::ReadFile(strMp3);
    std::atomic<int> connections{0};
    LocalHttpServer server;
    ServeStation(server, strSound, connections);
    if (server.Start() <= 0)
        return 1;
    CMediaPlayer player;
    player.put_URL(server.Url("/station.mp3").c_str());
    Pump(kSettleMs);
    std::vector<Turn> off, on;
    for (int i = 0; i < nRounds; ++i) {
        off.push_back(Measure(player, false));
        on.push_back(Measure(player, true));
    }
    auto mean = [](const std::vector<Turn>& turns, double Turn::*pField) {
        double dSum = 0;
        for (const Turn& turn : turns)
            dSum += turn.*pField;
        return dSum / static_cast<double>(turns.size());
    };
    std::printf("playing, not recording (floor): %.2f %% of a core, %.1f MiB\n",
                mean(off, &Turn::dCpuPercent), mean(off, &Turn::dRssMiB));
    std::printf("playing and recording:          %.2f %% of a core, %.1f MiB\n", mean(on, &Turn::dCpuPercent),
                mean(on, &Turn::dRssMiB));
    std::printf("recording costs:                %.2f %% of a core\n",
                mean(on, &Turn::dCpuPercent) - mean(off, &Turn::dCpuPercent));
    std::printf("connections to the station:     %d\n", connections.load());
    return 0;
}
