// Song notifications of the kestova program, on a private session bus with a
// stand-in notification server and a virtual display of its own: with the
// option on, each new title of the playing station comes as one notification
// that replaces the one before; none comes while the user looks at the window,
// and none at all with the option off, as it is at first.
#include "settings/Settings.h"
#include "support/BusStandIn.h"
#include "support/CatalogueFiles.h"
#include "support/ListFiles.h"
#include "support/MediaServer.h"
#include "support/MediaTestSupport.h"
#include "support/MprisClients.h"
#include "support/ProgramDriver.h"

#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

struct CNotice
{
    std::string strReplaces;
    std::string strId;
    std::string strSummary;
    std::string strBody;
    std::string strIcon;
};

class SongNotificationTest : public CQtTest
{
protected:
    SongNotificationTest()
    {
        WriteListFile("MoviesSettings.txt", IndexFile("1.0", Category("Radio", "r.txt")));
        WriteListFile(
            "r.txt",
            CategoryFile("1.0", "Radio", Station("Title &amp; &lt;Radio&gt;", m_media.Url("/titles.mp3"))));
    }
    std::filesystem::path LogFile() const { return m_home.Root() / "kestova.log"; }

    // The notifications the server has been asked for, in order.
    std::vector<CNotice> Notices()
    {
        std::vector<CNotice> notices;
        for (const std::string& strLine : m_server.Lines()) {
            std::vector<std::string> fields;
            std::istringstream stream(strLine);
            for (std::string strField; std::getline(stream, strField, '\t');)
                fields.push_back(strField);
            if (fields.size() >= 6 && fields[0] == "notify")
                notices.push_back({fields[1], fields[2], fields[3], fields[4], fields[5]});
        }
        return notices;
    }
    bool WaitForNotices(size_t uCount)
    {
        return m_server.WaitForLines(
            [&](const std::vector<std::string>&) { return Notices().size() >= uCount; });
    }

    // Makes a window of the test's own the active one, as a user who works in
    // another program does: the program's window, clicked last, was active.
    bool LookElsewhere()
    {
        m_elsewhere.setWindowTitle("Elsewhere");
        m_elsewhere.setGeometry(0, 0, 120, 80);
        m_elsewhere.show();
        return ProcessEventsUntil([&] { return m_elsewhere.windowHandle()->isExposed(); }, kWaitMs) &&
               Xdo({"windowfocus", "--sync", QString::number(m_elsewhere.winId())}) &&
               ProcessEventsUntil([&] { return m_elsewhere.isActiveWindow(); }, kWaitMs);
    }

    CTestHome m_home;
    QWidget m_elsewhere;
    MediaServer m_media{MediaFolder()};
    CBusStandIn m_server{"NotificationServer.py"};
};

TEST_F(SongNotificationTest, EachNewTitleReplacesTheLastNotificationUnlessTheWindowIsActive)
{
    ASSERT_TRUE(m_server.IsReady()) << m_server.Text();
    ASSERT_EQ(Settings().SetSongNotifications(true), 0);
    CProgram program(LogFile());
    program.SetEnvironment("QT_LOGGING_RULES", "kestova.user.debug=true;kestova.desktop.debug=true");
    ASSERT_TRUE(program.Start()) << program.Log();
    ASSERT_TRUE(program.ClickUntil(target::TreeRow(1), "station line: \" Radio\\Title & <Radio>\""))
        << program.Log();
    // The user turns to another window and plays the station from the desktop's controls.
    ASSERT_TRUE(LookElsewhere());
    program.Mark();
    ASSERT_EQ(Playerctl({"play"}), "");
    ASSERT_TRUE(program.WaitForLine("status line: \"  Playing: Evening Tones\"")) << program.Log();

    ASSERT_TRUE(WaitForNotices(2)) << m_server.Text() << program.Log();
    const std::vector<CNotice> notices = Notices();
    EXPECT_EQ(notices[0].strReplaces, "0");
    EXPECT_EQ(notices[0].strSummary, "Morning Tones");
    // The server may read markup in the body: the station's name is escaped.
    EXPECT_EQ(notices[0].strBody, "Title &amp; &lt;Radio&gt;");
    EXPECT_EQ(notices[0].strIcon, "kestova");
    EXPECT_EQ(notices[1].strReplaces, notices[0].strId);
    EXPECT_EQ(notices[1].strSummary, "Evening Tones");
    EXPECT_EQ(notices[1].strBody, notices[0].strBody);
    ProcessEventsUntil([] { return false; }, 1500);
    EXPECT_EQ(Notices().size(), 2u) << m_server.Text();

    // The user looks at the window: the titles of a new play show there alone.
    ASSERT_TRUE(Xdo({"windowfocus", "--sync", QString::number(program.Window())}));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !m_elsewhere.isActiveWindow(); }, kWaitMs));
    program.Click(target::Control(0));
    ASSERT_TRUE(program.WaitForLine("status line: \"  Stopped\"")) << program.Log();
    program.Click(target::Control(1));
    ASSERT_TRUE(program.WaitForLine("status line: \"  Playing: Morning Tones\"")) << program.Log();
    ASSERT_TRUE(program.WaitForLine("status line: \"  Playing: Evening Tones\"")) << program.Log();
    ProcessEventsUntil([] { return false; }, 500);
    EXPECT_EQ(Notices().size(), 2u) << m_server.Text();
    EXPECT_TRUE(program.Close()) << program.Log();
}

TEST_F(SongNotificationTest, NoneComeWithTheOptionOff)
{
    ASSERT_TRUE(m_server.IsReady()) << m_server.Text();
    CProgram program(LogFile());
    program.SetEnvironment("QT_LOGGING_RULES", "kestova.user.debug=true;kestova.desktop.debug=true");
    ASSERT_TRUE(program.Start()) << program.Log();
    ASSERT_TRUE(program.ClickUntil(target::TreeRow(1), "station line: \" Radio\\Title & <Radio>\""))
        << program.Log();
    ASSERT_TRUE(LookElsewhere());
    ASSERT_EQ(Playerctl({"play"}), "");
    ASSERT_TRUE(program.WaitForLine("status line: \"  Playing: Evening Tones\"")) << program.Log();
    ProcessEventsUntil([] { return false; }, 1000);
    EXPECT_TRUE(Notices().empty()) << m_server.Text();
    EXPECT_TRUE(program.Close()) << program.Log();
}

} // namespace
