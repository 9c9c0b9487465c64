// The search bar on a stand-in main frame: what each action posts to the
// frame, the click rules, the engine menu, the layout, the caption behaviour
// and the update notice.
#include "platform/MessageMap.h"
#include "platform/Messages.h"
#include "platform/QtText.h"
#include "search/MyDlgBar.h"
#include "search/SearchBarLayout.h"
#include "search/SearchMessages.h"
#include "settings/Settings.h"
#include "skin/MenuXP.h"
#include "skin/MenuXPWindow.h"
#include "skin/SkinFont.h"
#include "skin/SkinInfo.h"
#include "support/ListFiles.h"
#include "support/LocalHttpServer.h"
#include "support/SkinTestSupport.h"
#include "support/TestHome.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>

namespace {

// One post of the bar: the code and the text it carried (none for lParam 0).
struct Post
{
    uintptr_t uCode;
    // Copied out of the CMyString in lParam before the frame deletes it. nullopt stands for lParam
    // 0.
    std::optional<std::string> text;
    // Comparing both fields lets EXPECT_EQ compare whole vectors of posts.
    bool operator==(const Post& other) const { return uCode == other.uCode && text == other.text; }
};

// Lets gtest print posts in a failed comparison.
std::ostream& operator<<(std::ostream& stream, const Post& post)
{
    return stream << post.uCode << " " << (post.text ? *post.text : "(none)");
}

// The main frame's side: records what the bar posts and frees the texts, as
// the frame does.
class CStandInFrame : public QWidget
{
public:
    CStandInFrame()
    {
        // The registered kMessageFromDlg message carries the code in wParam and a heap CMyString
        // in lParam, which the receiver owns. The text is copied and then deleted, so each string
        // is freed exactly once; a zero lParam deletes nothing.
        m_map.Add(RegisterWindowMessage(kMessageFromDlg), [this](uintptr_t wParam, intptr_t lParam) {
            auto* pText = reinterpret_cast<CMyString*>(lParam);
            m_posts.push_back({wParam, pText ? std::optional<std::string>(pText->GetText()) : std::nullopt});
            delete pText;
            return 0;
        });
    }
    // Messages in the map are handled first; any other event goes to QWidget.
    bool event(QEvent* pEvent) override { return m_map.Dispatch(pEvent) || QWidget::event(pEvent); }

    // The posts so far, after delivering whatever is queued; then forgets them.
    std::vector<Post> TakePosts()
    {
        // Queued events are delivered first, so posts the bar queued rather than sent are counted.
        // The swap empties m_posts, so each call returns only what arrived since the previous
        // call.
        QCoreApplication::sendPostedEvents();
        std::vector<Post> posts;
        posts.swap(m_posts);
        return posts;
    }

private:
    CMessageMap m_map;
    std::vector<Post> m_posts;
};

// Alpha's prefix up to its placeholder TERM. An expected query is this text plus the encoded
// search text.
const char kAlphaQuery[] = "https://alpha.example/?q=";

std::string SettingsFile(const std::string& strAlphaCaption)
{
    // Alpha has no empty-search address and Beta has one, with a separator between them. The menu
    // gives them commands 1 and 3, and choosing them selects indexes 0 and 2, so the separator
    // takes index 1.
    return "<SEARCH_SETTINGS><VERSION>1.0</VERSION><LIST_OF_SEARCH_ENGINES>"
           "<SEARCH_ENGINE><CAPTION>" +
           strAlphaCaption +
           "</CAPTION><PREFIX>https://alpha.example/?q=TERM</PREFIX>"
           "<SEARCH_TERM_TO_REPLACE>TERM</SEARCH_TERM_TO_REPLACE></SEARCH_ENGINE>"
           "<SEPARATOR/>"
           "<SEARCH_ENGINE><CAPTION>Beta</CAPTION><PREFIX>https://beta.example/s/TERM</PREFIX>"
           "<SEARCH_TERM_TO_REPLACE>TERM</SEARCH_TERM_TO_REPLACE>"
           "<EMPTY_SEARCH_URL>https://beta.example/</EMPTY_SEARCH_URL></SEARCH_ENGINE>"
           "</LIST_OF_SEARCH_ENGINES></SEARCH_SETTINGS>";
}

class SearchBarTest : public CQtTest
{
protected:
    SearchBarTest()
    {
        // The source root and the skin info are set up before any bar is made in the fixture.
        g_strPath = PathText(SourceRoot());
        GetSkinInfo();
    }

    // Makes the bar on the frame, with the engines file written first.
    CMyDlgBar& MakeBar(const std::string& strAlphaCaption = "Alpha")
    {
        // The engine file is written before Create so that the new bar reads this list, including
        // the caption the test asks for.
        WriteScrambledFile(m_home.Data() / "Kestova" / "res" / "SearchSettings.txt",
                           SettingsFile(strAlphaCaption));
        // The layout tests measure against the width 1010, and the bar is given the same width
        // after creation.
        m_frame.resize(1010, 640);
        m_pBar = std::make_unique<CMyDlgBar>();
        EXPECT_TRUE(m_pBar->Create(&m_frame, CMyDlgBar::kTemplateId, 0x50002834, 59393));
        m_pBar->resize(1010, m_pBar->height());
        // The bar reads time from m_uTick instead of a clock. Tests step it by hand to place
        // clicks and menu closings in time.
        m_pBar->SetTickSource([this] { return m_uTick; });
        m_frame.show();
        return *m_pBar;
    }

    // Sets the edit text directly, without sending key events.
    void Type(const char* pText) { m_pBar->GetEditBox().setText(QString::fromUtf8(pText)); }

    void KeyOnEdit(QEvent::Type type)
    {
        // Return is sent as a separate press and release because the bar treats a click that
        // arrives while Return is held differently.
        QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(&m_pBar->GetEditBox(), &event);
    }

    void Click(QWidget& widget, QPoint pos)
    {
        // A press and a release at the same point make one click.
        Press(widget, pos);
        Release(widget, pos);
    }

    // A click on the caption part of the search button.
    void ClickSearchButton() { Click(m_pBar->GetSearchButton(), QPoint(10, 10)); }

    // Opens the engine menu with a press on the search button's arrow part
    // and lets action choose in it.
    void UseEngineMenu(std::function<void(CMenuXPWindow&)> action)
    {
        // The zero-delay timer finds the visible menu window and hands it to action, or records a
        // failure. The checks that follow each UseEngineMenu call rely on the action having run
        // before the press below returns.
        QTimer::singleShot(0, [action] {
            for (QWidget* pWidget : QApplication::topLevelWidgets()) {
                auto* pWindow = dynamic_cast<CMenuXPWindow*>(pWidget);
                if (pWindow != nullptr && pWindow->isVisible()) {
                    action(*pWindow);
                    return;
                }
            }
            ADD_FAILURE() << "the engine menu did not open";
        });
        CMyOwnButton& button = m_pBar->GetSearchButton();
        // The press lands 5 pixels inside the right edge, on the arrow part. ClickSearchButton
        // presses at (10, 10), on the caption part.
        Press(button, QPoint(button.width() - 5, button.height() / 2));
    }

    static void ChooseCommand(CMenuXPWindow& window, int nCommand)
    {
        // The item's rectangle is found by its command. A move highlights the item and a release
        // chooses it, with no press of its own.
        const QPoint pos = window.GetItemRect(window.GetMenu().FindCommand(nCommand)).center();
        SendMouse(window, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
        SendMouse(window, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    }

    static void Dismiss(CMenuXPWindow& window)
    {
        // Escape closes the menu without choosing anything.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&window, &escape);
    }

    void ChooseEngine(int nCommand)
    {
        // A second is added before each menu use, so earlier clicks and menu closings lie well
        // outside the 200 ms rules.
        m_uTick += 1000;
        UseEngineMenu([nCommand](CMenuXPWindow& window) { ChooseCommand(window, nCommand); });
    }

    static int RightOf(const QWidget& widget) { return widget.x() + widget.width(); }

    CTestHome m_home;
    CStandInFrame m_frame;
    // Declared after m_frame, so it is destroyed before the frame it was created on.
    std::unique_ptr<CMyDlgBar> m_pBar;
    // The bar's clock; tests only move it forward.
    uint32_t m_uTick = 100000;
};

TEST_F(SearchBarTest, EachActionPostsItsCode)
{
    // The built-in engine is selected when the bar is made, so Enter posts the raw text under
    // kStationSearchCode. Each caption button posts its code with no text.
    CMyDlgBar& bar = MakeBar();
    Type("www.example.org");
    KeyOnEdit(QEvent::KeyPress);
    KeyOnEdit(QEvent::KeyRelease);
    // The built-in engine searches the catalogue with the raw text, address or not.
    EXPECT_EQ(m_frame.TakePosts(), (std::vector<Post>{{kStationSearchCode, "www.example.org"}}));

    Click(bar.GetCloseButton(), QPoint(5, 5));
    Click(bar.GetMinimizeButton(), QPoint(5, 5));
    Click(bar.GetMaxRestoreButton(), QPoint(5, 5));
    EXPECT_EQ(m_frame.TakePosts(), (std::vector<Post>{{kCloseCode, std::nullopt},
                                                      {kMinimizeCode, std::nullopt},
                                                      {kMaximizeRestoreCode, std::nullopt}}));

    // This point, 40 pixels left of the minimize button near the top edge, lies in the bar's free
    // area. A double-click there posts maximize/restore, while one on the close button posts
    // nothing.
    const QPoint freeArea(bar.GetMinimizeButton().x() - 40, 4);
    SendMouse(bar, QEvent::MouseButtonDblClick, freeArea, Qt::LeftButton, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseButtonDblClick, bar.GetCloseButton().geometry().center(), Qt::LeftButton,
              Qt::LeftButton);
    EXPECT_EQ(m_frame.TakePosts(), (std::vector<Post>{{kMaximizeRestoreCode, std::nullopt}}));
}

TEST_F(SearchBarTest, WebEngineSendsTheQueryAndTypedAddressesAsTheyAre)
{
    MakeBar();
    ChooseEngine(1);
    // Command 1 selects Alpha at index 0.
    ASSERT_EQ(m_pBar->GetSelectedEngine(), 0);
    struct Case
    {
        const char* pText;
        std::vector<Post> posts;
    };
    // Text with a space is no address, so even the https text is searched, with ":", "/" and "."
    // escaped. A space-free https address is opened as it is. Empty text posts nothing because
    // Alpha has no empty-search address.
    const Case cases[] = {
        {"hello world", {{kOpenAddressCode, std::string(kAlphaQuery) + "hello+world"}}},
        {"https://example.org/a b",
         {{kOpenAddressCode, std::string(kAlphaQuery) + "https%3A%2F%2Fexample%2Eorg%2Fa+b"}}},
        {"https://example.org/a", {{kOpenAddressCode, "https://example.org/a"}}},
        {"", {}}, // no empty-search address: nothing is sent
    };
    for (const Case& c : cases) {
        Type(c.pText);
        KeyOnEdit(QEvent::KeyPress);
        KeyOnEdit(QEvent::KeyRelease);
        EXPECT_EQ(m_frame.TakePosts(), c.posts) << c.pText;
    }
    Type("x y");
    // GetQueryForFirstEngine builds Alpha's query from the current text without posting anything.
    EXPECT_STREQ(m_pBar->GetQueryForFirstEngine().GetText(), (std::string(kAlphaQuery) + "x+y").c_str());
    EXPECT_TRUE(m_frame.TakePosts().empty());
}

TEST_F(SearchBarTest, EnterRunsOneSearchEvenWhenItClicksTheButtonToo)
{
    MakeBar();
    Type("news");
    KeyOnEdit(QEvent::KeyPress);
    m_uTick += 1000;
    // The time is a second after the Enter press, so only the held Return keeps this click from
    // searching twice.
    ClickSearchButton(); // arrives while Enter is held
    EXPECT_EQ(m_frame.TakePosts().size(), 1u);
    KeyOnEdit(QEvent::KeyRelease);
    m_uTick += 1000;
    ClickSearchButton();
    // After Return is released, the click searches, and with the built-in engine the post carries
    // the raw text.
    EXPECT_EQ(m_frame.TakePosts(), (std::vector<Post>{{kStationSearchCode, "news"}}));
}

TEST_F(SearchBarTest, ClicksWithin200MillisecondsRunOneSearch)
{
    MakeBar();
    Type("news");
    // Pairs of milliseconds after the start and expected searches. A click less than 200 ms after
    // the previous click, whether that click searched or not, is dropped. So 199 and 398 are
    // dropped (gaps 199 and 199), 598 searches (gap 200), 600 is dropped and 800 searches.
    const std::pair<uint32_t, size_t> clicks[] = {
        {0, 1}, {199, 0}, {398, 0}, {598, 1}, {600, 0}, {800, 1},
    };
    const uint32_t uStart = m_uTick;
    for (const auto& [uAt, uSearches] : clicks) {
        m_uTick = uStart + uAt;
        ClickSearchButton();
        EXPECT_EQ(m_frame.TakePosts().size(), uSearches) << "click at " << uAt;
    }
}

TEST_F(SearchBarTest, ChoosingAnEngineShowsItAndSearchesWhenTextIsTyped)
{
    CMyDlgBar& bar = MakeBar();
    // With an empty edit box, choosing Beta only selects it: index 2, caption "Beta", no post, and
    // the arrow part released.
    ChooseEngine(3); // Beta, with the edit box empty: only the button changes
    EXPECT_EQ(bar.GetSelectedEngine(), 2);
    EXPECT_STREQ(bar.GetSearchButton().GetWindowText().GetText(), "Beta");
    EXPECT_TRUE(m_frame.TakePosts().empty());
    EXPECT_FALSE(bar.GetSearchButton().IsArrowPressed());

    Type("a&b");
    // With text typed, choosing another engine searches at once with that engine.
    ChooseEngine(1);
    EXPECT_EQ(m_frame.TakePosts(),
              (std::vector<Post>{{kOpenAddressCode, std::string(kAlphaQuery) + "a%26b"}}));

    ChooseEngine(1); // the selected engine again: nothing happens
    m_uTick += 1000;
    // Closing the menu without a choice keeps Alpha selected and posts nothing.
    UseEngineMenu(Dismiss);
    EXPECT_TRUE(m_frame.TakePosts().empty());
    EXPECT_EQ(bar.GetSelectedEngine(), 0);

    // Choosing the built-in engine searches the catalogue with the raw text and puts the caption
    // back to "Search".
    ChooseEngine(CSearchEngine::kBuiltInId);
    EXPECT_EQ(m_frame.TakePosts(), (std::vector<Post>{{kStationSearchCode, "a&b"}}));
    EXPECT_STREQ(bar.GetSearchButton().GetWindowText().GetText(), "Search");
}

TEST_F(SearchBarTest, MenuHoldsTheBuiltInEngineAndTheListWithTheSelectedOneInBold)
{
    MakeBar();
    ChooseEngine(3);
    m_uTick += 1000;
    std::vector<int> commands;
    int nDefault = 0;
    // The action reads the menu while it is open and then closes it.
    UseEngineMenu([&](CMenuXPWindow& window) {
        const CMenuXP& menu = window.GetMenu();
        for (int i = 0; i < menu.GetMenuItemCount(); ++i)
            commands.push_back(menu.GetEntry(i).nId);
        nDefault = menu.GetDefaultItem();
        EXPECT_TRUE(menu.GetEntry(0).pItem->m_bSideBar);
        EXPECT_TRUE(menu.GetEntry(3).pItem->m_bSeparator);
        Dismiss(window);
    });
    // From the top: a side-bar entry with id 0, the built-in engine, Alpha, a separator with id 0,
    // and Beta.
    EXPECT_EQ(commands, (std::vector<int>{0, CSearchEngine::kBuiltInId, 1, 0, 3}));
    // The default item, drawn in bold, is the selected engine's command; Beta was chosen just
    // before.
    EXPECT_EQ(nDefault, 3);
}

TEST_F(SearchBarTest, MenuDoesNotReopenRightAfterItClosed)
{
    MakeBar();
    m_uTick += 1000;
    // The menu has just been closed, at the current tick.
    UseEngineMenu(Dismiss);
    // The click that closed the menu lands on the arrow again at once.
    bool bOpened = false;
    // Records whether any menu window became visible after the press below, and closes it if so.
    QTimer::singleShot(0, [&bOpened] {
        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            if (auto* pWindow = dynamic_cast<CMenuXPWindow*>(pWidget); pWindow && pWindow->isVisible()) {
                bOpened = true;
                Dismiss(*pWindow);
            }
        }
    });
    CMyOwnButton& button = m_pBar->GetSearchButton();
    // Only 150 ms after the menu closed, the press on the arrow must not reopen it.
    m_uTick += 150;
    Press(button, QPoint(button.width() - 5, 10));
    // Runs the timer in case the press returned without entering a menu.
    QCoreApplication::processEvents();
    EXPECT_FALSE(bOpened);
}

TEST_F(SearchBarTest, LayoutPlacesTheGroupsAndALongerCaptionWidensTheButton)
{
    const char kLongCaption[] = "An Engine With A Rather Long Caption";
    CMyDlgBar& bar = MakeBar(kLongCaption);
    const int nWidth = bar.width();
    // At width 1010: close is at x 976, max/restore at 956 and minimize at 936. Each is 17 pixels
    // square, with a 3-pixel gap between them and 17 pixels left at the right edge.
    EXPECT_EQ(bar.GetCloseButton().geometry(), QRect(nWidth - 17 - 17, 8, 17, 17));
    EXPECT_EQ(bar.GetMaxRestoreButton().geometry(), QRect(nWidth - 17 - 17 - 3 - 17, 8, 17, 17));
    EXPECT_EQ(bar.GetMinimizeButton().x(), nWidth - 17 - 3 * 17 - 2 * 3);
    EXPECT_EQ(bar.GetEditBox().geometry(), QRect(17, 6, 240, 19));
    // The edit box starts at x 17 and is 240 wide, and the search button follows 4 pixels later at
    // 261. With the caption "Search" the button is 89 wide.
    EXPECT_EQ(bar.GetSearchButton().geometry(), QRect(17 + 240 + 4, 6, 89, 20));
    EXPECT_EQ(bar.GetTitle().x(), RightOf(bar.GetSearchButton()) + 10);
    // The title fills the space from 10 pixels past the search button to 10 pixels before
    // minimize.
    EXPECT_EQ(RightOf(bar.GetTitle()), bar.GetMinimizeButton().x() - 10);

    ChooseEngine(1);
    // After the long caption is chosen, the button is as wide as the caption's advance in the
    // 12-pixel Arial skin font plus 52.
    const int nCaption = QFontMetrics(MakeSkinFont("Arial", -12, 400)).horizontalAdvance(kLongCaption);
    EXPECT_EQ(bar.GetSearchButton().geometry(), QRect(17 + 240 + 4, 6, nCaption + 52, 20));
    EXPECT_EQ(bar.GetTitle().x(), RightOf(bar.GetSearchButton()) + 10);

    bar.ShowUpdateNotice(CMyDlgBar::kNoticeVersion, "https://example.org/new");
    EXPECT_FALSE(bar.GetVersionNotice().isHidden());
    // A shown notice sits 5 pixels right of the search button at y 6, and the title then starts 10
    // pixels past the notice.
    EXPECT_EQ(bar.GetVersionNotice().pos(), QPoint(RightOf(bar.GetSearchButton()) + 5, 6));
    EXPECT_EQ(bar.GetTitle().x(), RightOf(bar.GetVersionNotice()) + 10);

    bar.resize(800, bar.height()); // the frame follows its own width
    // Resizing the bar reruns the layout: close moves to 800 - 34 = 766.
    EXPECT_EQ(bar.GetCloseButton().x(), 800 - 17 - 17);
    EXPECT_EQ(RightOf(bar.GetTitle()), bar.GetMinimizeButton().x() - 10);
}

TEST_F(SearchBarTest, ShownNoticesAndTheTitleMoveWhenTheSearchButtonWidens)
{
    CMyDlgBar& bar = MakeBar("An Engine With A Rather Long Caption");
    bar.ShowUpdateNotice(CMyDlgBar::kNoticeLists | CMyDlgBar::kNoticeVersion, "https://example.org/new");
    const int nNarrowRight = RightOf(bar.GetSearchButton());
    ChooseEngine(1);
    ASSERT_GT(RightOf(bar.GetSearchButton()), nNarrowRight);
    // The lists notice comes first and the version notice 5 pixels after it. Both move right with
    // the widened button, and the title follows 10 pixels past the last notice.
    EXPECT_EQ(bar.GetListsNotice().pos(), QPoint(RightOf(bar.GetSearchButton()) + 5, 6));
    EXPECT_EQ(bar.GetVersionNotice().x(), RightOf(bar.GetListsNotice()) + 5);
    EXPECT_EQ(bar.GetTitle().x(), RightOf(bar.GetVersionNotice()) + 10);
}

TEST_F(SearchBarTest, DraggingTheFreeAreaMovesTheMainWindow)
{
    CMyDlgBar& bar = MakeBar();
    m_frame.move(100, 100);
    const QPoint start(bar.GetMinimizeButton().x() - 40, 4);
    // A press on the free area starts a drag with the frame at (100, 100).
    Press(bar, start);
    EXPECT_TRUE(bar.IsDragging());
    SendMouse(bar, QEvent::MouseMove, start + QPoint(30, 12), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m_frame.pos(), QPoint(130, 112));
    SendMouse(bar, QEvent::MouseMove, start + QPoint(30, 12), Qt::NoButton, Qt::LeftButton);
    // Each move shifts the frame by the offset from the press point, not from the last move. Two
    // moves to the same point (30, 12) away therefore give (130, 112) and then (160, 124).
    EXPECT_EQ(m_frame.pos(), QPoint(160, 124)) << "the drag start stays where the press was";
    Release(bar, start);
    EXPECT_FALSE(bar.IsDragging());
    SendMouse(bar, QEvent::MouseMove, start + QPoint(50, 0), Qt::NoButton, Qt::LeftButton);
    // After the release, moves no longer shift the frame.
    EXPECT_EQ(m_frame.pos(), QPoint(160, 124));

    // A press on the title text reaches the bar and drags too.
    CMyStaticButton& title = bar.GetTitle();
    Press(title, QPoint(5, 5));
    EXPECT_TRUE(bar.IsDragging());
    SendMouse(bar, QEvent::MouseMove, title.pos() + QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(bar.IsDragging()) << "a move without the button ends the drag";
}

TEST_F(SearchBarTest, CaptionButtonsAreNoPlaceToStartADrag)
{
    CMyDlgBar& bar = MakeBar();
    m_frame.move(100, 100);
    for (CMyOwnButton* pButton :
         {&bar.GetCloseButton(), &bar.GetMinimizeButton(), &bar.GetMaxRestoreButton()}) {
        // Neither a press on a caption button nor one on the bar at the button's position starts a
        // drag, so the move that follows leaves the frame in place.
        Press(*pButton, QPoint(5, 5));
        EXPECT_FALSE(bar.IsDragging());
        Press(bar, pButton->geometry().center()); // even when the press reaches the bar
        EXPECT_FALSE(bar.IsDragging());
        SendMouse(bar, QEvent::MouseMove, pButton->geometry().center() + QPoint(20, 5), Qt::NoButton,
                  Qt::LeftButton);
        // Each press is ended by a release away from the button, so no click is posted.
        Release(*pButton, QPoint(50, 50)); // released away: no click
    }
    EXPECT_EQ(m_frame.pos(), QPoint(100, 100));
}

TEST_F(SearchBarTest, NoticeBlinksTwentyTicksAndOpensOnlyAWebAddress)
{
    CMyDlgBar& bar = MakeBar();
    CMyOwnButton& notice = bar.GetVersionNotice();
    bar.ShowUpdateNotice(CMyDlgBar::kNoticeVersion, "https://example.org/new");
    // Showing a notice starts kBlinkTimer and gives the notice a gradient.
    EXPECT_TRUE(bar.IsTimerRunning(CMyDlgBar::kBlinkTimer));
    EXPECT_TRUE(notice.HasGradient());
    for (int nTick = 1; nTick < CMyDlgBar::kBlinkTicks; ++nTick) {
        bar.OnTimer(CMyDlgBar::kBlinkTimer);
        // Each tick toggles the inversion: odd ticks give 2 and even ticks 0.
        EXPECT_EQ(notice.GetGradientInversion(), nTick % 2 == 1 ? 2 : 0) << "tick " << nTick;
    }
    EXPECT_TRUE(bar.IsTimerRunning(CMyDlgBar::kBlinkTimer));
    // The kBlinkTicks-th tick stops the timer and leaves the inversion at 0.
    bar.OnTimer(CMyDlgBar::kBlinkTimer);
    EXPECT_FALSE(bar.IsTimerRunning(CMyDlgBar::kBlinkTimer));
    EXPECT_EQ(notice.GetGradientInversion(), 0);
    EXPECT_FALSE(notice.isHidden()) << "the notice stays";

    m_uTick += 1000;
    Click(notice, QPoint(5, 5));
    // Clicking the notice opens its https address under kOpenAddressCode.
    EXPECT_EQ(m_frame.TakePosts(), (std::vector<Post>{{kOpenAddressCode, "https://example.org/new"}}));
    // A file address, a javascript address, text starting with dashes and empty text are not web
    // addresses, so clicking the notice posts nothing for them.
    for (const char* pText : {"file:///etc/passwd", "javascript:alert(1)", "--help", ""}) {
        bar.ShowUpdateNotice(CMyDlgBar::kNoticeVersion, pText);
        Click(notice, QPoint(5, 5));
        EXPECT_TRUE(m_frame.TakePosts().empty()) << pText;
    }
}

TEST_F(SearchBarTest, ListsNoticeOpensTheUpdateDialogUnlessEnterIsHeld)
{
    CMyDlgBar& bar = MakeBar();
    int nOpened = 0;
    // The lists notice runs this callback instead of posting to the frame.
    bar.SetUpdateDialogRunner([&nOpened] { ++nOpened; });
    bar.ShowUpdateNotice(CMyDlgBar::kNoticeLists | CMyDlgBar::kNoticeVersion, "https://example.org/new");
    CMyOwnButton& lists = bar.GetListsNotice();
    ASSERT_FALSE(lists.isHidden());
    EXPECT_EQ(lists.pos(), QPoint(RightOf(bar.GetSearchButton()) + 5, 6));
    EXPECT_EQ(bar.GetVersionNotice().x(), RightOf(lists) + 5);

    // While Return is held down, a click on the lists notice does not open the dialog; after the
    // release it does.
    KeyOnEdit(QEvent::KeyPress);
    Click(lists, QPoint(5, 5));
    EXPECT_EQ(nOpened, 0) << "the Return that searched is no click on the notice";
    KeyOnEdit(QEvent::KeyRelease);
    Click(lists, QPoint(5, 5));
    EXPECT_EQ(nOpened, 1);
    EXPECT_TRUE(m_frame.TakePosts().empty());
}

TEST_F(SearchBarTest, ManifestWithANewerProgramShowsTheNotice)
{
    LocalHttpServer server;
    // The manifest offers version 9.0. The server-settings file points the check at this local
    // server.
    server.Serve("/UpdateSettings.txt", "<UPDATE><EXE_UPDATE><VERSION>9.0</VERSION>"
                                        "<NAME>https://example.org/get</NAME></EXE_UPDATE></UPDATE>");
    ASSERT_GT(server.Start(), 0);
    WriteScrambledFile(m_home.Data() / "Kestova" / "res" / "ServerSettings.txt",
                       "<SERVERS><VERSION>1.0</VERSION><URL>" + server.Url("/") + "</URL></SERVERS>");
    Settings().SetVersion("2.0.2.1");
    CMyDlgBar& bar = MakeBar();
    // Right after creation only the startup timer runs, and the notice is still hidden.
    EXPECT_TRUE(bar.IsTimerRunning(CMyDlgBar::kStartupTimer));
    EXPECT_TRUE(bar.GetVersionNotice().isHidden());

    // The check starts two seconds after creation and answers on its own time.
    QElapsedTimer waited;
    waited.start();
    // Polls for up to 30 seconds, running events in 50 ms slices with short sleeps so that the
    // network answer can arrive.
    while (bar.GetVersionNotice().isHidden() && waited.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(bar.GetVersionNotice().isHidden()) << "no notice";
    // Only the version notice is shown, and its text is the manifest's NAME.
    EXPECT_EQ(bar.GetNoticeFlags(), CMyDlgBar::kNoticeVersion);
    EXPECT_STREQ(bar.GetNoticeText().GetText(), "https://example.org/get");
    EXPECT_TRUE(bar.IsTimerRunning(CMyDlgBar::kBlinkTimer));
    EXPECT_FALSE(bar.IsTimerRunning(CMyDlgBar::kStartupTimer));
    EXPECT_TRUE(bar.GetListsNotice().isHidden());
    // The manifest was fetched exactly once.
    EXPECT_EQ(server.RequestCount("/UpdateSettings.txt"), 1);
}

} // namespace
