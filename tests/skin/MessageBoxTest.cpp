// The skinned message box: its arithmetic, its size for one and several lines,
// its buttons by type, the codes it ends with, and how the keyboard answers it.
#include "platform/QtText.h"
#include "skin/ColourConvert.h"
#include "skin/DialogUnits.h"
#include "skin/MessageBoxLayout.h"
#include "skin/MyMessageBox.h"
#include "skin/SkinInfo.h"
#include "support/SkinTestSupport.h"
#include "support/TestHome.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Layout = CMessageBoxLayout;

TEST(DialogUnits, ConvertWithTheDialogFontsAverageCharacter)
{
    // The worked values are: 50 becomes 75 and 186 becomes 279 horizontally; 11 becomes 18, 72
    // becomes 117 and 90 becomes 146 vertically. MulDiv rounds -7.5 to -8 and returns 0 for a zero
    // divisor.
    EXPECT_EQ(CDialogUnits::ToPixels(QSize(50, 11)), QSize(75, 18));
    EXPECT_EQ(CDialogUnits::ToPixels(QSize(186, 90)), QSize(279, 146));
    EXPECT_EQ(CDialogUnits::ToPixels(QRect(39, 72, 50, 11)), QRect(59, 117, 75, 18));
    EXPECT_EQ(MulDiv(-5, 6, 4), -8);
    EXPECT_EQ(MulDiv(5, 6, 0), 0);
}

TEST(MessageBoxLayout, TypesChooseTheirButtons)
{
    // Type 0 gives only OK (1), type 1 gives 1 and 2, and type 4 gives 6 and 7. An unlisted type
    // such as 3 gets 1 and 2.
    EXPECT_EQ(Layout::ButtonsForType(0), (std::vector<int>{1}));
    EXPECT_EQ(Layout::ButtonsForType(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(Layout::ButtonsForType(4), (std::vector<int>{6, 7}));
    EXPECT_EQ(Layout::ButtonsForType(3), (std::vector<int>{1, 2}));
}

TEST(MessageBoxLayout, ButtonsAreCentredOrTheBoxWidens)
{
    // Text 200x13 with 18-high buttons gives a 240x101 window, 40 wider than the text.
    EXPECT_EQ(Layout::WindowSizeForText(QSize(200, 13), 18), QSize(240, 101));
    QSize wide(300, 100);
    // Two 75-wide buttons with a 10-pixel gap take 160. In a 300-wide box they are centred at (300
    // - 160) / 2 = 70 and 155. Their top is 100 - 10 - 18 = 72.
    const auto centred = Layout::PlaceButtons(wide, {QSize(75, 18), QSize(75, 18)});
    EXPECT_EQ(wide.width(), 300);
    EXPECT_EQ(centred[0], QRect(70, 72, 75, 18));
    EXPECT_EQ(centred[1], QRect(155, 72, 75, 18));
    QSize narrow(100, 100);
    // When the buttons don't fit, the box is widened to 160 plus a 10-pixel margin on each side,
    // 180, and the buttons start at 10. A box exactly 180 wide is left as it is.
    const auto widened = Layout::PlaceButtons(narrow, {QSize(75, 18), QSize(75, 18)});
    EXPECT_EQ(narrow.width(), 180);
    EXPECT_EQ(widened[0].left(), 10);
    EXPECT_EQ(widened[1].left(), 95);
    QSize exact(180, 100);
    EXPECT_EQ(Layout::PlaceButtons(exact, {QSize(75, 18), QSize(75, 18)})[0].left(), 10);
    EXPECT_EQ(exact.width(), 180);
}

class MessageBoxTest : public CQtTest
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        // The box reads the skin under the test home; BackgroundIsTheDialogGradient writes its own
        // SkinInfo.xml there.
        g_strPath = PathText(m_home.Root());
    }
    void TearDown() override { g_strPath.Empty(); }

    static QSize TextSize(const CMyMessageBox& box, const char* pText)
    {
        // A zero rectangle with AlignLeft lets the bounding box grow by one line for each line
        // break.
        return QFontMetrics(box.GetMessageControl().font())
            .boundingRect(QRect(0, 0, 0, 0), Qt::AlignLeft, QString::fromUtf8(pText))
            .size();
    }
    // Every button id exists on every box; only its visibility tells whether the type uses it.
    static bool Shown(CMyMessageBox& box, int nId) { return !box.GetButton(nId)->isHidden(); }
    // Runs the box and does pAction once its loop runs; the result code.
    static int RunWith(CMyMessageBox& box, std::function<void()> action)
    {
        // The single shot is parented to the box and fires once DoModal's loop runs; DoModal's
        // code is returned.
        QTimer::singleShot(0, &box, std::move(action));
        return box.DoModal();
    }

    CTestHome m_home;
};

TEST_F(MessageBoxTest, OneLineBoxIsSizedToItsText)
{
    const char* pText = "The Station Was Pre-Set Successfully";
    CMyMessageBox box(pText, 0);
    const QSize text = TextSize(box, pText);
    EXPECT_EQ(box.windowTitle(), "Kestova");
    EXPECT_EQ(box.size(), Layout::ClientSizeForText(text, 18));
    // The text is placed at (20,10), and the box is 40 wider than the text less the frame width.
    // The OK button is 75x18, centred, with its bottom 10 pixels from the box's bottom.
    EXPECT_EQ(box.width(), text.width() + 40 - Layout::kFrameWidth);
    EXPECT_EQ(box.GetMessageControl().geometry(), QRect(QPoint(20, 10), text));
    EXPECT_TRUE(Shown(box, 1));
    EXPECT_FALSE(Shown(box, 2) || Shown(box, 6) || Shown(box, 7));
    const QRect ok = box.GetButton(1)->geometry();
    EXPECT_EQ(ok.size(), QSize(75, 18));
    EXPECT_EQ(ok.bottom() + 1, box.height() - 10);
    EXPECT_EQ(ok.left(), (box.width() - 75) / 2);
}

TEST_F(MessageBoxTest, ShortQuestionWidensForYesAndNo)
{
    CMyMessageBox box("Sure?", 4);
    // "Sure?" is narrower than the buttons, so they set the width: 75 + 10 + 75 + 20 = 180. Yes
    // sits at 10 and No at 95.
    EXPECT_EQ(box.width(), 75 + 10 + 75 + 20);
    EXPECT_TRUE(Shown(box, 6) && Shown(box, 7));
    EXPECT_FALSE(Shown(box, 1) || Shown(box, 2));
    EXPECT_EQ(box.GetButton(6)->geometry().left(), 10);
    EXPECT_EQ(box.GetButton(7)->geometry().left(), 95);
}

TEST_F(MessageBoxTest, OkCancelSitsSideBySide)
{
    CMyMessageBox box("A rather longer notice that leaves room for both buttons", 1);
    const QRect ok = box.GetButton(1)->geometry();
    const QRect cancel = box.GetButton(2)->geometry();
    // Cancel starts 10 pixels after OK's right edge, and the 160-wide pair is centred.
    EXPECT_EQ(cancel.left(), ok.right() + 1 + 10);
    EXPECT_EQ(ok.top(), cancel.top());
    EXPECT_EQ(ok.left(), (box.width() - 160) / 2);
}

TEST_F(MessageBoxTest, EachLineBreakAddsALine)
{
    CMyMessageBox one("This Button Is Not Pre-Set Yet.", 0);
    CMyMessageBox four("This Button Is Not Pre-Set Yet.\nSelect A Station From The List\nAnd Then Click The "
                       "Upper Button.\nThanks",
                       0);
    const int nLine = TextSize(one, "X\nX").height() - TextSize(one, "X").height();
    // Four lines against one should add three line heights, within a pixel for rounding.
    EXPECT_NEAR(four.height() - one.height(), 3 * nLine, 1);
    const QRect ok = four.GetButton(1)->geometry();
    EXPECT_EQ(ok.bottom() + 1, four.height() - 10);
    EXPECT_GE(ok.top(), four.GetMessageControl().geometry().bottom());
}

TEST_F(MessageBoxTest, TextIsNeverMarkup)
{
    CMyMessageBox box("<b>bold</b> & <a href='x'>link</a>", 0);
    // Tags and ampersands must appear literally, not be interpreted as markup.
    EXPECT_EQ(box.GetMessageControl().textFormat(), Qt::PlainText);
    EXPECT_EQ(box.GetMessageControl().text(), "<b>bold</b> & <a href='x'>link</a>");
}

struct ResultCase
{
    const char* pName;
    unsigned uType;
    // The action runs inside the box's modal loop. The name also labels the test instance through
    // the lambda passed to INSTANTIATE_TEST_SUITE_P.
    std::function<void(CMyMessageBox&)> action;
    int nExpected;
};

std::ostream& operator<<(std::ostream& stream, const ResultCase& result)
{
    return stream << result.pName;
}

class MessageBoxResult : public MessageBoxTest, public ::testing::WithParamInterface<ResultCase>
{
};

TEST_P(MessageBoxResult, EndsWithTheButtonsCode)
{
    const ResultCase& result = GetParam();
    CMyMessageBox box("Question?", result.uType);
    EXPECT_EQ(RunWith(box, [&box, &result] { result.action(box); }), result.nExpected);
}

void Click(CMyMessageBox& box, int nId)
{
    CMyOwnButton* pButton = box.GetButton(nId);
    Press(*pButton, QPoint(5, 5));
    Release(*pButton, QPoint(5, 5));
}

void Key(CMyMessageBox& box, int nKey)
{
    QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier);
    QApplication::sendEvent(&box, &press);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MessageBoxResult,
    ::testing::Values(ResultCase{"Ok", 0, [](CMyMessageBox& box) { Click(box, 1); }, 1},
                      ResultCase{"Cancel", 1, [](CMyMessageBox& box) { Click(box, 2); }, 2},
                      ResultCase{"Yes", 4, [](CMyMessageBox& box) { Click(box, 6); }, 6},
                      ResultCase{"No", 4, [](CMyMessageBox& box) { Click(box, 7); }, 7},
                      ResultCase{"ClosedYesNo", 4, [](CMyMessageBox& box) { box.close(); }, 2},
                      ResultCase{"ClosedOk", 0, [](CMyMessageBox& box) { box.close(); }, 2},
                      ResultCase{"ReturnIsOk", 1, [](CMyMessageBox& box) { Key(box, Qt::Key_Return); }, 1}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.pName); });

// The keys a keyboard user answers with, each typed into whatever has the
// focus, as the window system would deliver them.
struct KeyCase
{
    const char* pName;
    unsigned uType;
    std::vector<Qt::Key> keys;
    int nExpected;
};

std::ostream& operator<<(std::ostream& stream, const KeyCase& keys)
{
    return stream << keys.pName;
}

class MessageBoxKeys : public MessageBoxTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(MessageBoxKeys, AnswerWithTheKeyboard)
{
    const KeyCase& keys = GetParam();
    CMyMessageBox box("Question?", keys.uType);
    const int nResult = RunWith(box, [&box, &keys] {
        // Waiting for activation makes the keys reach the focused button. Typing stops once a key
        // has closed the box.
        if (!QTest::qWaitForWindowActive(&box))
            ADD_FAILURE() << "the box never became active";
        for (const Qt::Key key : keys.keys) {
            if (!box.isVisible())
                return;
            QTest::keyClick(box.focusWidget() != nullptr ? box.focusWidget() : &box, key);
        }
        // Keys that did not answer leave the box open: it is ended with 0.
        if (box.isVisible())
            box.done(0);
    });
    EXPECT_EQ(nResult, keys.nExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MessageBoxKeys,
    ::testing::Values(
        KeyCase{"ReturnIsYes", 4, {Qt::Key_Return}, 6}, KeyCase{"EnterIsYes", 4, {Qt::Key_Enter}, 6},
        KeyCase{"ReturnIsOk", 0, {Qt::Key_Return}, 1},
        KeyCase{"ReturnIsOkBesideCancel", 1, {Qt::Key_Return}, 1},
        KeyCase{"EscapeIsNo", 4, {Qt::Key_Escape}, 7}, KeyCase{"EscapeIsCancel", 1, {Qt::Key_Escape}, 2},
        KeyCase{"EscapeClosesOkAsOk", 0, {Qt::Key_Escape}, 1}, KeyCase{"SpaceIsYes", 4, {Qt::Key_Space}, 6},
        KeyCase{"TabThenSpaceIsNo", 4, {Qt::Key_Tab, Qt::Key_Space}, 7},
        KeyCase{"TabTwiceThenSpaceIsYes", 4, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, 6},
        KeyCase{"BacktabThenSpaceIsCancel", 1, {Qt::Key_Backtab, Qt::Key_Space}, 2},
        KeyCase{"ReturnFollowsTheFocus", 4, {Qt::Key_Tab, Qt::Key_Return}, 7},
        KeyCase{"OtherKeysDoNotAnswer", 4, {Qt::Key_A, Qt::Key_Down}, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.pName); });

// The focused button shows a ring just inside its frame; the caption and the
// rest of the face stay as they were.
TEST_F(MessageBoxTest, TheFocusedButtonIsDrawnAsFocused)
{
    CMyMessageBox box("Replace it?", 4);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    CMyOwnButton& yes = *box.GetButton(6);
    ASSERT_TRUE(yes.hasFocus());
    const QImage focused = RenderWidget(yes);
    QTest::keyClick(box.focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(box.GetButton(7)->hasFocus());
    const QImage unfocused = RenderWidget(yes);
    ASSERT_EQ(focused.size(), unfocused.size());
    // Yes is rendered focused and then again after Tab moves the focus away. A changed pixel
    // within 5 pixels of the edge counts as ring; anywhere else it counts as inner.
    int nRingChanges = 0, nInnerChanges = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (focused.pixel(x, y) == unfocused.pixel(x, y))
                continue;
            const bool bInner = x > 4 && y > 4 && x < focused.width() - 5 && y < focused.height() - 5;
            ++(bInner ? nInnerChanges : nRingChanges);
        }
    }
    // More than twice the button's height in changed pixels means the ring runs down both sides.
    EXPECT_GT(nRingChanges, 2 * focused.height()) << "no ring around the focused button";
    EXPECT_EQ(nInnerChanges, 0);
    // The ring is drawn in the caption's colour of the skin's buttons.
    const QRgb caption = ToQColor(GetSkinInfo().m_toolbarButtons.crText).rgb();
    int nRingDots = 0;
    // Column 3 is scanned for the caption colour, with alpha masked off on both sides.
    for (int y = 4; y < focused.height() - 4; ++y)
        nRingDots += (focused.pixel(3, y) & 0xffffff) == (caption & 0xffffff) ? 1 : 0;
    EXPECT_GT(nRingDots, 0);
    box.done(0);
}

TEST_F(MessageBoxTest, BackgroundIsTheDialogGradient)
{
    // The XML defines colour T as red and B as blue and uses them as the dialog gradient's top and
    // bottom. The top pixel must be nearly pure red, the bottom nearly pure blue.
    CTestHome::WriteFile(m_home.Root() / "res" / "Skin" / "SkinInfo.xml",
                         "<SKIN_INFO><COLORS><T>255,0,0</T><B>0,0,255</B></COLORS><DIALOGS><GRADIENT_TOP>T"
                         "</GRADIENT_TOP><GRADIENT_BOTTOM>B</GRADIENT_BOTTOM></DIALOGS></SKIN_INFO>");
    CMyMessageBox box("Notice", 0);
    const QImage image = RenderWidget(box);
    EXPECT_GT(qRed(image.pixel(2, 1)), 240);
    EXPECT_GT(qBlue(image.pixel(2, box.height() - 2)), 240);
}

} // namespace
