// Owner-drawn buttons: styles, picture choice, which presses are reported to
// the notify window, keys, and what the button looks like where it matters.
#include "platform/MessageMap.h"
#include "platform/Messages.h"
#include "skin/ButtonGeometry.h"
#include "skin/ButtonPictures.h"
#include "skin/ButtonStyle.h"
#include "skin/MyOwnButton.h"
#include "skin/MyOwnButtonAccessible.h"
#include "skin/MyStaticButton.h"
#include "skin/SkinFont.h"
#include "skin/SkinInfo.h"
#include "skin/SkinMessages.h"
#include "support/SkinTestSupport.h"
#include "support/TestHome.h"

#include <QFontInfo>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// Records every "QV WM_BUTTON_TWO_STATE_CLICKED" it receives.
class CNotifyWindow : public QObject
{
public:
    // The message is registered by name, so the handler gets the same id the button sends; it
    // records wParam, which the tests compare with the button's address.
    CNotifyWindow()
    {
        m_map.Add(RegisterWindowMessage(kButtonTwoStateClickedMessage), [this](uintptr_t wParam, intptr_t) {
            m_senders.push_back(wParam);
            return 0;
        });
    }
    // Messages the map handles are consumed; anything else goes on to QObject's own handling.
    bool event(QEvent* pEvent) override { return m_map.Dispatch(pEvent) || QObject::event(pEvent); }

    // Senders in arrival order; the tests check its size and, after a single report, its first
    // entry.
    std::vector<uintptr_t> m_senders;

private:
    CMessageMap m_map;
};

// Style 6 is a split picture style, 12 a plain picture style, 4 a drop-down picture style and 0
// frameless; 13 is rejected and leaves the type at 0.
TEST(ButtonStyle, EachStyleSetsItsFlags)
{
    CButtonStyle style;
    ASSERT_TRUE(style.SetType(6));
    EXPECT_TRUE(style.IsPictureStyle() && style.IsSplit() && !style.IsDropDown());
    ASSERT_TRUE(style.SetType(12));
    EXPECT_TRUE(style.IsPictureStyle() && !style.IsSplit());
    ASSERT_TRUE(style.SetType(4));
    EXPECT_TRUE(style.IsPictureStyle() && style.IsDropDown());
    ASSERT_TRUE(style.SetType(0));
    EXPECT_TRUE(style.IsFrameless() && !style.IsPictureStyle());
    EXPECT_FALSE(style.SetType(13));
    EXPECT_EQ(style.GetType(), 0);
}

// The checked flag set beforehand survives a change to type 8 or 7, and a change to 2 clears it.
TEST(ButtonStyle, OnlyStylesSevenAndEightKeepTheCheckedState)
{
    CButtonStyle style;
    style.SetChecked(true);
    style.SetType(8);
    EXPECT_TRUE(style.IsChecked());
    style.SetType(7);
    EXPECT_TRUE(style.IsChecked());
    style.SetType(2);
    EXPECT_FALSE(style.IsChecked());
}

// Pressed wins over hover, and hover wins over normal; an empty hover or pressed path falls back
// to the normal picture.
TEST(ButtonPictures, StateChoosesThePictureAndEmptyPathsFallBack)
{
    CButtonPictures pictures;
    pictures.Set("n.gif", "h.gif", "p.gif");
    EXPECT_EQ(pictures.Select(false, false), "n.gif");
    EXPECT_EQ(pictures.Select(false, true), "h.gif");
    EXPECT_EQ(pictures.Select(true, true), "p.gif");
    EXPECT_EQ(pictures.Select(true, false), "p.gif");
    pictures.Set("only.gif", "", "");
    EXPECT_EQ(pictures.Select(true, true), "only.gif");
    EXPECT_EQ(pictures.Select(false, true), "only.gif");
}

// A 32x32 picture in a 20-high button with margin 2 fits 16 high and keeps its square shape, so it
// becomes 16x16 at (2, 2). A 10x12 picture already fits and stays as it is. A 30x34 picture in 17
// high with no margin becomes 15x17, its width scaled by 17/34.
TEST(ButtonGeometry, PictureTallerThanTheButtonShrinksInProportion)
{
    EXPECT_EQ(PictureRect(QRect(0, 0, 60, 20), QSize(32, 32), 2), QRect(2, 2, 16, 16));
    EXPECT_EQ(PictureRect(QRect(0, 0, 60, 20), QSize(10, 12), 2), QRect(2, 2, 10, 12));
    EXPECT_EQ(PictureRect(QRect(0, 0, 17, 17), QSize(30, 34), 0), QRect(0, 0, 15, 17));
}

// In a button 100 wide the arrow part covers x from 82 to 99, so x 81 still belongs to the
// caption.
TEST(ButtonGeometry, ArrowPartIsTheRightmostEighteenPixels)
{
    EXPECT_FALSE(InArrowPart(100, 81));
    EXPECT_TRUE(InArrowPart(100, 82));
    EXPECT_TRUE(InArrowPart(100, 99));
    EXPECT_EQ(CaptionSpace(QRect(0, 0, 100, 20), 20, true, false, true), QRect(20, 0, 68, 20));
    EXPECT_EQ(CaptionSpace(QRect(0, 0, 100, 20), 20, false, true, false), QRect(25, 0, 69, 20));
    // A button 30 wide leaves no caption space after the 20-pixel picture and the flags' margins.
    EXPECT_TRUE(CaptionSpace(QRect(0, 0, 30, 20), 20, true, false, true).isEmpty());
}

class ButtonTest : public CQtTest
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        g_strPath = PathText(m_home.Root());
        m_parent.resize(120, 60);
        m_parent.setAutoFillBackground(true);
        QPalette palette = m_parent.palette();
        palette.setColor(QPalette::Window, QColor(0, 255, 0));
        m_parent.setPalette(palette);
    }
    // Emptied so the path does not carry over into the next test.
    void TearDown() override { g_strPath.Empty(); }

    // A picture button at (10, 10) of 40 x 30 on the green parent.
    CMyOwnButton& PictureButton()
    {
        m_button.Create("", QRect(10, 10, 40, 30), &m_parent, 1026);
        // Type 12 is a picture style, so hover tracking and picture selection apply.
        m_button.SetType(12);
        m_button.SetBitmapBackground(true);
        return m_button;
    }

    CTestHome m_home;
    QWidget m_parent;
    CMyOwnButton m_button;
};

// One press: the style, whether notifying is on, the x of the press in a 100-wide button, and how
// many messages the notify window should get.
struct PressCase
{
    const char* pName;
    int nStyle;
    bool bNotify;
    int nX;
    size_t uExpected;
};

// Lets gtest print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& stream, const PressCase& press)
{
    return stream << press.pName;
}

class ButtonPress : public ButtonTest, public ::testing::WithParamInterface<PressCase>
{
protected:
    // The case's button at the top left, reporting presses to the window and
    // counting its clicks.
    void MakeButton(const PressCase& press, CNotifyWindow& window, int& nClicks)
    {
        m_button.Create("Search", QRect(0, 0, 100, 20), &m_parent, 1003);
        m_button.SetType(press.nStyle);
        m_button.SetNotify(press.bNotify);
        m_button.SetNotifyWindow(&window);
        // Clicks are counted from the clicked signal, separately from the notify messages, so the
        // two paths can be checked apart.
        QObject::connect(&m_button, &QAbstractButton::clicked, [&nClicks] { ++nClicks; });
    }
};

TEST_P(ButtonPress, ReportsToTheNotifyWindow)
{
    const PressCase& press = GetParam();
    CNotifyWindow window;
    int nClicks = 0;
    MakeButton(GetParam(), window, nClicks);
    // The report is sent on the press itself, before any release.
    Press(m_button, QPoint(press.nX, 10));
    ASSERT_EQ(window.m_senders.size(), press.uExpected);
    if (press.uExpected == 1) {
        // The message's wParam carries the button's own address.
        EXPECT_EQ(window.m_senders[0], reinterpret_cast<uintptr_t>(&m_button));
    }
    Release(m_button, QPoint(press.nX, 10));
    EXPECT_EQ(nClicks, 1); // the click command still follows
    EXPECT_FALSE(m_button.IsArrowPressed());
}

// Pressed by a screen reader's action, the arrow part of a split button
// through its menu action, a button reaches the notify window as a click of
// the mouse does; the arrow part, which only opens the menu, clicks nothing.
TEST_P(ButtonPress, ReportsToTheNotifyWindowWhenAScreenReaderPresses)
{
    const PressCase& press = GetParam();
    CNotifyWindow window;
    int nClicks = 0;
    MakeButton(GetParam(), window, nClicks);
    CMyOwnButtonAccessible accessible(&m_button);
    // Only the split style pressed at x 90 is the arrow case, which uses the menu action instead
    // of the press action.
    const bool bArrow = press.nStyle == 6 && press.nX == 90;
    accessible.doAction(bArrow ? QAccessibleActionInterface::showMenuAction()
                               : QAccessibleActionInterface::pressAction());
    // The action only queues its work, so nothing arrives until pending events are processed.
    EXPECT_TRUE(window.m_senders.empty()) << "pressed before the event loop ran";
    QCoreApplication::processEvents();
    EXPECT_EQ(window.m_senders.size(), press.uExpected);
    EXPECT_EQ(nClicks, bArrow ? 0 : 1);
    EXPECT_FALSE(m_button.IsArrowPressed());
}

// Only a notifying picture button, or a split button pressed in its arrow part at x 90, reports.
// The split caption part at x 50 and a gradient style at x 90 do not, and turning notify off
// silences the picture button.
INSTANTIATE_TEST_SUITE_P(Table, ButtonPress,
                         ::testing::Values(PressCase{"PictureButton", 12, true, 50, 1},
                                           PressCase{"PictureButtonNotifyOff", 12, false, 50, 0},
                                           PressCase{"SplitArrowPart", 6, true, 90, 1},
                                           PressCase{"SplitCaptionPart", 6, true, 50, 0},
                                           PressCase{"GradientButton", 2, true, 90, 0}),
                         [](const ::testing::TestParamInfo<PressCase>& info) {
                             // Test names are taken from the case names.
                             return std::string(info.param.pName);
                         });

// What a screen reader reads: the name given for it, else the caption, else
// the tip; a checkable button is a check box with its state.
TEST_F(ButtonTest, AScreenReaderReadsTheNameRoleAndState)
{
    struct Case
    {
        const char* pName;
        const char* pCaption;
        const char* pTip;
        const char* pRead;
    };
    // The rows show the order of priority: the accessible name over the caption, and the caption
    // over the tip.
    const Case kCases[] = {
        {"Play", "", "Play it", "Play"},
        {"", "OK", "Answer", "OK"},
        {"", "", "Volume", "Volume"},
    };
    CMyOwnButton& button = PictureButton();
    CMyOwnButtonAccessible accessible(&button);
    for (const Case& test : kCases) {
        button.setAccessibleName(test.pName);
        button.SetWindowText(test.pCaption);
        button.setToolTip(test.pTip);
        EXPECT_EQ(accessible.text(QAccessible::Name).toStdString(), test.pRead);
    }
    EXPECT_EQ(accessible.role(), QAccessible::Button);
    // A plain button offers only the press action.
    EXPECT_EQ(accessible.actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    button.setCheckable(true);
    button.setChecked(true);
    // Making the button checkable changes its role, and its state follows setChecked.
    EXPECT_EQ(accessible.role(), QAccessible::CheckBox);
    EXPECT_TRUE(accessible.state().checked);
    button.setChecked(false);
    EXPECT_FALSE(accessible.state().checked);
}

TEST_F(ButtonTest, ArrowPressIsKeptUntilReleaseOrReset)
{
    m_button.Create("Search", QRect(0, 0, 100, 20), &m_parent, 1003);
    m_button.SetType(6);
    // x 95 lies in the arrow part of the 100-wide split button, so the arrow state is set and
    // stays set after the press until it is reset.
    Press(m_button, QPoint(95, 10));
    EXPECT_TRUE(m_button.IsArrowPressed());
    m_button.ResetArrowState();
    EXPECT_FALSE(m_button.IsArrowPressed());
}

TEST_F(ButtonTest, NotifyWindowThatIsGoneIsNotReached)
{
    // The window is deleted before the press, so the notify message must not reach freed memory;
    // the test passes if it returns.
    auto* pWindow = new CNotifyWindow;
    PictureButton().SetNotify(true);
    m_button.SetNotifyWindow(pWindow);
    delete pWindow;
    Press(m_button, QPoint(5, 5));
    Release(m_button, QPoint(5, 5));
    SUCCEED();
}

TEST_F(ButtonTest, KeysDoNotPressTheButton)
{
    m_button.Create("OK", QRect(0, 0, 60, 20), &m_parent, 1);
    m_button.SetType(2);
    int nClicks = 0;
    QObject::connect(&m_button, &QAbstractButton::clicked, [&nClicks] { ++nClicks; });
    // Space is sent down and up; the button takes no keyboard focus, and the key does not click
    // it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(&m_button, &press);
    QApplication::sendEvent(&m_button, &release);
    EXPECT_EQ(nClicks, 0);
    EXPECT_EQ(m_button.focusPolicy(), Qt::NoFocus);
}

TEST_F(ButtonTest, HoverIsTrackedForPictureStylesOnly)
{
    m_button.Create("", QRect(0, 0, 60, 20), &m_parent, 1);
    // Type 1 ignores hover and type 2 tracks it; a Leave event clears the hover.
    m_button.SetType(1);
    Hover(m_button, QPoint(5, 5));
    EXPECT_FALSE(m_button.IsHovered());
    m_button.SetType(2);
    Hover(m_button, QPoint(5, 5));
    EXPECT_TRUE(m_button.IsHovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&m_button, &leave);
    EXPECT_FALSE(m_button.IsHovered());
}

TEST_F(ButtonTest, PressTakenByAModalWindowDoesNotStick)
{
    PictureButton();
    // Press without a release, as when a modal window takes the mouse-up.
    Press(m_button, QPoint(5, 5));
    EXPECT_TRUE(m_button.isDown());
    Hover(m_button, QPoint(6, 6)); // the release went elsewhere; the mouse is back, no button held
    EXPECT_FALSE(m_button.isDown());
}

TEST_F(ButtonTest, TransparentPicturePixelsShowTheParent)
{
    WriteSolidGif(m_home.Root() / "res" / "skin" / "b.gif", 40, 30, qRgb(0, 0, 255), true);
    // The file is written in lower case and loaded in mixed case, so the picture lookup ignores
    // case.
    PictureButton().SetImages("res\\Skin\\B.Gif", "", "");
    // Rendering the parent composes the button over green: 12,20 lies in the picture's left half,
    // 45,20 in its right half, and 100,50 outside the button.
    const QImage image = RenderWidget(m_parent);
    EXPECT_EQ(image.pixel(12, 20), qRgb(0, 255, 0)); // left half of the picture: transparent
    EXPECT_EQ(image.pixel(45, 20), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(100, 50), qRgb(0, 255, 0));
}

TEST_F(ButtonTest, StateShowsItsPicture)
{
    const auto folder = m_home.Root() / "res" / "skin";
    WriteSolidGif(folder / "n.gif", 40, 30, qRgb(255, 0, 0));
    WriteSolidGif(folder / "h.gif", 40, 30, qRgb(0, 0, 255));
    WriteSolidGif(folder / "p.gif", 40, 30, qRgb(255, 255, 0));
    PictureButton().SetImages("res\\skin\\n.gif", "res\\skin\\h.gif", "res\\skin\\p.gif");
    // Point 30,25 lies inside the 40x30 button at (10, 10), so it shows whichever picture the
    // current state selects.
    EXPECT_EQ(RenderWidget(m_parent).pixel(30, 25), qRgb(255, 0, 0));
    Hover(m_button, QPoint(5, 5));
    EXPECT_EQ(RenderWidget(m_parent).pixel(30, 25), qRgb(0, 0, 255));
    Press(m_button, QPoint(5, 5));
    EXPECT_EQ(RenderWidget(m_parent).pixel(30, 25), qRgb(255, 255, 0));
}

TEST_F(ButtonTest, GradientRunsTopToBottomAndInversionTurnsItOver)
{
    m_button.Create("", QRect(0, 0, 60, 40), &m_parent, 1);
    m_button.SetType(2);
    m_button.SetGradient(true);
    CButtonColours colours;
    colours.crNormalTop = Rgb(255, 0, 0);
    colours.crNormalBottom = Rgb(0, 0, 255);
    m_button.SetColors(colours);
    // With a red top and a blue bottom, the top rows come out mostly red and the bottom rows
    // mostly blue.
    QImage image = RenderWidget(m_button);
    EXPECT_GT(qRed(image.pixel(30, 2)), 200);
    EXPECT_GT(qBlue(image.pixel(30, 37)), 200);
    // Inversion 2 swaps the two ends, and 0 restores the normal direction.
    m_button.SetGradientInversion(2);
    image = RenderWidget(m_button);
    EXPECT_GT(qBlue(image.pixel(30, 2)), 200);
    EXPECT_GT(qRed(image.pixel(30, 37)), 200);
    m_button.SetGradientInversion(0);
    EXPECT_GT(qRed(RenderWidget(m_button).pixel(30, 2)), 200);
}

TEST_F(ButtonTest, HoverGradientReplacesTheNormalOne)
{
    m_button.Create("", QRect(0, 0, 60, 40), &m_parent, 1);
    m_button.SetType(2);
    m_button.SetGradient(true);
    CButtonColours colours;
    // Solid colours make the check exact: the hovered button must be pure blue.
    colours.crNormalTop = colours.crNormalBottom = Rgb(255, 0, 0);
    colours.crHoverTop = colours.crHoverBottom = Rgb(0, 0, 255);
    m_button.SetColors(colours);
    Hover(m_button, QPoint(5, 5));
    EXPECT_EQ(RenderWidget(m_button).pixel(30, 20), qRgb(0, 0, 255));
}

TEST_F(ButtonTest, CaptionIsDrawnInTheTextColour)
{
    m_button.Create("WWWW", QRect(0, 0, 80, 24), &m_parent, 1);
    m_button.SetType(2);
    m_button.SetGradient(true);
    CButtonColours colours;
    colours.crNormalTop = colours.crNormalBottom = Rgb(0, 0, 0);
    colours.crText = Rgb(255, 255, 0);
    m_button.SetColors(colours);
    const QImage image = RenderWidget(m_button);
    // Counts bright red-and-green pixels, the yellow caption over the black background; more than
    // ten shows the text was drawn in crText.
    int nYellowish = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            nYellowish += qRed(image.pixel(x, y)) > 128 && qGreen(image.pixel(x, y)) > 128 ? 1 : 0;
    EXPECT_GT(nYellowish, 10);
}

TEST(SkinFont, NamedFontsMapToMetricCompatibleOnes)
{
    EnsureApplication();
    for (const char* pFace : {"Arial", "MS Sans Serif"}) {
        // The negative size is taken as pixels: -12 is expected to give a 12-pixel font in a
        // metric-compatible sans face.
        const QFontInfo info(MakeSkinFont(pFace, -12, 400));
        EXPECT_TRUE(info.family() == "Liberation Sans" || info.family() == "Arimo")
            << pFace << " -> " << info.family().toStdString();
        EXPECT_EQ(info.pixelSize(), 12);
    }
    EXPECT_TRUE(QFontInfo(MakeSkinFont("Tahoma", -13, 400)).family().startsWith("DejaVu Sans"));
}

TEST(MyStaticButton, IsWhiteArialPlainText)
{
    EnsureApplication();
    CMyStaticButton title;
    // The markup is kept as written and shown as plain text in white, not rendered as bold.
    title.SetWindowText("<b>Kestova</b>");
    EXPECT_EQ(title.GetTextColour(), Rgb(255, 255, 255));
    EXPECT_EQ(title.textFormat(), Qt::PlainText);
    EXPECT_EQ(title.GetWindowText(), "<b>Kestova</b>");
}

} // namespace
