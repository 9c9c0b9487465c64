// The splash window and the dialog bar base.
#include "skin/BaseDialogBar.h"
#include "skin/SkinInfo.h"
#include "skin/SplashDlg.h"
#include "support/SkinTestSupport.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace {

TEST(SplashDlg, ShowsTheWaitLineCentredOnTheDialogGradient)
{
    EnsureApplication();
    CTestHome home;
    // The gradient runs red to blue and the text is green, so each pixel test below can tell which
    // one it sees.
    CTestHome::WriteFile(home.Root() / "res" / "Skin" / "SkinInfo.xml",
                         "<SKIN_INFO><COLORS><T>255,0,0</T><B>0,0,255</B><W>0,255,0</W></COLORS><DIALOGS>"
                         "<GRADIENT_TOP>T</GRADIENT_TOP><GRADIENT_BOTTOM>B</GRADIENT_BOTTOM><TEXT_COLOR>W"
                         "</TEXT_COLOR></DIALOGS></SKIN_INFO>");
    g_strPath = PathText(home.Root());
    CSplashDlg splash;
    EXPECT_EQ(CSplashDlg::GetLine(), "Please Wait While Loading Kestova...");
    EXPECT_EQ(splash.size(), QSize(279, 102));
    const QRect text = splash.GetTextRect();
    // The line is centred vertically: with a height of 102 and a text height of 20, the top must
    // be 41.
    EXPECT_EQ(text.top(), (splash.height() - text.height()) / 2);
    EXPECT_EQ(text.width(), splash.width());

    const QImage image = RenderWidget(splash);
    EXPECT_GT(qRed(image.pixel(1, 1)), 240);
    EXPECT_GT(qBlue(image.pixel(1, splash.height() - 2)), 240);
    int nLeft = splash.width();
    int nRight = -1;
    for (int y = text.top(); y <= text.bottom(); ++y) {
        for (int x = 0; x < splash.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Green above 150 with red below 100 picks out text pixels, since the red-to-blue
            // gradient carries little green.
            if (qGreen(pixel) > 150 && qRed(pixel) < 100) {
                nLeft = std::min(nLeft, x);
                nRight = std::max(nRight, x);
            }
        }
    }
    ASSERT_GE(nRight, 0) << "the line is drawn in the dialog text colour";
    // The left margin nLeft must match the right margin (width - 1 - nRight) within 3 pixels, so
    // the line is centred horizontally.
    EXPECT_NEAR(nLeft, splash.width() - 1 - nRight, 3);
}

class CTestBar : public BaseDialogBar
{
public:
    // The call is counted even when m_bInitResult is false, and the && then skips the base
    // initialisation.
    bool OnInitDialogBar() override
    {
        ++m_nInits;
        return m_bInitResult && BaseDialogBar::OnInitDialogBar();
    }
    int m_nInits = 0;
    bool m_bInitResult = true;
};

TEST(BaseDialogBar, CreationRunsTheInitialisationOnce)
{
    EnsureApplication();
    QWidget frame;
    CTestBar bar;
    // A null parent makes Create fail before any initialisation runs.
    EXPECT_FALSE(bar.Create(nullptr, 144, 0x50002834, 1));
    EXPECT_EQ(bar.m_nInits, 0);
    EXPECT_TRUE(bar.Create(&frame, 144, 0x50002834, 1));
    EXPECT_EQ(bar.m_nInits, 1);
    EXPECT_EQ(bar.parentWidget(), &frame);
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(bar.GetDlgCtrlID(), 1);

    CTestBar failing;
    failing.m_bInitResult = false;
    // When initialisation fails, Create returns false and the bar stays hidden.
    EXPECT_FALSE(failing.Create(&frame, "IDD_BAR", 0, 2));
    EXPECT_TRUE(failing.isHidden());
}

} // namespace
