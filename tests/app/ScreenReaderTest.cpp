// The kestova program as a screen reader meets it: on a virtual display with
// a private session bus and accessibility bus of its own, a client of the
// accessibility bus (ScreenReaderClient.py beside this file) reads every
// control by role and name, reads values and states, and presses buttons
// through their accessible actions; what that does shows in the local
// server's requests and in the settings, as it would for a blind user.
#include "settings/Settings.h"
#include "support/CatalogueFiles.h"
#include "support/ListFiles.h"
#include "support/MediaServer.h"
#include "support/MediaTestSupport.h"
#include "support/ProgramDriver.h"

#include <gtest/gtest.h>

namespace {

// Starts the accessibility bus: the session bus starts its launcher when
// asked for its address, and the program and the client then share it.
bool StartAccessibilityBus()
{
    return ProcessEventsUntil([] {
        QProcess probe;
        probe.start("gdbus", {"call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                              "--method", "org.a11y.Bus.GetAddress"});
        return probe.waitForFinished(5000) && probe.exitCode() == 0;
    });
}

// Runs the client against the program; what it printed, or "<failed>".
std::string Client(const QStringList& arguments)
{
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    // The system's interpreter, which has the accessibility bus's bindings.
    client.start("/usr/bin/python3",
                 QStringList{KESTOVA_SOURCE_DIR "/tests/app/ScreenReaderClient.py", "kestova"} + arguments);
    if (!client.waitForFinished(20000) || client.exitCode() != 0)
        return "<failed> " + client.readAll().toStdString();
    return client.readAllStandardOutput().toStdString();
}

std::string Tree()
{
    return Client({"dump"});
}

// Whether the client's tree holds the line (role, name and any values).
bool Has(const std::string& strTree, const std::string& strLine)
{
    return ("\n" + strTree).find("\n" + strLine + "\n") != std::string::npos;
}

bool Press(const std::string& strRole, const std::string& strName, const char* pAction = "Press")
{
    return Client({"do", QString::fromStdString(strRole), QString::fromStdString(strName), pAction})
               .rfind("<failed>", 0) != 0;
}

// A screen reader's ear for as long as the object lives: the client listening
// for one kind of event of the program, one line (role, name) for each.
class CListener
{
public:
    explicit CListener(const QString& strEvent)
    {
        m_client.start("/usr/bin/python3", {KESTOVA_SOURCE_DIR "/tests/app/ScreenReaderClient.py", "kestova",
                                            "listen", "30", strEvent});
    }
    ~CListener()
    {
        m_client.kill();
        m_client.waitForFinished();
    }
    // Waits until the client has registered for the events.
    bool IsListening() { return Heard("listening"); }
    // Waits until the client has heard the line.
    bool Heard(const std::string& strLine)
    {
        return ProcessEventsUntil([&] {
            m_strHeard += m_client.readAllStandardOutput().toStdString();
            return Has(m_strHeard, strLine);
        });
    }
    const std::string& Text() const { return m_strHeard; }

private:
    QProcess m_client;
    std::string m_strHeard;
};

class ScreenReaderTest : public CQtTest
{
protected:
    ScreenReaderTest()
    {
        WriteListFile("MoviesSettings.txt", IndexFile("1.0", Category("Radio", "r.txt")));
        WriteListFile("r.txt",
                      CategoryFile("1.0", "Radio", Station("Evening Radio", m_server.Url("/live.mp3"))));
        WriteListFile("SearchSettings.txt",
                      Element("SEARCH_SETTINGS",
                              Element("VERSION", "1.0") +
                                  Element("LIST_OF_SEARCH_ENGINES",
                                          Element("SEARCH_ENGINE",
                                                  Element("CAPTION", "Local Web") +
                                                      Element("PREFIX", m_server.Url("/find?q=TERM")) +
                                                      Element("SEARCH_TERM_TO_REPLACE", "TERM") +
                                                      Element("EMPTY_SEARCH_URL", m_server.Url("/find"))))));
        Settings().SetVolume(40);
        m_program.SetEnvironment("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    }

    // Waits until the client reads the line in the program's tree; the tree
    // it read last.
    bool WaitForLine(const std::string& strLine)
    {
        return ProcessEventsUntil(
            [&] {
                m_strTree = Tree();
                return Has(m_strTree, strLine);
            },
            kWaitMs);
    }

    CTestHome m_home;
    MediaServer m_server{MediaFolder()};
    CProgram m_program{m_home.Root() / "kestova.log"};
    std::string m_strTree;
};

TEST_F(ScreenReaderTest, EveryControlIsReadByRoleAndName)
{
    ASSERT_TRUE(StartAccessibilityBus());
    ASSERT_TRUE(m_program.Start()) << m_program.Log();
    ASSERT_TRUE(WaitForLine("push button\tPlay")) << m_strTree;
    const char* const kLines[] = {
        "push button\tStop",
        "push button\tPrevious station",
        "push button\tNext station",
        "push button\tFull screen",
        "check box\tMute\tchecked=0",
        "slider\tVolume\tvalue=40",
        "push button\tBack 10 seconds",
        "push button\tForward 10 seconds",
        "push button\tBack to live",
        "check box\tRecord\tchecked=0",
        "push button\tMore",
        "push button\tPreset 1 (empty)",
        "push button\tPreset 5 (empty)",
        "push button\tStore the selected station in preset 1",
        "push button\tStore the selected station in preset 5",
        "text\tSearch",
        "push button\tSearch engine: Search",
        "push button\tUpdated Lists Available",
        "push button\tMinimize",
        "push button\tMaximize",
        "push button\tClose",
        "tree\tStations",
        "table cell\tRadio",
        "table cell\tEvening Radio",
        "status bar\tReady",
    };
    for (const char* pLine : kLines)
        EXPECT_TRUE(Has(m_strTree, pLine)) << pLine << "\n" << m_strTree;
    EXPECT_TRUE(m_program.Close()) << m_program.Log();
}

// Play, a preset and Mute pressed through their actions do what a click
// does: the station plays from the local server, the now-playing title is
// read from the status line, the message box is read as an alert and
// answered, and the preset and the mute state read their new names and
// states; the volume set as a value is stored.
TEST_F(ScreenReaderTest, ButtonsPressedThroughTheirActionsPlayStoreAndMuteAndTheVolumeIsSet)
{
    ASSERT_TRUE(StartAccessibilityBus());
    ASSERT_TRUE(m_program.Start()) << m_program.Log();
    ASSERT_TRUE(WaitForLine("push button\tPlay")) << m_strTree;
    ASSERT_TRUE(m_program.ClickUntil(target::TreeRow(1), "station line: \" Radio\\Evening Radio\""))
        << m_program.Log();

    // A screen reader hears the now-playing title as it arrives.
    CListener names("object:property-change:accessible-name");
    ASSERT_TRUE(names.IsListening());
    ASSERT_TRUE(Press("push button", "Play")) << m_strTree;
    EXPECT_TRUE(ProcessEventsUntil([&] { return m_server.RequestCount("/live.mp3") >= 1; }, kWaitMs));
    EXPECT_TRUE(WaitForLine("status bar\tPlaying: Evening Tones")) << m_strTree;
    EXPECT_TRUE(names.Heard("status bar\tPlaying: Evening Tones")) << names.Text();
    EXPECT_TRUE(Has(m_strTree, "status bar\tRadio\\Evening Radio")) << m_strTree;

    ASSERT_TRUE(Press("push button", "Store the selected station in preset 3"));
    ASSERT_TRUE(WaitForLine("alert\tThe Station Was Pre-Set Successfully")) << m_strTree;
    ASSERT_TRUE(Press("push button", "OK"));
    EXPECT_TRUE(WaitForLine("push button\tPlay preset 3: Evening Radio")) << m_strTree;
    EXPECT_FALSE(Has(m_strTree, "alert\tThe Station Was Pre-Set Successfully")) << m_strTree;

    ASSERT_TRUE(Press("check box", "Mute", "Toggle"));
    EXPECT_TRUE(WaitForLine("check box\tMute\tchecked=1")) << m_strTree;
    EXPECT_TRUE(Settings().GetMute());

    // The volume set as a value moves the knob as a drag does, and is stored.
    EXPECT_NE(Client({"set", "slider", "Volume", "60"}).rfind("<failed>", 0), 0u);
    EXPECT_TRUE(WaitForLine("slider\tVolume\tvalue=60")) << m_strTree;
    EXPECT_TRUE(ProcessEventsUntil([] { return Settings().GetVolume() == 60; })) << Settings().GetVolume();
    EXPECT_TRUE(m_program.Close()) << m_program.Log();
}

// The engine menu opens through the search button's menu action and reads
// as a popup menu of its engines, the highlighted one read as the arrow keys
// reach it; an engine chosen from it names the button.
TEST_F(ScreenReaderTest, TheEngineMenuIsReadAndAnEngineIsChosenFromIt)
{
    ASSERT_TRUE(StartAccessibilityBus());
    ASSERT_TRUE(m_program.Start()) << m_program.Log();
    ASSERT_TRUE(WaitForLine("push button\tSearch engine: Search")) << m_strTree;

    ASSERT_TRUE(Press("push button", "Search engine: Search", "ShowMenu"));
    ASSERT_TRUE(WaitForLine("menu item\tLocal Web")) << m_strTree;
    EXPECT_TRUE(Has(m_strTree, "popup menu\t")) << m_strTree;
    EXPECT_TRUE(Has(m_strTree, "menu item\tSearch")) << m_strTree;
    // The entry the arrow keys highlight is read as it is reached.
    CListener focus("object:state-changed:focused");
    ASSERT_TRUE(focus.IsListening());
    m_program.Keys({"Down", "Down"});
    EXPECT_TRUE(focus.Heard("menu item\tLocal Web")) << focus.Text();
    ASSERT_TRUE(Press("menu item", "Local Web"));
    EXPECT_TRUE(WaitForLine("push button\tSearch engine: Local Web")) << m_strTree;
    EXPECT_FALSE(Has(m_strTree, "menu item\tLocal Web")) << m_strTree;
    EXPECT_TRUE(m_program.Close()) << m_program.Log();
}

} // namespace
