// The media player against the mpv command line on the same loopback stream:
// the time from a play request to audio flowing (the engine's playback
// restart), taken in turns, and the memory of each while it plays audio for
// 10 s. Sound goes nowhere (ao=null). Prints one line per figure.
//
//   PlayerBench [rounds]        the comparison (default 9 rounds)
//   PlayerBench --rss <url>     plays the address for 10 s and prints its memory
#include "media/MediaPlayer.h"
#include "media/engine/MediaControl.h"
#include "support/MediaServer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// How long each player plays before its memory is read.
constexpr int kPlaySeconds = 10;
// A stopped stream takes the engine a while to close; each round starts idle.
constexpr int kSettleMs = 500;

// Handles Qt events in 1 ms slices until done returns true or nMs pass; with a done that is always
// false it is a wait that keeps events flowing.
void PumpUntil(const std::function<bool()>& done, int nMs)
{
    const QDeadlineTimer giveUp(nMs);
    while (!done() && !giveUp.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// Empty gives 0; even counts average the two middle values.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t uMiddle = values.size() / 2;
    return values.size() % 2 == 1 ? values[uMiddle] : (values[uMiddle - 1] + values[uMiddle]) / 2;
}

// "VmRSS" or "VmHWM" of a process, in MiB.
double MemoryMiB(qint64 nPid, const char* pField)
{
    // A process that has gone gives 0.
    QFile status(QStringLiteral("/proc/%1/status").arg(nPid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // pField includes its colon, e.g. "VmRSS:", so the name is matched exactly and mid skips
        // it plus one character.
        if (line.startsWith(pField))
            return line.mid(static_cast<int>(strlen(pField)) + 1).trimmed().split(' ').first().toDouble() /
                   1024;
    }
    return 0;
}

// Milliseconds from the play request to playing; -1 when it did not play.
double TimeOurs(CMediaPlayer& player, const QString& strUrl)
{
    QElapsedTimer timer;
    timer.start();
    player.put_URL(strUrl.toUtf8().constData());
    player.play();
    // Waits at most 10 s for the playing state.
    PumpUntil([&] { return player.get_playState() == CMediaControl::kPlaying; }, 10000);
    const double dMs = timer.nsecsElapsed() / 1e6;
    // The time is taken even on a timeout; the state decides whether it counts.
    const bool bPlayed = player.get_playState() == CMediaControl::kPlaying;
    player.stop();
    // Gives the engine time to close the stream, so the next round starts idle.
    PumpUntil([] { return false; }, kSettleMs);
    return bPlayed ? dMs : -1;
}

// The command line player, idle, driven through its JSON socket.
class CCommandLinePlayer
{
public:
    // Starts mpv idle and connects to its IPC socket; false when either fails within 5 s.
    bool Start(const QString& strSocket)
    {
        m_process.setProgram(QStringLiteral("mpv"));
        m_process.setArguments({"--idle=yes", "--no-config", "--ao=null", "--vo=null", "--no-terminal",
                                "--ytdl=no", "--input-ipc-server=" + strSocket});
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        // The socket appears only once mpv is up, so connecting is retried until it succeeds or 5
        // s pass.
        PumpUntil(
            [&] {
                m_socket.connectToServer(strSocket);
                return m_socket.waitForConnected(50);
            },
            5000);
        return m_socket.state() == QLocalSocket::ConnectedState;
    }
    // Kills mpv at teardown so no child outlives the benchmark.
    ~CCommandLinePlayer()
    {
        m_socket.abort();
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    double Time(const QString& strUrl)
    {
        // Drops events left from earlier rounds, so an old playback-restart is not taken for this
        // one.
        m_socket.readAll();
        QElapsedTimer timer;
        timer.start();
        Send("[\"loadfile\",\"" + strUrl + "\"]");
        bool bPlaying = false;
        QByteArray buffer;
        PumpUntil(
            [&] {
                m_socket.waitForReadyRead(1);
                // The buffer gathers every read, so an event split across reads is still found.
                buffer += m_socket.readAll();
                bPlaying = buffer.contains("\"playback-restart\"");
                return bPlaying;
            },
            10000);
        const double dMs = timer.nsecsElapsed() / 1e6;
        Send("[\"stop\"]");
        PumpUntil([] { return false; }, kSettleMs);
        // -1 when no playback-restart arrived within 10 s.
        return bPlaying ? dMs : -1;
    }

private:
    void Send(const QString& strCommand)
    {
        // mpv's IPC takes one JSON command a line, hence the newline.
        m_socket.write(("{\"command\":" + strCommand + "}\n").toUtf8());
        m_socket.flush();
    }

    QProcess m_process;
    QLocalSocket m_socket;
};

// Run in its own process by CompareMemory; prints resident MiB, peak MiB and 1 or 0 for playing,
// and exits 1 when not playing.
int PrintOwnMemory(const QString& strUrl)
{
    CMediaPlayer player;
    player.put_URL(strUrl.toUtf8().constData());
    PumpUntil([] { return false; }, kPlaySeconds * 1000);
    const bool bPlaying = player.get_playState() == CMediaControl::kPlaying;
    std::printf("%.1f %.1f %d\n", MemoryMiB(QCoreApplication::applicationPid(), "VmRSS:"),
                MemoryMiB(QCoreApplication::applicationPid(), "VmHWM:"), bPlaying ? 1 : 0);
    return bPlaying ? 0 : 1;
}

void CompareMemory(const QString& strUrl)
{
    QProcess ours;
    // Runs this program again with --rss, so the figures belong to a process that only played.
    ours.start(QCoreApplication::applicationFilePath(), {"--rss", strUrl});
    PumpUntil([&] { return ours.state() == QProcess::NotRunning; }, (kPlaySeconds + 20) * 1000);
    const QList<QByteArray> figures = ours.readAllStandardOutput().trimmed().split(' ');
    // Three words with a third of "1" means the player played.
    if (figures.size() == 3 && figures[2] == "1")
        std::printf("player RSS after %d s of audio: %s MiB (peak %s MiB)\n", kPlaySeconds,
                    figures[0].constData(), figures[1].constData());
    else
        std::printf("player RSS: the player did not play\n");

    QProcess cli;
    // mpv plays the address directly; its memory is read while it still runs, before the kill.
    cli.start(QStringLiteral("mpv"), {"--no-config", "--ao=null", "--vo=null", "--no-terminal", strUrl});
    if (!cli.waitForStarted(5000))
        return;
    PumpUntil([] { return false; }, kPlaySeconds * 1000);
    std::printf("mpv command line RSS after %d s of audio: %.1f MiB (peak %.1f MiB)\n", kPlaySeconds,
                MemoryMiB(cli.processId(), "VmRSS:"), MemoryMiB(cli.processId(), "VmHWM:"));
    cli.kill();
    cli.waitForFinished(5000);
}

int Compare(int nRounds)
{
    MediaServer server(std::filesystem::path(KESTOVA_SOURCE_DIR) / "tests" / "player" / "media");
    // Returns 1 when the local media server is not running.
    if (!server.IsRunning())
        return 1;
    const QString strUrl = QString::fromStdString(server.Url("/live.mp3"));
    CMediaPlayer player;
    QTemporaryDir folder;
    CCommandLinePlayer cli;
    // mpv is compared only when it is on the path and its socket connects.
    const bool bCli =
        !QStandardPaths::findExecutable("mpv").isEmpty() && cli.Start(folder.filePath("mpv.sock"));
    if (!bCli)
        std::printf("the mpv command line is not at hand: the player alone\n");
    std::vector<double> ours, theirs, ratios;
    for (int i = 0; i < nRounds; ++i) {
        const double dOurs = TimeOurs(player, strUrl);
        const double dTheirs = bCli ? cli.Time(strUrl) : -1;
        std::printf("round %d: player %.1f ms, mpv command line %.1f ms\n", i + 1, dOurs, dTheirs);
        // Our times count alone when mpv is missing, but ratios only come from rounds where both
        // played.
        if (dOurs > 0)
            ours.push_back(dOurs);
        if (dOurs > 0 && dTheirs > 0) {
            theirs.push_back(dTheirs);
            ratios.push_back(dOurs / dTheirs);
        }
    }
    std::printf("play to audio, median: player %.1f ms, mpv command line %.1f ms, ratio %.2f\n", Median(ours),
                Median(theirs), Median(ratios));
    CompareMemory(strUrl);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // A benchmark plays silently and needs no screen.
    ::setenv("KESTOVA_MPV_OPTIONS", "ao=null,vo=null", 0);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == "--rss")
        return PrintOwnMemory(arguments[2]);
    // A non-numeric count gives 0 and is raised to 1; with no argument, 9 rounds.
    const int nRounds = arguments.size() > 1 ? std::max(1, arguments[1].toInt()) : 9;
    return Compare(nRounds);
}
