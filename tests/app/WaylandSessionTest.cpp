// The kestova program as a native Wayland client of a headless compositor,
// with no X display at all: it starts, loads its stations, plays the one the
// desktop's controls ask for, shows its title there, and ends when they say
// Quit. With no synthetic input on Wayland, the desktop's controls (MPRIS, on
// a private session bus) drive it; what the window shows comes back through
// its "kestova.user" log lines.
#include "support/CatalogueFiles.h"
#include "support/MediaServer.h"
#include "support/MediaTestSupport.h"
#include "support/MprisClients.h"
#include "support/ProgramDriver.h"
#include "support/WestonSession.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class WaylandSessionTest : public CQtTest
{
protected:
    WaylandSessionTest()
    {
        WriteListFile("MoviesSettings.txt", IndexFile("1.0", Category("Radio", "r.txt")));
        WriteListFile("r.txt",
                      CategoryFile("1.0", "Radio", Station("Evening Radio", m_server.Url("/live.mp3"))));
    }
    std::filesystem::path LogFile() const { return m_home.Root() / "kestova.log"; }

    CTestHome m_home;
    MediaServer m_server{MediaFolder()};
};

TEST_F(WaylandSessionTest, PlaysAsAWaylandClientWithoutAnXDisplay)
{
    CWestonSession weston(m_home.Runtime());
    ASSERT_TRUE(weston.IsReady()) << weston.Output();
    CProgram program(LogFile());
    program.SetEnvironment("QT_QPA_PLATFORM", "wayland");
    program.SetEnvironment("WAYLAND_DISPLAY", CWestonSession::kSocketName);
    program.RemoveEnvironment("DISPLAY");
    ASSERT_TRUE(program.Launch());
    ASSERT_TRUE(program.WaitForLine("kestova.user: catalogue loaded")) << program.Log();
    ASSERT_TRUE(WaitFor([] { return Playerctl({"status"}) == "Stopped"; })) << program.Log();

    // Next selects the list's first station and plays it.
    EXPECT_EQ(Playerctl({"next"}), "");
    ASSERT_TRUE(program.WaitForLine("status line: \"  Playing: Evening Tones\"")) << program.Log();
    EXPECT_EQ(m_server.RequestCount("/live.mp3"), 1);
    EXPECT_TRUE(WaitFor([] {
        return Playerctl({"metadata", "--format", "{{title}}|{{album}}|{{status}}"}) ==
               "Evening Tones|Evening Radio|Playing";
    })) << Playerctl({"metadata"});

    EXPECT_EQ(Playerctl({"pause"}), "");
    EXPECT_TRUE(program.WaitForLine("status line: \"  Paused\"")) << program.Log();
    CallMpris("org.mpris.MediaPlayer2.Quit");
    EXPECT_TRUE(program.WaitForExit()) << program.Log();
    // Nothing tried the X11 platform, or any X display.
    EXPECT_EQ(program.Log().find("xcb"), std::string::npos) << program.Log();
}

} // namespace
