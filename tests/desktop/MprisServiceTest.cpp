/*
 * Exercises the media-player service over a real session bus: a recording host stands in for the
 * program, the service registers, and real clients (gdbus, playerctl, dbus-send) run as child
 * processes while this thread's event loop answers them. Each test sets a CMprisState with Update,
 * then reads properties, calls methods or watches signals, and compares the exact printed text and
 * the calls the host recorded, including the thread they arrived on. The static calls that reach a
 * running copy block until they get an answer, and that answer comes from this same thread. They
 * therefore run on a worker thread while this thread keeps serving.
 */
#include "desktop/MprisService.h"

#include "desktop/MprisHost.h"
#include "support/CoreApp.h"
#include "support/TestHome.h"

#include <QProcess>
#include <QStringList>
#include <QThread>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Every case runs in a process of its own (ctest) under a private session bus
// (dbus-run-session), and drives the service with the clients a desktop uses.

namespace {

// The service's own name and path as QStrings for client arguments. The two interface names below
// are fixed by the MPRIS specification, and the third is the standard properties interface.
const QString kBusName = QString::fromLatin1(CMprisService::kBusName);
const QString kObjectPath = QString::fromLatin1(CMprisService::kObjectPath);
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Records what the controls asked of the program, and on which thread.
class CRecordingHost : public CMprisHost
{
public:
    void Raise() override { Record("Raise"); }
    void Quit() override { Record("Quit"); }
    void Play() override { Record("Play"); }
    void Stop() override { Record("Stop"); }
    void Pause() override { Record("Pause"); }
    void PlayPause() override { Record("PlayPause"); }
    void Seek(int64_t nOffsetUs) override { Record(("Seek " + std::to_string(nOffsetUs)).c_str()); }
    void SetPosition(int64_t nPositionUs) override
    {
        Record(("SetPosition " + std::to_string(nPositionUs)).c_str());
    }
    // Returns whatever the test stored, so reading Position shows the value at the time it is
    // asked for.
    int64_t GetPositionUs() const override { return m_nPositionUs; }
    void Next() override { Record("Next"); }
    void Previous() override { Record("Previous"); }
    void SetVolume(double dVolume) override
    {
        Record("SetVolume");
        m_volumes.push_back(dVolume);
    }
    void OpenUri(const CMyString& strUri) override
    {
        Record("OpenUri");
        m_uris.emplace_back(strUri.GetText());
    }

    std::vector<std::string> m_calls;
    std::vector<double> m_volumes;
    std::vector<std::string> m_uris;
    int64_t m_nPositionUs = 0;
    bool m_bAllOnUserInterfaceThread = true;

private:
    // Keeps the calls in order. The flag stays true only while every call so far ran on the
    // application's thread, and a single call from any other thread turns it false for good.
    void Record(const char* pCall)
    {
        m_bAllOnUserInterfaceThread =
            m_bAllOnUserInterfaceThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        m_calls.emplace_back(pCall);
    }
};

// nExitCode stays -1 when the client was killed after the time limit or did not exit normally.
struct CClientRun
{
    int nExitCode = -1;
    QString strOut;
    QString strError;
};

// Runs a client to its end while this thread's event loop serves its calls, as
// the program's user-interface thread would.
CClientRun RunClient(const QString& strProgram, const QStringList& arguments)
{
    QProcess process;
    process.start(strProgram, arguments);
    // This thread keeps serving events while it waits, because the client's calls are answered
    // here. A blocking wait would leave them unanswered until the client's own timeout.
    ProcessEventsUntil([&] { return process.state() == QProcess::NotRunning; }, 10000);
    // After 10 seconds the client is killed and reported as -1 with "timed out", so the failing
    // check says why.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        return {-1, {}, QStringLiteral("timed out")};
    }
    // A crash counts as -1 so it can never pass as exit 0. Both outputs are trimmed, so
    // comparisons ignore the trailing newline.
    const bool bExited = process.exitStatus() == QProcess::NormalExit;
    return {bExited ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

CClientRun Gdbus(const QStringList& methodAndArguments)
{
    // Runs "gdbus call" on the session bus against the service's name and path, then appends the
    // method and its arguments. gdbus takes its --timeout in seconds, so 5 seconds fits inside
    // RunClient's 10-second limit.
    return RunClient(QStringLiteral("gdbus"),
                     QStringList{QStringLiteral("call"), QStringLiteral("--session"),
                                 QStringLiteral("--dest"), kBusName, QStringLiteral("--object-path"),
                                 kObjectPath, QStringLiteral("--timeout"), QStringLiteral("5"),
                                 QStringLiteral("--method")} +
                         methodAndArguments);
}

CClientRun GetProperty(const QString& strInterface, const QString& strName)
{
    return Gdbus({kProperties + QStringLiteral(".Get"), strInterface, strName});
}

CClientRun SetVolume(const QString& strValue)
{
    // strValue is written in GVariant text; for example "<1.7>" is a double wrapped in the variant
    // that Set expects.
    return Gdbus({kProperties + QStringLiteral(".Set"), kPlayer, QStringLiteral("Volume"), strValue});
}

CClientRun Playerctl(const QStringList& arguments)
{
    // --player limits playerctl to this service, so no other player on the bus answers.
    return RunClient(QStringLiteral("playerctl"),
                     QStringList{QStringLiteral("--player=kestova")} + arguments);
}

// gdbus prints a property as a one-value tuple of a variant.
QString Printed(const char* pValue)
{
    // For example "0.25" becomes "(<0.25>,)".
    return QStringLiteral("(<%1>,)").arg(QString::fromUtf8(pValue));
}

// The metadata of a station, as gdbus prints it: it names the types that are not
// plain strings or doubles, so the text pins down the marshalled types.
constexpr char kStationMetadata[] =
    "{'mpris:artUrl': <'file:///usr/share/kestova/Station%20Icons/7.png'>, "
    "'mpris:trackid': <objectpath '/org/mpris/MediaPlayer2/kestova/station/7'>, "
    "'xesam:album': <'Radio Kestova'>, 'xesam:artist': <['Radio Kestova']>, "
    "'xesam:title': <'Morning Show - News'>}";

// The space in the art file's path appears as "%20" in kStationMetadata's artUrl, and track 7 ends
// the track id path.
CMprisState PlayingStation()
{
    CMprisState state;
    state.m_bPlaying = true;
    state.m_strTitle = "Morning Show - News";
    state.m_strStation = "Radio Kestova";
    state.m_strArtFile = "/usr/share/kestova/Station Icons/7.png";
    state.m_nTrack = 7;
    state.m_dVolume = 0.25;
    state.m_bCanGoNext = true;
    state.m_bCanGoPrevious = true;
    state.m_bCanPlay = true;
    state.m_bCanPause = true;
    return state;
}

// A second copy's calls wait for the answer; here the answer comes from this
// very thread's event loop, so the call goes out from a worker, as from a
// second copy. nDelayMs: how long this thread serves before the call is made.
template <typename Call>
bool FromWorker(Call call, int nDelayMs = 0, const std::function<void()>& whileWaiting = {})
{
    // launch::async forces a new thread. The future is read only after this thread has served the
    // call, since the call cannot be answered until then.
    std::future<bool> answered = std::async(std::launch::async, call);
    // With a predicate that is never true, this serves for exactly nDelayMs, letting the worker's
    // call start before whileWaiting runs.
    ProcessEventsUntil([] { return false; }, nDelayMs);
    if (whileWaiting)
        whileWaiting();
    // The 20-second limit covers a worker that itself waits up to 10 seconds before it calls.
    ProcessEventsUntil(
        [&] { return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000);
    return answered.get();
}

bool RaiseFromWorker()
{
    // Returns true only when a copy holding the name answered, as the tests below check both ways.
    return FromWorker(&CMprisService::RaiseRunningCopy);
}

bool OpenFromWorker(const CMyString& strUri, CMyString& strWhy)
{
    return FromWorker([&] { return CMprisService::OpenInRunningCopy(strUri, strWhy); });
}

class MprisServiceTest : public ::testing::Test
{
protected:
    // One application object serves the whole suite. The service and every client call depend on
    // its event loop.
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    // ASSERT_TRUE inside a void helper ends only this helper, so the test goes on even if
    // registration failed.
    void Start(const CMprisState& state)
    {
        ASSERT_TRUE(m_service.Register());
        EXPECT_TRUE(m_service.IsRegistered());
        m_service.Update(state);
    }

    CTestHome m_home;
    // m_host is declared before m_service, so the host the service holds a reference to outlives
    // it.
    CRecordingHost m_host;
    CMprisService m_service{m_host};
};

TEST_F(MprisServiceTest, PropertiesCarryTheirInterfaceTypes)
{
    Start(PlayingStation());
    struct CCase
    {
        const QString& strInterface;
        const char* pName;
        const char* pPrinted;
    };
    const CCase cases[] = {
        {kRoot, "Identity", "'Kestova'"},
        {kRoot, "DesktopEntry", "'kestova'"},
        {kRoot, "CanRaise", "true"},
        {kRoot, "CanQuit", "true"},
        {kRoot, "HasTrackList", "false"},
        {kRoot, "CanSetFullscreen", "false"},
        {kRoot, "SupportedUriSchemes",
         "['file', 'http', 'https', 'mms', 'mmsh', 'rtsp', 'rtsps', 'rtmp', 'rtmps', 'rtp', 'udp', 'srt']"},
        {kRoot, "SupportedMimeTypes",
         "['audio/x-mpegurl', 'audio/mpegurl', 'application/vnd.apple.mpegurl', 'application/x-mpegurl', "
         "'audio/x-scpls', 'application/xspf+xml']"},
        {kPlayer, "PlaybackStatus", "'Playing'"},
        {kPlayer, "Metadata", kStationMetadata},
        {kPlayer, "Volume", "0.25"},
        {kPlayer, "Rate", "1.0"},
        {kPlayer, "MaximumRate", "1.0"},
        {kPlayer, "Position", "int64 0"},
        {kPlayer, "CanGoNext", "true"},
        {kPlayer, "CanPause", "true"},
        {kPlayer, "CanSeek", "false"},
        {kPlayer, "CanControl", "true"},
    };
    // Each property is fetched with a call of its own. gdbus prints the D-Bus type of anything but
    // strings and doubles, so "int64 0" shows that Position is sent as a 64-bit integer.
    for (const CCase& test : cases) {
        const CClientRun run = GetProperty(test.strInterface, QString::fromLatin1(test.pName));
        EXPECT_EQ(run.strOut, Printed(test.pPrinted)) << test.pName << ": " << run.strError.toStdString();
    }

    // GetAll must carry the same typed values as the single Gets.
    const CClientRun all = Gdbus({kProperties + QStringLiteral(".GetAll"), kPlayer});
    EXPECT_TRUE(all.strOut.contains(QStringLiteral("'Metadata': <") + QString::fromLatin1(kStationMetadata)))
        << all.strOut.toStdString();
    EXPECT_TRUE(all.strOut.contains(QStringLiteral("'Position': <int64 0>")));

    // gdbus introspect reads every value with GetAll and prints it beside the
    // type the introspection data declares.
    const CClientRun introspection =
        RunClient(QStringLiteral("gdbus"),
                  {QStringLiteral("introspect"), QStringLiteral("--session"), QStringLiteral("--dest"),
                   kBusName, QStringLiteral("--object-path"), kObjectPath});
    // The introspection lines pair each declared type letter with the value read: d for double, x
    // for int64, as for a string array, s for a string. Declaration and value must therefore
    // agree.
    for (const char* pLine : {"readwrite d Volume = 0.25;", "readonly x Position = 0;",
                              "readonly as SupportedMimeTypes = ['audio/x-mpegurl',",
                              "readonly s Identity = 'Kestova';", "PlayPause();", "Seek(in  x Offset);"}) {
        EXPECT_TRUE(introspection.strOut.contains(QString::fromLatin1(pLine))) << pLine;
    }
}

TEST_F(MprisServiceTest, MetadataFollowsTheStation)
{
    CMprisState noStation;
    CMprisState captionOnly = PlayingStation();
    captionOnly.m_strTitle.Empty();
    captionOnly.m_strArtFile.Empty();
    // The track number -2 tests how a negative number turns into a path element.
    captionOnly.m_nTrack = -2;
    struct CCase
    {
        CMprisState state;
        const char* pMetadata;
    };
    // A default state sends only the NoTrack path. For captionOnly the station's name stands in
    // for the title, and -2 is printed as 4294967294, which is 2^32 - 2, the 32-bit unsigned form
    // of -2.
    const CCase cases[] = {
        {PlayingStation(), kStationMetadata},
        {noStation, "{'mpris:trackid': <objectpath '/org/mpris/MediaPlayer2/TrackList/NoTrack'>}"},
        // Without a title the caption stands in; an object path takes no sign.
        {captionOnly, "{'mpris:trackid': <objectpath '/org/mpris/MediaPlayer2/kestova/station/4294967294'>, "
                      "'xesam:album': <'Radio Kestova'>, 'xesam:artist': <['Radio Kestova']>, "
                      "'xesam:title': <'Radio Kestova'>}"},
    };
    // Registered without Start, because each case sets its own state.
    ASSERT_TRUE(m_service.Register());
    for (const CCase& test : cases) {
        m_service.Update(test.state);
        EXPECT_EQ(GetProperty(kPlayer, QStringLiteral("Metadata")).strOut, Printed(test.pMetadata));
    }

    m_service.Update(PlayingStation());
    const CClientRun metadata =
        Playerctl({QStringLiteral("metadata"), QStringLiteral("--format"),
                   QStringLiteral("{{mpris:trackid}}|{{title}}|{{album}}|{{artist}}|{{mpris:artUrl}}")});
    // playerctl prints the track id in quotes and the one-name artist list as plain text.
    EXPECT_EQ(metadata.strOut.toStdString(),
              "'/org/mpris/MediaPlayer2/kestova/station/7'|Morning Show - News|"
              "Radio Kestova|Radio Kestova|"
              "file:///usr/share/kestova/Station%20Icons/7.png");
    EXPECT_EQ(Playerctl({QStringLiteral("status")}).strOut, QStringLiteral("Playing"));
    CMprisState stopped = PlayingStation();
    stopped.m_bPlaying = false;
    // Neither playing nor paused reads as "Stopped".
    m_service.Update(stopped);
    EXPECT_EQ(Playerctl({QStringLiteral("status")}).strOut, QStringLiteral("Stopped"));
}

TEST_F(MprisServiceTest, ControlsReachTheHostOnTheUserInterfaceThread)
{
    CMprisState seekable = PlayingStation();
    // Seeking is switched on so that Seek and SetPosition are accepted and passed on.
    seekable.m_bCanSeek = true;
    Start(seekable);
    struct CCase
    {
        QString strProgram;
        QStringList arguments;
        const char* pCall; // null: accepted, and nothing for the host to do
    };
    const QString strPlayerctl = QStringLiteral("playerctl");
    const QString strGdbus = QStringLiteral("gdbus");
    const CCase cases[] = {
        {strPlayerctl, {QStringLiteral("next")}, "Next"},
        {strPlayerctl, {QStringLiteral("previous")}, "Previous"},
        {strPlayerctl, {QStringLiteral("play")}, "Play"},
        {strPlayerctl, {QStringLiteral("stop")}, "Stop"},
        {strPlayerctl, {QStringLiteral("play-pause")}, "PlayPause"},
        {strGdbus, {kPlayer + QStringLiteral(".Pause")}, "Pause"},
        {strGdbus,
         {kPlayer + QStringLiteral(".Seek"), QStringLiteral("--"), QStringLiteral("-10000000")},
         "Seek -10000000"},
        {strPlayerctl, {QStringLiteral("position"), QStringLiteral("12")}, "SetPosition 12000000"},
        // A position for a track that no longer plays is stale, and none is before the start.
        {strGdbus,
         {kPlayer + QStringLiteral(".SetPosition"),
          QStringLiteral("/org/mpris/MediaPlayer2/kestova/station/6"), QStringLiteral("1000000")},
         nullptr},
        {strGdbus,
         {kPlayer + QStringLiteral(".SetPosition"),
          QStringLiteral("/org/mpris/MediaPlayer2/kestova/station/7"), QStringLiteral("--"),
          QStringLiteral("-1")},
         nullptr},
        {strGdbus, {kRoot + QStringLiteral(".Raise")}, "Raise"},
        {strGdbus, {kRoot + QStringLiteral(".Quit")}, "Quit"},
    };
    std::vector<std::string> expected;
    // Every call must exit 0, including those the host never sees. Waiting until the host's count
    // matches lets each passed-on call land before the next client runs, so the recorded order can
    // be compared.
    for (const CCase& test : cases) {
        const CClientRun run =
            test.strProgram == strGdbus ? Gdbus(test.arguments) : Playerctl(test.arguments);
        EXPECT_EQ(run.nExitCode, 0) << test.arguments.join(u' ').toStdString() << ": "
                                    << run.strError.toStdString();
        if (test.pCall != nullptr)
            expected.emplace_back(test.pCall);
        ProcessEventsUntil([&] { return m_host.m_calls.size() == expected.size(); }, 5000);
    }
    EXPECT_EQ(m_host.m_calls, expected);
    EXPECT_TRUE(m_host.m_bAllOnUserInterfaceThread);
    // The position is read when asked, since it moves all the time.
    m_host.m_nPositionUs = 42000000;
    EXPECT_EQ(GetProperty(kPlayer, QStringLiteral("Position")).strOut, Printed("int64 42000000"));
}

TEST_F(MprisServiceTest, VolumeReachesTheHostClampedAndShowsOnlyWhatTheProgramHandsBack)
{
    Start(PlayingStation());
    // 0.5 arrives as it is; 1.7 is clamped to 1.0 and -0.2 to 0.0.
    EXPECT_EQ(Playerctl({QStringLiteral("volume"), QStringLiteral("0.5")}).nExitCode, 0);
    EXPECT_EQ(SetVolume(QStringLiteral("<1.7>")).nExitCode, 0);
    EXPECT_EQ(SetVolume(QStringLiteral("<-0.2>")).nExitCode, 0);
    ProcessEventsUntil([&] { return m_host.m_volumes.size() == 3; }, 5000);
    EXPECT_EQ(m_host.m_volumes, (std::vector<double>{0.5, 1.0, 0.0}));

    // Setting the volume changes only the host's list. The property still shows 0.25 until an
    // Update hands back a new value.
    EXPECT_EQ(GetProperty(kPlayer, QStringLiteral("Volume")).strOut, Printed("0.25"));
    CMprisState louder = PlayingStation();
    louder.m_dVolume = 0.75;
    m_service.Update(louder);
    EXPECT_EQ(GetProperty(kPlayer, QStringLiteral("Volume")).strOut, Printed("0.75"));
}

TEST_F(MprisServiceTest, BadCallsGetTheirErrors)
{
    Start(PlayingStation());
    struct CCase
    {
        QStringList call;
        const char* pError;
    };
    const QString strGet = kProperties + QStringLiteral(".Get");
    const QString strSet = kProperties + QStringLiteral(".Set");
    // "<1>" is an int32 in a variant. It is refused because Volume takes a double, and NaN is
    // refused as well.
    const CCase cases[] = {
        {{strGet, kPlayer, QStringLiteral("Shuffle")}, "org.freedesktop.DBus.Error.UnknownProperty"},
        {{strGet, QStringLiteral("org.example.Nothing"), QStringLiteral("Volume")},
         "org.freedesktop.DBus.Error.UnknownInterface"},
        {{strSet, kRoot, QStringLiteral("Identity"), QStringLiteral("<'Other'>")},
         "org.freedesktop.DBus.Error.PropertyReadOnly"},
        {{strSet, kPlayer, QStringLiteral("PlaybackStatus"), QStringLiteral("<'Playing'>")},
         "org.freedesktop.DBus.Error.PropertyReadOnly"},
        {{strSet, kPlayer, QStringLiteral("Volume"), QStringLiteral("<'loud'>")},
         "org.freedesktop.DBus.Error.InvalidArgs"},
        {{strSet, kPlayer, QStringLiteral("Volume"), QStringLiteral("<nan>")},
         "org.freedesktop.DBus.Error.InvalidArgs"},
        {{strSet, kPlayer, QStringLiteral("Volume"), QStringLiteral("<1>")},
         "org.freedesktop.DBus.Error.InvalidArgs"},
        {{kPlayer + QStringLiteral(".Rewind")}, "org.freedesktop.DBus.Error.UnknownMethod"},
        {{kPlayer + QStringLiteral(".OpenUri"), QStringLiteral("'javascript:alert(1)'")},
         "org.freedesktop.DBus.Error.InvalidArgs"},
    };
    for (const CCase& test : cases) {
        const CClientRun run = Gdbus(test.call);
        EXPECT_NE(run.nExitCode, 0) << test.call.join(u' ').toStdString();
        EXPECT_TRUE(run.strError.contains(QString::fromLatin1(test.pError)))
            << test.call.join(u' ').toStdString() << ": " << run.strError.toStdString();
    }

    // Arguments of the wrong number, which gdbus would refuse to send.
    const CClientRun dbusSend =
        RunClient(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                                QStringLiteral("--dest=") + kBusName, kObjectPath, strGet,
                                                QStringLiteral("string:") + kPlayer});
    // dbus-send sends Get with only the interface, one argument short, which the service must
    // refuse with InvalidArgs.
    EXPECT_TRUE(dbusSend.strError.contains(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs")))
        << dbusSend.strError.toStdString();

    // One more round of events, so that a wrongly passed-on call would already show in the host's
    // list.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_host.m_calls.empty());
}

// gdbus monitor prints each signal on a line of its own, with the types of its values.
class CSignalMonitor
{
public:
    CSignalMonitor()
    {
        // Watches only signals from the service's name and path. Its subscription takes effect
        // some time after the start, as the test using it explains.
        m_process.start(QStringLiteral("gdbus"),
                        {QStringLiteral("monitor"), QStringLiteral("--session"), QStringLiteral("--dest"),
                         kBusName, QStringLiteral("--object-path"), kObjectPath});
    }
    ~CSignalMonitor()
    {
        // The process is killed and waited for, so it does not outlive the test that made it.
        m_process.kill();
        m_process.waitForFinished(1000);
    }
    CSignalMonitor(const CSignalMonitor&) = delete;
    CSignalMonitor& operator=(const CSignalMonitor&) = delete;

    // The changes announced since the last call, each as its argument tuple.
    std::vector<std::string> TakeChanges()
    {
        // Output is read in whatever pieces arrive. A line without its newline stays in
        // m_strPending for the next call, so a signal split across two reads is parsed once and
        // whole.
        m_strPending += QString::fromUtf8(m_process.readAllStandardOutput());
        std::vector<std::string> changes;
        const QString strMarker = QStringLiteral(": org.freedesktop.DBus.Properties.PropertiesChanged ");
        while (m_strPending.contains(u'\n')) {
            const QString strLine = m_strPending.section(u'\n', 0, 0);
            m_strPending = m_strPending.section(u'\n', 1);
            // Only PropertiesChanged lines count. Each yields the text after the marker, e.g.
            // "('org.mpris.MediaPlayer2.Player', {'Volume': <0.75>}, @as [])".
            const qsizetype nAt = strLine.indexOf(strMarker);
            if (nAt >= 0)
                changes.push_back(strLine.mid(nAt + strMarker.size()).toStdString());
        }
        return changes;
    }

private:
    QProcess m_process;
    QString m_strPending;
};

TEST_F(MprisServiceTest, PropertiesChangedAnnouncesExactlyWhatChanged)
{
    CMprisState state = PlayingStation();
    Start(state);
    CSignalMonitor monitor;
    // The monitor's subscription takes effect at a moment no client tells: nudge
    // the state until an announcement comes through.
    bool bHeard = false;
    ProcessEventsUntil(
        [&] {
            if (!bHeard) {
                // Each round toggles CanPlay, so every Update really changes a property and must
                // be announced.
                state.m_bCanPlay = !state.m_bCanPlay;
                m_service.Update(state);
                // A short sleep gives the monitor time to print before its output is read.
                QThread::msleep(20);
                bHeard = !monitor.TakeChanges().empty();
            }
            return bHeard;
        },
        10000);
    ASSERT_TRUE(bHeard);
    // Serves 300 ms, then drains the output, so signals from the nudges are not counted below.
    ProcessEventsUntil([] { return false; }, 300);
    monitor.TakeChanges();

    struct CCase
    {
        void (*pChange)(CMprisState& state);
        const char* pAnnounced; // null: nothing to announce
    };
    // An unchanged state must announce nothing. A new title sends the whole Metadata again.
    // Pausing together with CanPause turning false comes as one signal, and without a station a
    // later title change has nothing to show.
    const CCase cases[] = {
        {[](CMprisState& s) { s.m_strTitle = "Afternoon Jazz"; },
         "{'Metadata': <{'mpris:artUrl': <'file:///usr/share/kestova/Station%20Icons/7.png'>, "
         "'mpris:trackid': <objectpath '/org/mpris/MediaPlayer2/kestova/station/7'>, "
         "'xesam:album': <'Radio Kestova'>, 'xesam:artist': <['Radio Kestova']>, "
         "'xesam:title': <'Afternoon Jazz'>}>}"},
        {[](CMprisState&) {}, nullptr},
        {[](CMprisState& s) { s.m_dVolume = 0.75; }, "{'Volume': <0.75>}"},
        {[](CMprisState& s) {
             s.m_bPlaying = false;
             s.m_bPaused = true;
             s.m_bCanPause = false;
         },
         "{'CanPause': <false>, 'PlaybackStatus': <'Paused'>}"},
        {[](CMprisState& s) { s.m_bPaused = false; }, "{'PlaybackStatus': <'Stopped'>}"},
        {[](CMprisState& s) {
             s.m_bCanGoNext = false;
             s.m_bCanGoPrevious = false;
         },
         "{'CanGoNext': <false>, 'CanGoPrevious': <false>}"},
        // Without a station the title has nothing to show either.
        {[](CMprisState& s) { s.m_strStation.Empty(); },
         "{'Metadata': <{'mpris:trackid': <objectpath '/org/mpris/MediaPlayer2/TrackList/NoTrack'>}>}"},
        {[](CMprisState& s) { s.m_strTitle = "Unseen"; }, nullptr},
    };
    std::vector<std::string> expected;
    for (const CCase& test : cases) {
        test.pChange(state);
        m_service.Update(state);
        if (test.pAnnounced != nullptr)
            expected.push_back("('org.mpris.MediaPlayer2.Player', " + std::string(test.pAnnounced) +
                               ", @as [])");
    }
    // A last change that surely shows, so that every earlier one has arrived by then.
    state.m_bCanPlay = !state.m_bCanPlay;
    m_service.Update(state);
    expected.push_back(std::string("('org.mpris.MediaPlayer2.Player', {'CanPlay': <") +
                       (state.m_bCanPlay ? "true" : "false") + ">}, @as [])");

    std::vector<std::string> announced;
    ProcessEventsUntil(
        [&] {
            for (std::string& change : monitor.TakeChanges())
                announced.push_back(std::move(change));
            return announced.size() >= expected.size();
        },
        10000);
    // Exact equality also proves that the cases without a change sent nothing.
    EXPECT_EQ(announced, expected);
}

// The good ones reach the host as they came, the others get an error and
// never reach it.
TEST_F(MprisServiceTest, OpenUriHandsTheHostOnlyWhatItCanOpen)
{
    Start(PlayingStation());
    const std::string strLong = "http://example.org/" + std::string(CMprisService::kMaxUriBytes, 'a');
    struct CCase
    {
        std::string strUri;
        bool bTaken;
    };
    const CCase cases[] = {
        {"file:///home/user/My%20Lists/r%C3%A4dio.m3u", true},
        {"http://example.org/list.pls", true},
        {"", false},
        {"javascript:alert(1)", false},
        {"file://otherhost/x.m3u", false},
        {"http://example.org/a\x01"
         "b.pls",
         false},
        {"file:///tmp/a%0Ab.m3u", false},
        {strLong, false},
    };
    std::vector<std::string> expected;
    for (const CCase& test : cases) {
        CMyString strWhy;
        // Each URI goes through OpenInRunningCopy from a worker, as a second copy's would. Only an
        // accepted URI returns true with an empty strWhy.
        EXPECT_EQ(OpenFromWorker(test.strUri.c_str(), strWhy), test.bTaken) << test.strUri.substr(0, 60);
        EXPECT_EQ(strWhy.IsEmpty(), test.bTaken) << strWhy.GetText();
        if (test.bTaken)
            expected.push_back(test.strUri);
    }
    // A desktop's own client.
    EXPECT_EQ(Playerctl({QStringLiteral("open"), QStringLiteral("https://example.org/tv.m3u8")}).nExitCode,
              0);
    expected.emplace_back("https://example.org/tv.m3u8");
    ProcessEventsUntil([&] { return m_host.m_uris.size() >= expected.size(); }, 5000);
    // One more round of events, so that a refused URI arriving late would still show in the list.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_host.m_uris, expected);
    EXPECT_TRUE(m_host.m_bAllOnUserInterfaceThread);
}

// What each URI names: the rules OpenUri, the command line and drops share.
TEST(MprisUriTest, FileOrAddressOfDecodesLocalFilesAndKeepsNetworkAddresses)
{
    struct CCase
    {
        const char* pUri;
        const char* pNamed; // empty: refused
    };
    const CCase cases[] = {
        {"file:///home/user/My%20Lists/r%C3%A4dio.m3u", "/home/user/My Lists/r\xC3\xA4"
                                                        "dio.m3u"},
        {"file://localhost/tmp/a.pls", "/tmp/a.pls"},
        {"FILE://LocalHost/tmp/a%23b.xspf?x#y", "/tmp/a#b.xspf"},
        {"http://example.org/list.pls", "http://example.org/list.pls"},
        {"HTTPS://example.org/a b.m3u8", "HTTPS://example.org/a b.m3u8"},
        {"rtsp://camera.example/live", "rtsp://camera.example/live"},
        {"udp://@239.0.0.1:1234", "udp://@239.0.0.1:1234"},
        {"", ""},
        {"file://otherhost/x.m3u", ""},
        {"file:/tmp/a.m3u", ""},
        {"file://", ""},
        {"file:///tmp/a%00b.m3u", ""},
        {"file:///tmp/a%zzb.m3u", ""},
        {"file:///tmp/a%2", ""},
        {"javascript:alert(1)", ""},
        {"javascript://x%0Aalert(1)", ""},
        {"ftp://example.org/a.m3u", ""},
        {"data://text/plain,x", ""},
        {"http://", ""},
        {"http:///etc/passwd", ""},
        {"http:/example.org", ""},
        {"http://exa\tmple.org/", ""},
        {"/tmp/a.m3u", ""},
        {"-http://example.org/", ""},
    };
    for (const CCase& test : cases) {
        // File URIs are percent-decoded to a local path, with query and fragment dropped; the host
        // may be empty or "localhost" in any case. Network addresses are kept byte for byte. Other
        // hosts, a single slash, %00, bad or cut-off escapes, unlisted schemes, an empty network
        // host, a tab, a bare path and a leading "-" all give an empty result.
        EXPECT_STREQ(CMprisService::FileOrAddressOf(test.pUri).GetText(), test.pNamed) << test.pUri;
    }
    std::string strLongest = "http://example.org/";
    // A URI of exactly kMaxUriBytes is accepted, and one byte more is refused.
    strLongest.resize(CMprisService::kMaxUriBytes, 'a');
    EXPECT_FALSE(CMprisService::FileOrAddressOf(strLongest.c_str()).IsEmpty());
    strLongest += 'a';
    EXPECT_TRUE(CMprisService::FileOrAddressOf(strLongest.c_str()).IsEmpty());
}

// A second start right after the first finds the name not yet taken: it
// waits for the copy to take it rather than give up at once.
TEST_F(MprisServiceTest, OpenInRunningCopyWaitsForACopyStillStarting)
{
    // Nothing holds the name, so the wait gives up after 300 ms, and opening then fails with a
    // reason.
    EXPECT_FALSE(FromWorker([] { return CMprisService::WaitForRunningCopy(300); }));
    CMyString strWhy;
    EXPECT_FALSE(OpenFromWorker("http://example.org/list.pls", strWhy));
    EXPECT_FALSE(strWhy.IsEmpty());

    // The worker starts waiting first. This thread serves for 500 ms and only then registers, so
    // the name appears while the wait is already under way.
    const bool bOpened = FromWorker(
        [&] {
            return CMprisService::WaitForRunningCopy(10000) &&
                   CMprisService::OpenInRunningCopy("http://example.org/list.pls", strWhy);
        },
        500, [&] { ASSERT_TRUE(m_service.Register()); });
    EXPECT_TRUE(bOpened) << strWhy.GetText();
    ProcessEventsUntil([&] { return !m_host.m_uris.empty(); }, 5000);
    EXPECT_EQ(m_host.m_uris, std::vector<std::string>{"http://example.org/list.pls"});
}

TEST_F(MprisServiceTest, RaiseRunningCopyReachesTheCopyThatOwnsTheName)
{
    EXPECT_FALSE(RaiseFromWorker());
    {
        // This inner service takes the name, so m_service's Register below fails while it exists.
        CMprisService service(m_host);
        ASSERT_TRUE(service.Register());
        EXPECT_TRUE(RaiseFromWorker());
        ProcessEventsUntil([&] { return !m_host.m_calls.empty(); }, 5000);
        EXPECT_EQ(m_host.m_calls, std::vector<std::string>{"Raise"});
        EXPECT_FALSE(m_service.Register());
        EXPECT_FALSE(m_service.IsRegistered());
    }
    EXPECT_FALSE(RaiseFromWorker());
    // The name went with the service that held it.
    EXPECT_TRUE(m_service.Register());
    EXPECT_TRUE(RaiseFromWorker());
}

// Without any session bus the service stays unregistered, takes its state all the
// same and reaches nobody. The bus must be gone before the process's first
// connection, which this case, running in a process of its own, is.
TEST(MprisServiceWithoutBusTest, RegisterFailsAndTheServiceStaysUsable)
{
    CTestHome home;
    // With both variables unset before the process's first connection, no session bus address is
    // found and none can be started from a display.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DISPLAY");
    EnsureCoreApplication();
    CRecordingHost host;
    CMprisService service(host);
    EXPECT_FALSE(service.Register());
    EXPECT_FALSE(service.IsRegistered());
    // Update is still accepted without a bus.
    service.Update(PlayingStation());
    EXPECT_FALSE(CMprisService::RaiseRunningCopy());
    EXPECT_FALSE(CMprisService::WaitForRunningCopy());
    CMyString strWhy;
    EXPECT_FALSE(CMprisService::OpenInRunningCopy("http://example.org/list.pls", strWhy));
    EXPECT_FALSE(strWhy.IsEmpty());
}

} // namespace
