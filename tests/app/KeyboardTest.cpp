// The kestova program driven by a keyboard user alone, on a virtual display
// with a window manager and the real media engine: search a station, play it,
// store it in a preset by walking there with Tab, answer the box with Return,
// walk on to Play and press it with Space, change the volume, mute, go full
// screen and back, and after a restart play the preset by its shortcut. Only keys go in, through xdotool;
// what happens shows in the local server's requests, the window's pixels and the settings.
#include "settings/Settings.h"
#include "skin/ColourConvert.h"
#include "skin/SkinInfo.h"
#include "support/CatalogueFiles.h"
#include "support/ListFiles.h"
#include "support/MediaServer.h"
#include "support/MediaTestSupport.h"
#include "support/ProgramDriver.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

class KeyboardTest : public CQtTest
{
protected:
    KeyboardTest()
    {
        WriteListFile("MoviesSettings.txt", IndexFile("1.0", Category("Radio", "r.txt")));
        WriteListFile("r.txt", CategoryFile("1.0", "Radio",
                                            Station("Morning Radio", m_server.Url("/tone.mp3")) +
                                                Station("Evening Radio", m_server.Url("/live.mp3"))));
        Settings().SetVolume(40);
        g_strPath = KESTOVA_PROGRAM_DIR;
    }
    ~KeyboardTest() override { g_strPath.Empty(); }
    std::filesystem::path LogFile() const { return m_home.Root() / "kestova.log"; }
    int Plays() { return m_server.RequestCount("/live.mp3"); }

    CTestHome m_home;
    MediaServer m_server{MediaFolder()};
};

TEST_F(KeyboardTest, SearchPlayPresetVolumeMuteAndFullScreenWithKeysAlone)
{
    CWindowManager manager(m_home.Root() / "wm-ready");
    ASSERT_TRUE(manager.IsReady());
    {
        CProgram program(LogFile());
        ASSERT_TRUE(program.Start()) << program.Log();
        program.Keys({"ctrl+f"});
        program.TypeText("Evening");
        program.Keys({"Return"});
        ASSERT_TRUE(program.WaitForLine("station line: \" Radio\\Evening Radio\"")) << program.Log();
        program.Keys({"ctrl+p"});
        ASSERT_TRUE(WaitFor([&] { return Plays() >= 1; })) << program.Log();
        ASSERT_TRUE(program.WaitForLine("status line: \"  Playing\"")) << program.Log();
        // The Pause key holds the stream and lets it go on, on the same connection.
        program.Keys({"Pause"});
        ASSERT_TRUE(program.WaitForLine("status line: \"  Paused\"")) << program.Log();
        program.Mark();
        program.Keys({"Pause"});
        ASSERT_TRUE(program.WaitForLine("status line: \"  Playing\"")) << program.Log();
        EXPECT_EQ(Plays(), 1);

        // From the search box: the engine button, the tree, preset 1's play
        // and store buttons, preset 2's play button, then its store button.
        program.Keys({"ctrl+f", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"});
        ASSERT_TRUE(program.WaitForLine("message box: \"The Station Was Pre-Set Successfully\""))
            << program.Log();
        const unsigned long uBox = FindWindow("^Kestova$");
        ASSERT_NE(uBox, 0u);
        program.Keys({"Return"});
        ASSERT_TRUE(WindowGone(uBox));

        // The focus came back to the store button; eight more steps reach
        // Play, and a ring in the skin's accent goes round it.
        const QPoint playLeftEdge =
            program.OnScreen(target::Control(1) - QPoint(PictureSize("Play.Gif").width() / 2, 0));
        const QRgb accent = ToQColor(GetSkinInfo().m_crStatusText).rgb();
        EXPECT_FALSE(SameColour(ScreenPixel(playLeftEdge), accent));
        program.Keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab"});
        EXPECT_TRUE(WaitFor([&] { return SameColour(ScreenPixel(playLeftEdge), accent); }));
        program.Keys({"space"});
        EXPECT_TRUE(program.WaitForLine("play " + m_server.Url("/live.mp3"))) << program.Log();

        program.Keys({"ctrl+Down", "ctrl+Down"});
        EXPECT_TRUE(WaitFor([] { return Settings().GetVolume() == 30; })) << Settings().GetVolume();
        program.Keys({"ctrl+m"});
        EXPECT_TRUE(WaitFor([] { return Settings().GetMute(); }));

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const auto activeGeometry = [] {
            const std::optional<std::string> active = Xdo({"getactivewindow"});
            return active ? WindowGeometry(std::stoul(*active)) : QRect();
        };
        program.Keys({"F11"});
        EXPECT_TRUE(WaitFor([&] { return activeGeometry() == screen; })) << "after F11";
        program.Keys({"F11"});
        EXPECT_TRUE(WaitFor([&] {
            return Xdo({"getactivewindow"}) == std::to_string(program.Window()) + "\n";
        })) << "after the second F11";
        EXPECT_TRUE(program.Close()) << program.Log();
    }

    const int nPlaysBefore = Plays();
    CProgram again(LogFile());
    ASSERT_TRUE(again.Start()) << again.Log();
    again.Keys({"ctrl+2"});
    EXPECT_TRUE(WaitFor([&] { return Plays() > nPlaysBefore; })) << again.Log();
    EXPECT_TRUE(again.Close()) << again.Log();
}

} // namespace
