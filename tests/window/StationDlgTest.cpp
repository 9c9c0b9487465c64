// The dialog for a station of the user's own, driven as a user would, with a
// stand-in probe for each answer an address can give: what is saved, what the
// user is told, what a playlist offers, and that closing the dialog while an
// address is being tried neither waits for the probe nor crashes when the
// probe ends later.
#include "window/StationDlg.h"

#include "playlist/PlaylistReader.h"
#include "skin/SkinInfo.h"
#include "support/CoreApp.h"
#include "support/SkinTestSupport.h"
#include "support/TestHome.h"
#include "window/FrameAccessibleFactory.h"

#include <QAccessible>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Kind = CAddressProbe::Kind;

// kStream has no entry in m_probe.answers, so the probe answers it as a stream; kList and kDead
// get their answers in the fixture's constructor.
constexpr char kStream[] = "http://radio.example.org/live.mp3";
constexpr char kList[] = "http://radio.example.org/list.m3u";
constexpr char kDead[] = "http://gone.example.org/live.mp3";
// The fixture puts this text in the dead answer's strReason, and ADeadAddressShowsWhy expects the
// status line to show exactly this text.
constexpr char kDeadReason[] = "The server answered 404 Not Found";

// Sets only the kind; the tests fill strReason or the playlist entries themselves where a case
// needs them.
CAddressProbe::Result Answer(Kind kind)
{
    CAddressProbe::Result result;
    result.kind = kind;
    return result;
}

// pLogo defaults to empty, so the fixture's "Beta" entry has a title and an address but no logo.
CPlaylistEntry Entry(const char* pTitle, const char* pAddress, const char* pLogo = "")
{
    CPlaylistEntry entry;
    entry.strTitle = pTitle;
    entry.strAddress = pAddress;
    entry.strLogo = pLogo;
    return entry;
}

// Answers by address (a stream for any other), counts its calls and notes
// whether it was told to stop; it takes nDelayMs, cut short by the stop flag
// unless bIgnoresStop.
struct CFakeProbe
{
    // Keyed by the address text exactly as the dialog hands it to the probe; a miss gives
    // Kind::Stream, so any address not listed here is saved as a working stream.
    std::map<std::string, CAddressProbe::Result> answers;
    int nDelayMs = 0;
    bool bIgnoresStop = false;
    // The counters are shared pointers so that the copy captured by Function() and the fixture's
    // m_probe see the same values, including after the dialog holding that copy has been
    // destroyed.
    std::shared_ptr<std::atomic<int>> pCalls = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<bool>> pStopped = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> pEnded = std::make_shared<std::atomic<bool>>(false);

    CStationDlg::ProbeFunction Function() const
    {
        // Captures a copy of the probe, so later changes to m_probe's answers or delay reach only
        // dialogs opened afterwards; each test case therefore sets its answer before Open(). The
        // unnamed bool is ignored.
        return [probe = *this](const CMyString& strAddress, bool, const std::atomic<bool>* pStop) {
            ++*probe.pCalls;
            // Waits up to nDelayMs in 5 ms steps; unless bIgnoresStop is set, it leaves as soon as
            // *pStop turns true, so a 20000 ms delay ends as soon as the dialog asks the probe to
            // stop.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(probe.nDelayMs);
            while (std::chrono::steady_clock::now() < giveUp && (probe.bIgnoresStop || !pStop->load()))
                std::this_thread::sleep_for(5ms);
            *probe.pStopped = pStop->load();
            const auto found = probe.answers.find(strAddress.GetText());
            CAddressProbe::Result result =
                found == probe.answers.end() ? Answer(Kind::Stream) : found->second;
            *probe.pEnded = true;
            return result;
        };
    }
};

// What a screen reader names the control by: its name, or on Linux, for an
// editable combo box (whose name is its text), the label it is labelled by.
QString SpokenName(QWidget* pWidget)
{
    // A widget with no accessible interface gives a fixed marker text, which then fails the name
    // comparison and makes the cause visible.
    QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pWidget);
    if (pAccessible == nullptr)
        return "(no interface)";
    // Any control that is not a combo box is named by its own Name.
    if (pAccessible->role() != QAccessible::ComboBox)
        return pAccessible->text(QAccessible::Name);
    const auto labels = pAccessible->relations(QAccessible::Label);
    // Takes the first label relation and strips colons, so a label reading "Folder:" compares
    // equal to "Folder".
    return labels.isEmpty() ? "(no label)" : labels.front().first->text(QAccessible::Name).remove(':');
}

class StationDlgTest : public CQtTest
{
protected:
    StationDlgTest()
    {
        // g_strPath points at the source tree for the length of each test; the destructor empties
        // it so that no later test inherits it.
        g_strPath = KESTOVA_SOURCE_DIR;
        // The static bool's initialiser runs once per process, so Install happens once although
        // the fixture is built for every test; the comma operator discards Install's result and
        // yields true.
        static const bool s_bFactory = (CFrameAccessibleFactory::Install(), true);
        (void)s_bFactory;
        // The dead answer carries kDeadReason; the playlist answer carries two entries, and only
        // the first has a logo.
        m_probe.answers[kDead] = Answer(Kind::Dead);
        m_probe.answers[kDead].strReason = kDeadReason;
        CAddressProbe::Result playlist = Answer(Kind::Playlist);
        playlist.playlist.entries = {
            Entry("Alpha", "http://radio.example.org/a.mp3", "https://radio.example.org/a.png"),
            Entry("Beta", "http://radio.example.org/b.mp3")};
        m_probe.answers[kList] = playlist;
    }
    ~StationDlgTest() override { g_strPath.Empty(); }

    // A dialog for a new station, shown and active, with the fake probe.
    std::unique_ptr<CStationDlg> Open(const CStationDlg::Fields& initial = {})
    {
        // The dialog gets no parent, the given fields and m_folders. The probe is set before
        // open(), so every try in the tests goes through m_probe's copy.
        auto pDialog = std::make_unique<CStationDlg>(nullptr, initial, m_folders);
        pDialog->SetProbe(m_probe.Function());
        pDialog->open();
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a helper that
        // returns a value; a dialog that never became active is recorded and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(pDialog.get()));
        return pDialog;
    }
    static void Type(QWidget& widget, const char* pText)
    {
        // Focus first, as a user would click into the field; keyClicks then sends each character
        // as a separate key event to that widget.
        widget.setFocus();
        QTest::keyClicks(&widget, pText);
    }
    // Presses Save and waits for the try to end.
    static void SaveAndWait(CStationDlg& dialog)
    {
        // Save either starts a try or refuses the fields at once; in both cases the wait ends when
        // IsProbing is false, and it fails after 5 s.
        dialog.Save();
        EXPECT_TRUE(ProcessEventsUntil([&dialog] { return !dialog.IsProbing(); }, 5000));
    }
    static std::string Status(const CStationDlg& dialog)
    {
        return dialog.GetStatusLine().text().toStdString();
    }
    static std::string Caption(CMyOwnButton& button) { return button.GetWindowText().GetText(); }

    CTestHome m_home;
    CFakeProbe m_probe;
    // Index 2 is "News/Local", which AddAllTakesTheWholePlaylistIntoTheFolder picks by index and
    // then expects in strFolder.
    std::vector<CMyString> m_folders{"", "News", "News/Local"};
};

TEST_F(StationDlgTest, AStreamIsTriedThenSavedWithItsFieldsByTheReturnKey)
{
    auto pDialog = Open();
    EXPECT_EQ(pDialog->windowTitle(), "Add a Station");
    EXPECT_TRUE(pDialog->GetAddressEdit().hasFocus()) << "a new station starts at its address";
    // The leading and trailing spaces are typed in, and the test expects them trimmed from the
    // saved name.
    Type(pDialog->GetNameEdit(), " Jazz Lounge ");
    Type(pDialog->GetAddressEdit(), kStream);
    Type(pDialog->GetIconEdit(), "https://radio.example.org/logo.png");
    // Worked example: " News / / Jazz/" is expected to be saved as "News/Jazz", with spaces
    // trimmed and the empty segment and trailing slash dropped.
    pDialog->GetFolderCombo().setCurrentText(" News / / Jazz/");
    QTest::keyClick(pDialog->GetFolderCombo().lineEdit(), Qt::Key_Return);

    // Right after Return the probe has not answered yet, so the dialog still shows the trying
    // text, and Save stays disabled until the answer comes.
    EXPECT_EQ(Status(*pDialog), CStationDlg::kTryingText);
    EXPECT_FALSE(pDialog->GetSaveButton().isEnabled()) << "no second try while one runs";
    // The probe answers kStream as a stream, and the dialog accepts only after that answer has
    // been handled in the event loop.
    ASSERT_TRUE(ProcessEventsUntil([&] { return pDialog->result() == QDialog::Accepted; }, 5000));
    const CStationDlg::Fields fields = pDialog->GetFields();
    EXPECT_STREQ(fields.strName.GetText(), "Jazz Lounge");
    EXPECT_STREQ(fields.strAddress.GetText(), kStream);
    EXPECT_STREQ(fields.strIconAddress.GetText(), "https://radio.example.org/logo.png");
    EXPECT_STREQ(fields.strFolder.GetText(), "News/Jazz");
    // The web page box was never checked, so nWeb is expected to be 0.
    EXPECT_EQ(fields.nWeb, 0);
    EXPECT_TRUE(pDialog->GetAllEntries().empty());
    // One Return gives exactly one try.
    EXPECT_EQ(m_probe.pCalls->load(), 1);
}

TEST_F(StationDlgTest, EveryUsableAnswerSavesANamelessStationUnderItsAddress)
{
    struct Case
    {
        const char* pAddress;
        bool bWebPage;
        Kind kind;
    };
    const Case cases[] = {{"http://radio.example.org/a.aac?sid=1", false, Kind::Stream},
                          {"https://tv.example.org/watch", true, Kind::WebPage},
                          {"rtsp://cam.example.org/live", false, Kind::Untried}};
    // Each case adds its own answer before Open(), because Open() copies m_probe as it stands at
    // that moment.
    for (const Case& item : cases) {
        SCOPED_TRACE(item.pAddress);
        m_probe.answers[item.pAddress] = Answer(item.kind);
        auto pDialog = Open();
        pDialog->GetAddressEdit().setText(item.pAddress);
        pDialog->GetWebPageBox().setChecked(item.bWebPage);
        SaveAndWait(*pDialog);
        EXPECT_EQ(pDialog->result(), QDialog::Accepted);
        // No name was entered, so the saved name is expected to be the title that
        // CPlaylistReader::TitleFromAddress makes from the address, for every kind in the table,
        // Untried included.
        EXPECT_EQ(pDialog->GetFields().strName, CPlaylistReader::TitleFromAddress(item.pAddress));
        EXPECT_EQ(pDialog->GetFields().nWeb, item.bWebPage ? 1 : 0);
    }
}

TEST_F(StationDlgTest, FieldsThatCannotBeSavedAreExplainedAndNothingIsTried)
{
    struct Case
    {
        const char* pAddress;
        bool bWebPage;
        const char* pIcon;
        const char* pMessage;
    };
    // Each case is expected to be refused before any try: an empty or blank address, addresses the
    // probe's rules cannot play or show, and a usable stream whose icon address is refused.
    const Case cases[] = {
        {"", false, "", CStationDlg::kNoAddressText},
        {"   ", false, "", CStationDlg::kNoAddressText},
        {"file:///etc/passwd", false, "", CAddressProbe::kCannotPlayText},
        {"radio.example.org/live.mp3", false, "", CAddressProbe::kCannotPlayText},
        {"javascript:alert(1)", true, "", CAddressProbe::kCannotShowText},
        {kStream, false, "file:///home/me/logo.png", CStationDlg::kBadIconText},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(std::string(item.pAddress) + " " + item.pIcon);
        auto pDialog = Open();
        pDialog->GetAddressEdit().setText(item.pAddress);
        pDialog->GetWebPageBox().setChecked(item.bWebPage);
        pDialog->GetIconEdit().setText(item.pIcon);
        QTest::keyClick(&pDialog->GetAddressEdit(), Qt::Key_Return);
        // One pass of the event loop, so that anything the Return key queued has run before the
        // status line is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(Status(*pDialog), item.pMessage);
        EXPECT_TRUE(pDialog->isVisible());
        EXPECT_FALSE(pDialog->IsProbing());
    }
    // Counted across all cases: no refused field may reach the probe.
    EXPECT_EQ(m_probe.pCalls->load(), 0);
}

TEST_F(StationDlgTest, ADeadAddressShowsWhyAndSaveAnywayKeepsIt)
{
    auto pDialog = Open();
    // kDead has an answer of Kind::Dead, which carries kDeadReason.
    Type(pDialog->GetAddressEdit(), kDead);
    SaveAndWait(*pDialog);
    EXPECT_EQ(Status(*pDialog), kDeadReason);
    EXPECT_EQ(Caption(pDialog->GetSaveButton()), CStationDlg::kSaveAnywayText);
    EXPECT_TRUE(pDialog->isVisible());

    // A changed address is a new address: it is tried again.
    QTest::keyClick(&pDialog->GetAddressEdit(), Qt::Key_Backspace);
    // Any edit to the address resets the button to plain Save and clears the reason.
    EXPECT_EQ(Caption(pDialog->GetSaveButton()), CStationDlg::kSaveText);
    EXPECT_EQ(Status(*pDialog), "");
    // Backspace removed the final '3' of kDead and this key types it back, so the address equals
    // kDead again; it is still tried again, which is why pCalls reaches 2.
    QTest::keyClick(&pDialog->GetAddressEdit(), Qt::Key_3);
    SaveAndWait(*pDialog);
    EXPECT_EQ(m_probe.pCalls->load(), 2);
    EXPECT_EQ(Caption(pDialog->GetSaveButton()), CStationDlg::kSaveAnywayText);

    // After a dead answer, a click on Save anyway accepts the dialog with the address as typed and
    // does not call the probe again.
    Press(pDialog->GetSaveButton(), QPoint(5, 5));
    Release(pDialog->GetSaveButton(), QPoint(5, 5));
    EXPECT_EQ(pDialog->result(), QDialog::Accepted);
    EXPECT_STREQ(pDialog->GetFields().strAddress.GetText(), kDead);
    EXPECT_EQ(m_probe.pCalls->load(), 2) << "Save anyway tries nothing";
}

TEST_F(StationDlgTest, APlaylistOffersItsStationsAndThePickedOneIsSaved)
{
    auto pDialog = Open();
    Type(pDialog->GetAddressEdit(), kList);
    SaveAndWait(*pDialog);
    // A playlist answer fills the stream list with its entries in their order, shows Add all, and
    // asks the user to pick.
    QListWidget& list = pDialog->GetStreamList();
    ASSERT_TRUE(list.isVisible());
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(), "Beta");
    EXPECT_TRUE(pDialog->GetAddAllButton().isVisible());
    EXPECT_EQ(Status(*pDialog), CStationDlg::kPickText);
    // The list is placed above the buttons, so the Save button's top must lie below the list's
    // bottom edge.
    EXPECT_GT(pDialog->GetSaveButton().y(), list.geometry().bottom()) << "the buttons make room for the list";

    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(pDialog->GetAddressEdit().text(), "http://radio.example.org/a.mp3")
        << "the first stands picked";
    EXPECT_EQ(pDialog->GetNameEdit().text(), "Alpha");
    EXPECT_EQ(pDialog->GetIconEdit().text(), "https://radio.example.org/a.png");

    // Moving the pick replaces the address, name and icon fields; the name follows the pick
    // because it came from an earlier pick and was not typed.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(pDialog->GetAddressEdit().text(), "http://radio.example.org/b.mp3");
    EXPECT_EQ(pDialog->GetNameEdit().text(), "Beta") << "a name from an earlier pick follows the pick";
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(pDialog->GetNameEdit().text(), "Alpha");

    // Return in the list saves the current pick, and that pick's address is tried as well; this is
    // the second probe call after the playlist's own.
    QTest::keyClick(&list, Qt::Key_Return);
    ASSERT_TRUE(ProcessEventsUntil([&] { return pDialog->result() == QDialog::Accepted; }, 5000));
    EXPECT_STREQ(pDialog->GetFields().strAddress.GetText(), "http://radio.example.org/a.mp3");
    EXPECT_STREQ(pDialog->GetFields().strName.GetText(), "Alpha");
    // A single pick leaves GetAllEntries empty; only Add all fills it.
    EXPECT_TRUE(pDialog->GetAllEntries().empty());
    EXPECT_EQ(m_probe.pCalls->load(), 2) << "the picked station is tried too";
}

TEST_F(StationDlgTest, AddAllTakesTheWholePlaylistIntoTheFolder)
{
    auto pDialog = Open();
    Type(pDialog->GetNameEdit(), "My list");
    Type(pDialog->GetAddressEdit(), kList);
    // Index 2 of m_folders is "News/Local".
    pDialog->GetFolderCombo().setCurrentIndex(2);
    SaveAndWait(*pDialog);
    // A typed name is expected to survive the first pick, unlike a name taken from a pick in the
    // test above.
    EXPECT_EQ(pDialog->GetNameEdit().text(), "My list") << "a typed name stays through the picks";
    Press(pDialog->GetAddAllButton(), QPoint(5, 5));
    Release(pDialog->GetAddAllButton(), QPoint(5, 5));
    // Add all accepts at once with every playlist entry. The test then checks the second entry's
    // address and that the chosen folder is kept.
    EXPECT_EQ(pDialog->result(), QDialog::Accepted);
    ASSERT_EQ(pDialog->GetAllEntries().size(), 2u);
    EXPECT_STREQ(pDialog->GetAllEntries()[1].strAddress.GetText(), "http://radio.example.org/b.mp3");
    EXPECT_STREQ(pDialog->GetFields().strFolder.GetText(), "News/Local");
}

TEST_F(StationDlgTest, TheKeyboardReachesEveryFieldInOrderAndEscapeCancels)
{
    CStationDlg::Fields initial;
    initial.strName = "Old name";
    initial.strAddress = kStream;
    initial.strFolder = "News";
    // Passing initial fields makes this an edit, which the title and the preset folder show.
    auto pDialog = Open(initial);
    EXPECT_EQ(pDialog->windowTitle(), "Edit Station");
    EXPECT_EQ(pDialog->GetFolderCombo().currentText(), "News");
    // The expected Tab order, with each control's spoken name; the name field comes first here,
    // while a new station starts at its address.
    const std::vector<std::pair<QWidget*, const char*>> order = {
        {&pDialog->GetNameEdit(), "Name"},       {&pDialog->GetAddressEdit(), "Address"},
        {&pDialog->GetWebPageBox(), "Web page"}, {&pDialog->GetIconEdit(), "Icon address"},
        {&pDialog->GetFolderCombo(), "Folder"},  {&pDialog->GetSaveButton(), "Save"},
        {&pDialog->GetCancelButton(), "Cancel"}};
    for (const auto& [pWidget, pName] : order) {
        SCOPED_TRACE(pName);
        EXPECT_EQ(QApplication::focusWidget(), pWidget);
        EXPECT_EQ(SpokenName(pWidget), pName);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Escape rejects the dialog without trying the preset address.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(pDialog->result(), QDialog::Rejected);
    EXPECT_FALSE(pDialog->isVisible());
    EXPECT_EQ(m_probe.pCalls->load(), 0);
}

TEST_F(StationDlgTest, ClosingDuringASlowTryNeitherWaitsNorCrashes)
{
    struct Case
    {
        const char* pName;
        bool bIgnoresStop;
        std::function<void(std::unique_ptr<CStationDlg>&)> close;
    };
    // Three ways of closing while a try runs, and in the last case a probe that ignores the stop
    // flag and ends after the dialog is gone.
    const Case cases[] = {
        {"Escape", false, [](auto& pDialog) { QTest::keyClick(pDialog.get(), Qt::Key_Escape); }},
        {"Cancel", false,
         [](auto& pDialog) {
             Press(pDialog->GetCancelButton(), QPoint(5, 5));
             Release(pDialog->GetCancelButton(), QPoint(5, 5));
         }},
        {"destroyed", false, [](auto& pDialog) { pDialog.reset(); }},
        {"destroyed, the probe ending later", true, [](auto& pDialog) { pDialog.reset(); }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.pName);
        // A fresh probe gives each case new shared counters; otherwise pEnded and pCalls from the
        // previous case would already be set.
        m_probe = CFakeProbe();
        // 20000 ms can only end early through the stop flag, so a quick close shows that the
        // dialog does not wait; 300 ms lets the probe that ignores the flag end only after its
        // dialog has been destroyed.
        m_probe.nDelayMs = item.bIgnoresStop ? 300 : 20000;
        m_probe.bIgnoresStop = item.bIgnoresStop;
        auto pDialog = Open();
        pDialog->GetAddressEdit().setText(kStream);
        pDialog->Save();
        // Waits until the probe has actually started, so that the close happens during a try.
        ASSERT_TRUE(ProcessEventsUntil([this] { return m_probe.pCalls->load() == 1; }, 5000));
        const auto start = std::chrono::steady_clock::now();
        item.close(pDialog);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
        // reset() leaves pDialog null, so only the Escape and Cancel cases can check the result.
        if (pDialog != nullptr) {
            EXPECT_EQ(pDialog->result(), QDialog::Rejected);
        }
        // The probe's end, posted to nothing, passes unnoticed.
        EXPECT_TRUE(ProcessEventsUntil([this] { return m_probe.pEnded->load(); }, 5000));
        // In every case, the one that ignores the flag included, the dialog has set the stop flag
        // by the time the probe reads it.
        EXPECT_TRUE(m_probe.pStopped->load());
        // Gives any answer queued by the probe time to be delivered before the result is checked
        // again.
        QTest::qWait(50);
        if (pDialog != nullptr) {
            EXPECT_EQ(pDialog->result(), QDialog::Rejected) << "a late answer saves nothing";
        }
    }
}

} // namespace
