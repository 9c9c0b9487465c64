// The kestova program on a desktop scaled to 200 %, 150 % and 125 %
// (QT_SCALE_FACTOR), read from the screen of the virtual display it runs on: the
// window takes its size times the scale in screen pixels, the skin's buttons
// are drawn from their doubled pictures so that their edges stay sharp, and
// clicks land where the pictures are.
#include "support/CatalogueFiles.h"
#include "support/MediaServer.h"
#include "support/MediaTestSupport.h"
#include "support/ProgramDriver.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// The sum of the channel differences of two colours.
int Distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

std::string Describe(const QImage& line)
{
    std::ostringstream text;
    for (int x = 0; x < line.width(); ++x)
        text << x << ":" << qRed(line.pixel(x, 0)) << "," << qGreen(line.pixel(x, 0)) << ","
             << qBlue(line.pixel(x, 0)) << " ";
    return text.str();
}

// How a round button's left edge shows on one screen row running from the
// background into the button: the pixel closest to the border's colour, and
// the number of pixels from the last background pixel before it to it. A
// sharp edge reaches its colour 1 or 2 pixels after the background; a
// picture stretched from half the size blurs it over 3 or more.
struct Edge
{
    int nBorder = -1;
    int nWidth = -1;
};

Edge MeasureEdge(const QImage& line, QRgb background, QRgb border)
{
    Edge edge;
    for (int x = 0; x < line.width(); ++x)
        if (edge.nBorder < 0 ||
            Distance(line.pixel(x, 0), border) < Distance(line.pixel(edge.nBorder, 0), border))
            edge.nBorder = x;
    for (int x = edge.nBorder; x >= 0; --x)
        if (SameColour(line.pixel(x, 0), background)) {
            edge.nWidth = edge.nBorder - x;
            break;
        }
    return edge;
}

class ScaleTest : public CQtTest, public ::testing::WithParamInterface<double>
{
protected:
    ScaleTest()
    {
        WriteListFile("MoviesSettings.txt", IndexFile("1.0", Category("Radio", "r.txt")));
        WriteListFile("r.txt",
                      CategoryFile("1.0", "Radio", Station("Evening Radio", m_server.Url("/live.mp3"))));
    }

    std::filesystem::path LogFile() const { return m_home.Root() / "kestova.log"; }

    // A point of the window given in its own (logical) pixels, on the screen.
    QPoint OnScreen(QPoint point) const { return m_origin + point * GetParam(); }
    void Click(CProgram& program, QPoint point) const
    {
        program.Mark();
        Xdo(MoveTo(OnScreen(point)) + QStringList{"click", "1"});
    }
    // Clicks until the log shows the line: a click on a window just shown may
    // go nowhere, and a user clicks again.
    bool ClickUntil(CProgram& program, QPoint point, const std::string& strLine) const
    {
        for (int nTry = 0; nTry < 3; ++nTry) {
            Click(program, point);
            if (program.WaitForLine(strLine, 5000))
                return true;
        }
        return false;
    }

    CTestHome m_home;
    MediaServer m_server{MediaFolder()};
    QPoint m_origin;
};

TEST_P(ScaleTest, TheWindowTakesTheScaleItsButtonsStaySharpAndTakeClicks)
{
    const double dScale = GetParam();
    CProgram program(LogFile());
    program.SetEnvironment("QT_SCALE_FACTOR", QString::number(dScale));
    ASSERT_TRUE(program.Launch());
    ASSERT_TRUE(program.WaitForLine("kestova.user: catalogue loaded")) << program.Log();
    const unsigned long uWindow = FindWindow("^Kestova - ");
    ASSERT_NE(uWindow, 0u);
    const QRect geometry = WindowGeometry(uWindow);
    EXPECT_EQ(geometry.size(), QSize(CMainFrameLayout::kWidth, CMainFrameLayout::kHeight) * dScale);
    m_origin = geometry.topLeft();

    // The Play button at the window's size, then Previous and Next: each is a
    // ring whose outer edge lies between two pixels of its picture, so that
    // only a picture drawn for the scale shows it sharp.
    const QRgb background = qRgb(0x1b, 0x20, 0x30);
    struct Button
    {
        const char* pName;
        int nIndex;
        int nRadius;
        QRgb border;
    };
    for (const Button& button :
         {Button{"Play", 1, 21, qRgb(0x2a, 0x6b, 0xdc)}, Button{"Prev", 2, 19, qRgb(0x3b, 0x46, 0x60)},
          Button{"Next", 3, 19, qRgb(0x3b, 0x46, 0x60)}}) {
        const QPoint centre = target::Control(button.nIndex);
        // From 3 pixels left of the ring to 3 pixels inside it, on the ring's middle row.
        const QRect span(OnScreen(centre - QPoint(button.nRadius + 3, 0)), QSize(qRound(6 * dScale), 1));
        QImage line;
        ASSERT_TRUE(ProcessEventsUntil(
            [&] {
                line = ScreenImage(span);
                return SameColour(line.pixel(0, 0), background);
            },
            kWaitMs))
            << button.pName << ": " << Describe(line);
        const Edge edge = MeasureEdge(line, background, button.border);
        EXPECT_TRUE(SameColour(line.pixel(edge.nBorder, 0), button.border))
            << button.pName << ": " << Describe(line);
        EXPECT_GE(edge.nWidth, 1) << button.pName << ": " << Describe(line);
        EXPECT_LE(edge.nWidth, 2) << button.pName << ": " << Describe(line);
    }

    ASSERT_TRUE(ClickUntil(program, target::TreeRow(1), "station line: \" Radio\\Evening Radio\""))
        << program.Log();
    Click(program, target::Control(1));
    ASSERT_TRUE(program.WaitForLine("kestova.user: play ")) << program.Log();
    Click(program, target::Control(0));
    ASSERT_TRUE(program.WaitForLine("status line: \"  Stopped\"")) << program.Log();
    Click(program, target::CloseButton());
    EXPECT_TRUE(program.WaitForExit()) << program.Log();
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaleTest, ::testing::Values(2.0, 1.5, 1.25),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "Percent" + std::to_string(qRound(info.param * 100));
                         });

} // namespace
