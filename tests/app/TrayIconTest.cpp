// The kestova program in the desktop's tray, on a private session bus with a
// stand-in for the tray's watcher and a virtual display of its own: the icon
// registers, its tooltip names what plays, its menu plays, mutes, stops,
// plays a preset and quits, a click on it shows and hides the window, and
// with the option on the window's close button leaves the station playing
// behind the icon. What it does shows in the local server's requests and the
// program's log, as it would to a user.
#include "settings/RegClass.h"
#include "settings/Settings.h"
#include "support/BusStandIn.h"
#include "support/CatalogueFiles.h"
#include "support/ListFiles.h"
#include "support/MediaServer.h"
#include "support/MediaTestSupport.h"
#include "support/MprisClients.h"
#include "support/OptionsMenuDriver.h"
#include "support/ProgramDriver.h"

#include <gtest/gtest.h>
#include <memory>
#include <regex>

namespace {

class TrayIconTest : public CQtTest
{
protected:
    TrayIconTest()
    {
        WriteListFile("MoviesSettings.txt", IndexFile("1.0", Category("Radio", "r.txt")));
        WriteListFile("r.txt",
                      CategoryFile("1.0", "Radio", Station("Evening Radio", m_server.Url("/live.mp3"))));
    }
    std::filesystem::path LogFile() const { return m_home.Root() / "kestova.log"; }

    // Puts a tray on the desktop: the program looks for one as it starts.
    bool StartTray()
    {
        m_pWatcher = std::make_unique<CBusStandIn>("StatusNotifierWatcher.py");
        return m_pWatcher->IsReady();
    }
    // The bus name the icon registered with the watcher; empty when none did.
    std::string WaitForIcon()
    {
        std::string strName;
        m_pWatcher->WaitForLines([&](const std::vector<std::string>& lines) {
            for (const std::string& strLine : lines) {
                if (strLine.rfind("registered ", 0) == 0)
                    strName = strLine.substr(11);
            }
            return !strName.empty();
        });
        return strName;
    }
    std::string Call(const QString& strPath, const QString& strMethod, const QStringList& arguments)
    {
        return MprisClient("gdbus",
                           QStringList{"call", "--session", "--dest", QString::fromStdString(m_strIcon),
                                       "--object-path", strPath, "--method", strMethod, "--"} +
                               arguments);
    }
    std::string ToolTip()
    {
        return Call("/StatusNotifierItem", "org.freedesktop.DBus.Properties.Get",
                    {"org.kde.StatusNotifierItem", "ToolTip"});
    }
    bool ToolTipHas(const std::string& strText)
    {
        return WaitFor([&] { return ToolTip().find(strText) != std::string::npos; }, 10000);
    }
    std::string MenuLayout()
    {
        return Call("/MenuBar", "com.canonical.dbusmenu.GetLayout", {"0", "-1", "[]"});
    }
    // Clicks the menu's entry with the label, as the desktop's tray does; false when it has none.
    bool ClickMenu(const std::string& strLabel)
    {
        std::smatch match;
        const std::string strLayout = MenuLayout();
        if (!std::regex_search(strLayout, match,
                               std::regex("<\\((\\d+), \\{[^{}]*'label': <'" + strLabel + "'>")))
            return false;
        return Call("/MenuBar", "com.canonical.dbusmenu.Event",
                    {QString::fromStdString(match[1]), "clicked", "<0>", "0"}) != "<failed>";
    }
    bool Activate()
    {
        return Call("/StatusNotifierItem", "org.kde.StatusNotifierItem.Activate", {"0", "0"}) == "()";
    }
    static bool WindowShows()
    {
        return Xdo({"search", "--onlyvisible", "--name", "^Kestova - "}).has_value();
    }

    CTestHome m_home;
    MediaServer m_server{MediaFolder()};
    std::unique_ptr<CBusStandIn> m_pWatcher;
    std::string m_strIcon;
};

TEST_F(TrayIconTest, TheIconTellsWhatPlaysAndItsMenuAndClickDriveTheWindow)
{
    ASSERT_TRUE(StartTray()) << m_pWatcher->Text();
    // Preset 3 holds the station from an earlier run (the slots are numbered from 0).
    RegClass presets("SOFTWARE\\Kestova\\Stations");
    ASSERT_EQ(presets.SetString("2", "Name", "Radio\\Evening Radio"), 0);
    ASSERT_EQ(presets.SetString("2", "Url", m_server.Url("/live.mp3").c_str()), 0);
    CProgram program(LogFile());
    ASSERT_TRUE(program.Start()) << program.Log();
    m_strIcon = WaitForIcon();
    ASSERT_FALSE(m_strIcon.empty()) << m_pWatcher->Text() << program.Log();
    EXPECT_TRUE(ToolTipHas("'Kestova'")) << ToolTip();
    const std::string strLayout = MenuLayout();
    for (const char* pLabel :
         {"'Play'", "'Stop'", "'1: (empty)'", "'3: Evening Radio'", "'5: (empty)'", "'Mute'", "'Quit'"})
        EXPECT_NE(strLayout.find(pLabel), std::string::npos) << pLabel << " in " << strLayout;

    ASSERT_TRUE(program.ClickUntil(target::TreeRow(1), "station line: \" Radio\\Evening Radio\""))
        << program.Log();
    program.Mark();
    ASSERT_TRUE(ClickMenu("Play")) << MenuLayout();
    EXPECT_TRUE(WaitFor([&] { return m_server.RequestCount("/live.mp3") == 1; })) << program.Log();
    ASSERT_TRUE(program.WaitForLine("status line: \"  Playing: Evening Tones\"")) << program.Log();
    EXPECT_TRUE(ToolTipHas("'Evening Radio \u2013 Evening Tones'")) << ToolTip();

    ASSERT_TRUE(ClickMenu("Mute"));
    EXPECT_TRUE(WaitFor([] { return Settings().GetMute(); }));
    program.Mark();
    ASSERT_TRUE(ClickMenu("Stop"));
    EXPECT_TRUE(program.WaitForLine("status line: \"  Stopped\"")) << program.Log();
    EXPECT_TRUE(ToolTipHas("'Evening Radio'")) << ToolTip();
    program.Mark();
    ASSERT_TRUE(ClickMenu("3: Evening Radio")) << MenuLayout();
    EXPECT_TRUE(WaitFor([&] { return m_server.RequestCount("/live.mp3") == 2; })) << program.Log();
    EXPECT_TRUE(program.WaitForLine("status line: \"  Playing: Evening Tones\"")) << program.Log();

    // A left click hides the window behind the icon, the next shows it again.
    ASSERT_TRUE(Activate());
    EXPECT_TRUE(program.WaitForLine("the window hides in the tray")) << program.Log();
    EXPECT_TRUE(WaitFor([] { return !WindowShows(); }));
    EXPECT_TRUE(program.IsRunning());
    ASSERT_TRUE(Activate());
    EXPECT_TRUE(WaitFor(WindowShows)) << program.Log();

    ASSERT_TRUE(ClickMenu("Quit"));
    EXPECT_TRUE(program.WaitForExit()) << program.Log();
}

// With the option on (chosen from the options menu), the close button leaves
// the station playing behind the icon, and so does the window manager's close;
// the icon brings the window back, and its Quit ends the program even while the
// window is hidden.
TEST_F(TrayIconTest, ClosedWithTheOptionOnTheStationPlaysOnInTheTray)
{
    CWindowManager manager(m_home.Root() / "wm-ready");
    ASSERT_TRUE(manager.IsReady());
    ASSERT_TRUE(StartTray()) << m_pWatcher->Text();
    CProgram program(LogFile());
    ASSERT_TRUE(program.Start()) << program.Log();
    m_strIcon = WaitForIcon();
    ASSERT_FALSE(m_strIcon.empty()) << m_pWatcher->Text();
    ASSERT_TRUE(program.PlayRow(target::TreeRow(1))) << program.Log();
    ASSERT_TRUE(program.WaitForLine("status line: \"  Playing: Evening Tones\"")) << program.Log();
    ASSERT_TRUE(ChooseOption(program, COption::KeepPlayingInTray)) << "no menu showed";
    ASSERT_TRUE(WaitFor([] { return Settings().GetKeepPlayingInTray(); }));

    program.Click(target::CloseButton());
    ASSERT_TRUE(program.WaitForLine("the window hides in the tray")) << program.Log();
    EXPECT_TRUE(WaitFor([] { return !WindowShows(); }));
    ProcessEventsUntil([] { return false; }, 1500);
    EXPECT_TRUE(program.IsRunning());
    EXPECT_EQ(program.Log().find("status line: \"  Stopped\""), std::string::npos) << program.Log();
    EXPECT_EQ(m_server.RequestCount("/live.mp3"), 1);
    EXPECT_TRUE(ToolTipHas("'Evening Radio \u2013 Evening Tones'")) << ToolTip();

    // The window manager's close (Alt+F4) hides it as the close button does.
    program.Mark();
    ASSERT_TRUE(Activate());
    ASSERT_TRUE(program.WaitForLine("the window shows")) << program.Log();
    EXPECT_TRUE(WaitFor(WindowShows)) << program.Log();
    ASSERT_TRUE(Xdo({"windowactivate", "--sync", QString::number(program.Window())}));
    program.Keys({"alt+F4"});
    ASSERT_TRUE(program.WaitForLine("the window hides in the tray")) << program.Log();
    EXPECT_TRUE(program.IsRunning());
    ASSERT_TRUE(ClickMenu("Quit"));
    EXPECT_TRUE(program.WaitForExit()) << program.Log();
}

// Without a tray on the desktop there is nothing to keep playing in: the
// menu does not offer the option (its place is an engine's), and the close
// button quits, as it always has, whatever the settings say.
TEST_F(TrayIconTest, WithoutATrayTheOptionIsNotOfferedAndTheCloseButtonQuits)
{
    CProgram program(LogFile());
    ASSERT_TRUE(program.Start()) << program.Log();
    ASSERT_TRUE(program.ClickUntil(target::TreeRow(1), "station line: \" Radio\\Evening Radio\""))
        << program.Log();
    ASSERT_TRUE(ChooseOption(program, COption::KeepPlayingInTray)) << "no menu showed";
    ProcessEventsUntil([] { return false; }, 500);
    EXPECT_FALSE(Settings().GetKeepPlayingInTray());
    ASSERT_EQ(Settings().SetKeepPlayingInTray(true), 0);
    EXPECT_TRUE(program.Close()) << program.Log();
}

} // namespace
