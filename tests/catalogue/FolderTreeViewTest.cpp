// The station tree on the offscreen platform: loading and the codes it posts
// to the main frame, the whole-row click, double-click, Enter and Left, the
// keys handed over by the player view, Next and Previous, the station search
// and its message box, the pane's minimum width, and what a row draws.
#include "catalogue/FolderTreeView.h"

#include "catalogue/TreeLayout.h"
#include "platform/MessageMap.h"
#include "platform/Messages.h"
#include "settings/RavelinDoc.h"
#include "settings/Settings.h"
#include "skin/ColourConvert.h"
#include "skin/MyMessageBox.h"
#include "skin/SkinInfo.h"
#include "skin/SkinMessages.h"
#include "support/CatalogueFiles.h"
#include "support/CoreApp.h"
#include "support/LocalHttpServer.h"
#include "support/PictureFiles.h"
#include "support/ResidentMemory.h"
#include "support/SkinTestSupport.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSplitter>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>

namespace {

using Handle = CStationTreeModel::Handle;

// Stands in for the main frame: records the codes the tree posts to it.
class CStandInFrame : public QObject
{
public:
    CStandInFrame()
    {
        m_map.Add(RegisterWindowMessage(kMainFrameMessage), [this](uintptr_t wParam, intptr_t) {
            m_codes.push_back(wParam);
            return intptr_t{0};
        });
    }
    bool event(QEvent* pEvent) override { return m_map.Dispatch(pEvent) || QObject::event(pEvent); }
    // The codes that arrived since the last call.
    std::vector<uintptr_t> TakeCodes()
    {
        QCoreApplication::processEvents();
        return std::exchange(m_codes, {});
    }

private:
    CMessageMap m_map;
    std::vector<uintptr_t> m_codes;
};

// Stands in for the player view: records the hints it gets.
class CStandInView : public CDocumentView
{
public:
    void OnUpdate(CDocumentView* pSender, intptr_t lHint, void* pHint) override
    {
        m_hints.push_back({pSender, lHint, pHint});
    }
    struct Hint
    {
        CDocumentView* pSender;
        intptr_t lHint;
        void* pHint;
    };
    std::vector<Hint> m_hints;
};

// Records: Radio 0, Jazz FM 1, Rock 2, Classic ROCK 3, Indie 4, Talk 5,
// Television 6, News 24 7, Web 8, World News 9.
void WriteCatalogue()
{
    WriteListFile("MoviesSettings.txt",
                  IndexFile("1.0", Category("Radio", "r.txt") + Category("Television", "t.txt")));
    WriteListFile("r.txt", CategoryFile("1.0", "Radio",
                                        Station("Jazz FM", "http://jazz/") +
                                            Menu("Rock", Station("Classic ROCK", "http://classic/") +
                                                             Station("Indie", "http://indie/")) +
                                            Station("Talk", "http://talk/")));
    WriteListFile("t.txt", CategoryFile("1.0", "",
                                        Station("News 24", "http://news/") +
                                            Menu("Web", Station("World News", "http://world/",
                                                                Element("WEB", "TRUE")))));
}

class FolderTreeViewTest : public CQtTest
{
protected:
    FolderTreeViewTest()
    {
        g_strPath = PathText(SourceRoot());
        m_document.AddView(&m_player);
    }
    ~FolderTreeViewTest() override { g_strPath.Empty(); }

    // Makes, shows and loads the tree.
    CFolderTreeView& Open(QWidget* pParent = nullptr)
    {
        m_pTree = std::make_unique<CFolderTreeView>(pParent);
        m_pTree->SetFrame(&m_frame);
        m_pTree->SetDocument(&m_document);
        if (pParent == nullptr) {
            m_pTree->resize(300, 500);
            m_pTree->show();
        }
        m_pTree->OnInitialUpdate();
        m_frame.TakeCodes();
        return *m_pTree;
    }

    Handle Item(intptr_t nRecord) const { return m_pTree->GetCatalogue().GetRecord(nRecord)->m_hTreeItem; }
    QModelIndex IndexOf(intptr_t nRecord) const { return m_pTree->GetModel().IndexOf(Item(nRecord)); }
    QRect RowOf(intptr_t nRecord) const { return m_pTree->visualRect(IndexOf(nRecord)); }
    bool IsOpen(intptr_t nRecord) const { return m_pTree->isExpanded(IndexOf(nRecord)); }
    void Select(intptr_t nRecord)
    {
        m_pTree->SelectItem(Item(nRecord));
        m_frame.TakeCodes();
    }
    // The selected record's index, or -1.
    intptr_t Selected() const
    {
        const CCatalogItem* pItem = m_pTree->GetSelectedItem();
        return pItem == nullptr ? -1 : m_pTree->GetCatalogue().GetRecordIndex(pItem->m_hTreeItem);
    }
    void Click(QPoint point)
    {
        Press(*m_pTree->viewport(), point);
        Release(*m_pTree->viewport(), point);
    }
    void Key(int nKey)
    {
        QKeyEvent event(QEvent::KeyPress, nKey, Qt::NoModifier);
        QApplication::sendEvent(m_pTree.get(), &event);
    }
    std::string Find(const char* pQuery)
    {
        CMyString strQuery(pQuery);
        m_pTree->FindNext(&strQuery);
        return strQuery.GetText();
    }

    CTestHome m_home;
    CStandInFrame m_frame;
    CRavelinDoc m_document;
    CStandInView m_player;
    std::unique_ptr<CFolderTreeView> m_pTree;
};

TEST_F(FolderTreeViewTest, LoadingOpensTheCategoriesAndTellsTheFrameOnce)
{
    WriteCatalogue();
    m_pTree = std::make_unique<CFolderTreeView>();
    m_pTree->SetFrame(&m_frame);
    m_pTree->show();
    // The load waits for the event loop, so that the window paints first.
    EXPECT_EQ(m_pTree->GetCatalogue().GetRecordCount(), 0u);
    // The ten records of the lists, then My Stations' folder.
    ASSERT_TRUE(ProcessEventsUntil([this] { return m_pTree->GetCatalogue().GetRecordCount() == 11; }));
    m_pTree->OnInitialUpdate();
    EXPECT_EQ(m_frame.TakeCodes(), std::vector<uintptr_t>{CFolderTreeView::kCatalogueLoadedCode});
    EXPECT_TRUE(IsOpen(0));
    EXPECT_TRUE(IsOpen(6));
    EXPECT_FALSE(IsOpen(2));
    EXPECT_EQ(m_pTree->GetSelectedItem(), nullptr);
}

// With neither a working nor a shipped list (none lies beside the test) the
// tree holds only My Stations, and the user hears why.
TEST_F(FolderTreeViewTest, AMissingCatalogueStillTellsTheFrame)
{
    m_pTree = std::make_unique<CFolderTreeView>();
    m_pTree->SetFrame(&m_frame);
    std::vector<QString> shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* pBox = dynamic_cast<CMyMessageBox*>(QApplication::activeModalWidget())) {
            shown.push_back(pBox->GetMessageControl().text());
            pBox->done(1);
        }
    });
    watch.start(10);
    m_pTree->OnInitialUpdate();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].startsWith(CFolderTreeView::kListUnreadableText)) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("MoviesSettings.txt"));
    EXPECT_TRUE(shown[0].endsWith(CFolderTreeView::kNoShippedListText));
    EXPECT_EQ(m_frame.TakeCodes(), std::vector<uintptr_t>{CFolderTreeView::kCatalogueLoadedCode});
    ASSERT_EQ(m_pTree->GetModel().GetItemCount(), 1);
    EXPECT_EQ(m_pTree->GetModel().GetItemText(m_pTree->GetModel().GetChildItems(CStationTreeModel::kRoot)[0]),
              CMyString(CMyStations::kCaption));
    EXPECT_FALSE(m_pTree->SelectNextStation());
    EXPECT_FALSE(m_pTree->SelectPreviousStation());
}

TEST_F(FolderTreeViewTest, AClickAnywhereOnARowSelectsAndTogglesIt)
{
    WriteCatalogue();
    Open();
    const QRect radio = RowOf(0);
    const QPoint rightOfText(m_pTree->viewport()->width() - 3, radio.center().y());
    EXPECT_EQ(m_pTree->HitTestRow(rightOfText), Item(0));
    EXPECT_EQ(m_pTree->HitTestRow(QPoint(0, RowOf(2).center().y())), Item(2)) << "left of a nested item";

    Click(rightOfText);
    EXPECT_EQ(Selected(), 0);
    EXPECT_FALSE(IsOpen(0));
    EXPECT_EQ(m_frame.TakeCodes(), std::vector<uintptr_t>{CFolderTreeView::kSelectionChangedCode});

    Click(rightOfText);
    EXPECT_TRUE(IsOpen(0));
    EXPECT_TRUE(m_frame.TakeCodes().empty()) << "the selection did not change";

    Click(RowOf(2).center());
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(IsOpen(2));
    EXPECT_EQ(m_frame.TakeCodes(), std::vector<uintptr_t>{CFolderTreeView::kSelectionChangedCode});

    // Below the last row there is nothing to hit.
    const QPoint below(10, m_pTree->viewport()->height() - 2);
    ASSERT_FALSE(RowOf(9).contains(below));
    EXPECT_EQ(m_pTree->HitTestRow(below), 0u);
    Click(below);
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(m_frame.TakeCodes().empty());
}

TEST_F(FolderTreeViewTest, DoubleClickAndEnterAskThePlayerToPlay)
{
    WriteCatalogue();
    Open();
    const QPoint row = RowOf(1).center();
    Click(row);
    SendMouse(*m_pTree->viewport(), QEvent::MouseButtonDblClick, row, Qt::LeftButton, Qt::LeftButton);
    Release(*m_pTree->viewport(), row);
    Key(Qt::Key_Return);
    // A folder goes to the player as well: it decides what a folder means.
    Select(2);
    Key(Qt::Key_Enter);

    ASSERT_EQ(m_player.m_hints.size(), 3u);
    for (const CStandInView::Hint& hint : m_player.m_hints) {
        EXPECT_EQ(hint.pSender, m_pTree.get());
        EXPECT_EQ(hint.lHint, CRavelinDoc::kHintPlaySelected);
        EXPECT_EQ(hint.pHint, nullptr);
    }
}

TEST_F(FolderTreeViewTest, LeftClosesTheSelectedFolderAndArrowsMoveTheSelection)
{
    WriteCatalogue();
    Open();
    Select(0);
    Key(Qt::Key_Left);
    EXPECT_FALSE(IsOpen(0));
    EXPECT_EQ(Selected(), 0);
    Key(Qt::Key_Down);
    EXPECT_EQ(Selected(), 6);
    EXPECT_EQ(m_frame.TakeCodes(), std::vector<uintptr_t>{CFolderTreeView::kSelectionChangedCode});

    // Closing a folder that holds the selection selects the folder.
    Select(3);
    m_pTree->collapse(IndexOf(2));
    EXPECT_EQ(Selected(), 2);
}

TEST_F(FolderTreeViewTest, KeysHandedOverByThePlayerActAsTheTreesOwn)
{
    WriteCatalogue();
    Open();
    Select(1);
    m_document.UpdateAllViews(&m_player, CRavelinDoc::kHintKeyToTree,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    EXPECT_EQ(Selected(), 2);
    m_document.UpdateAllViews(&m_player, CRavelinDoc::kHintKeyToTree,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    ASSERT_EQ(m_player.m_hints.size(), 1u);
    EXPECT_EQ(m_player.m_hints[0].lHint, CRavelinDoc::kHintPlaySelected);
    // Other hints are not the tree's business.
    m_document.UpdateAllViews(&m_player, CRavelinDoc::kHintPlaySelected, nullptr);
    m_document.UpdateAllViews(&m_player, CRavelinDoc::kHintKeyToTree, nullptr);
    EXPECT_EQ(Selected(), 2);
}

TEST_F(FolderTreeViewTest, NextAndPreviousStepOverFoldersWithoutWrapping)
{
    WriteCatalogue();
    Open();
    // With nothing selected, Next starts after the first record.
    EXPECT_TRUE(m_pTree->SelectNextStation());
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(m_pTree->SelectNextStation());
    EXPECT_EQ(Selected(), 3);
    EXPECT_TRUE(IsOpen(2)) << "the station's folder opens";
    EXPECT_EQ(m_frame.TakeCodes().size(), 2u);
    Select(9);
    EXPECT_FALSE(m_pTree->SelectNextStation());
    EXPECT_EQ(Selected(), 9);
    EXPECT_TRUE(m_pTree->SelectPreviousStation());
    EXPECT_EQ(Selected(), 7);
    EXPECT_TRUE(m_pTree->SelectPreviousStation());
    EXPECT_EQ(Selected(), 5);
    Select(1);
    EXPECT_FALSE(m_pTree->SelectPreviousStation());
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(m_frame.TakeCodes().empty());

    // With nothing selected, Previous starts before the last record, My
    // Stations' folder.
    m_pTree->selectionModel()->clearCurrentIndex();
    EXPECT_TRUE(m_pTree->SelectPreviousStation());
    EXPECT_EQ(Selected(), 9);
}

TEST_F(FolderTreeViewTest, FindNextStepsThroughMatchesAndWrapsRound)
{
    WriteCatalogue();
    Open();
    m_pTree->collapse(IndexOf(2));
    // Any case, folders too, from the selection onwards.
    EXPECT_EQ(Find("ROCK"), "rock") << "the query is lower-cased in place";
    EXPECT_EQ(Selected(), 2);
    Find("ROCK");
    EXPECT_EQ(Selected(), 3);
    EXPECT_TRUE(IsOpen(2)) << "the match's folder opens";
    Find("ROCK");
    EXPECT_EQ(Selected(), 2);
    // A match in the middle of a caption; the search wraps round past the end.
    Find("ews");
    EXPECT_EQ(Selected(), 7);
    Find("ews");
    EXPECT_EQ(Selected(), 9);
    Find("ews");
    EXPECT_EQ(Selected(), 7);
    EXPECT_EQ(m_frame.TakeCodes().size(), 6u);
    // The only match is the selection itself: found again.
    Select(5);
    Find("talk");
    EXPECT_EQ(Selected(), 5);
    // No query takes the next record, whatever it is.
    Find("");
    EXPECT_EQ(Selected(), 6);
    m_pTree->FindNext(nullptr);
    EXPECT_EQ(Selected(), 7);
}

// The search runs over a packed copy of the names: one made before an edit
// of My Stations must not answer after it.
TEST_F(FolderTreeViewTest, ASearchFindsMyStationsAsTheyAreAfterEachEdit)
{
    WriteCatalogue();
    Open();
    CMyStations& mine = m_pTree->GetCatalogue().GetMyStations();
    Find("rock");
    CPlaylistEntry entry;
    entry.strTitle = "Morning Show";
    entry.strAddress = "http://radio.example/morning";
    CStationFolder* pFolder = mine.AddFolder(*mine.GetRoot(), "Shows");
    ASSERT_NE(pFolder, nullptr);
    CCatalogItem* pStation = mine.AddStation(*pFolder, entry);
    ASSERT_NE(pStation, nullptr);
    Find("morning");
    EXPECT_EQ(m_pTree->GetSelectedItem(), pStation);

    entry.strTitle = "Evening Show";
    mine.UpdateStation(*pStation, entry, *pFolder);
    Select(0);
    Find("evening");
    EXPECT_EQ(m_pTree->GetSelectedItem(), pStation);
    mine.RenameFolder(*pFolder, "Late Shows");
    Select(0);
    Find("late shows");
    EXPECT_EQ(m_pTree->GetSelectedItem(), &pFolder->GetRecord());
    mine.Remove(*pStation);
    Select(0);
    Find("show");
    EXPECT_EQ(m_pTree->GetSelectedItem(), &pFolder->GetRecord()) << "the removed station is not found";
}

TEST_F(FolderTreeViewTest, ASearchWithoutAMatchOffersTheWeb)
{
    WriteCatalogue();
    Open();
    Select(1);
    struct Case
    {
        bool bAccept;
        std::vector<uintptr_t> codes;
    };
    for (const Case& check : {Case{true, {CFolderTreeView::kSearchWebCode}}, Case{false, {}}}) {
        QString strShown;
        QTimer::singleShot(0, [&] {
            auto* pBox = dynamic_cast<CMyMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(pBox, nullptr);
            strShown = pBox->GetMessageControl().text();
            if (check.bAccept) {
                Press(*pBox->GetButton(1), QPoint(5, 5));
                Release(*pBox->GetButton(1), QPoint(5, 5));
            } else {
                pBox->close();
            }
        });
        Find("no such station");
        EXPECT_EQ(strShown, QString(CFolderTreeView::kNoResultsText));
        EXPECT_EQ(Selected(), 1);
        EXPECT_EQ(m_frame.TakeCodes(), check.codes) << "accepted: " << check.bAccept;
    }
}

TEST_F(FolderTreeViewTest, ANarrowPaneSnapsBackToItsMinimumWidth)
{
    WriteCatalogue();
    QSplitter splitter;
    Open(&splitter);
    splitter.addWidget(m_pTree.get());
    splitter.addWidget(new QWidget);
    m_pTree->SetSplitter(&splitter);
    splitter.resize(800, 400);
    splitter.show();
    const int nTotal = splitter.sizes()[0] + splitter.sizes()[1];

    for (const int nWidth : {100, 0, 179}) {
        splitter.setSizes({nWidth, nTotal - nWidth});
        QCoreApplication::processEvents();
        EXPECT_EQ(splitter.sizes(),
                  QList<int>({CTreeLayout::kMinimumWidth, nTotal - CTreeLayout::kMinimumWidth}))
            << nWidth;
    }
    splitter.setSizes({250, nTotal - 250});
    QCoreApplication::processEvents();
    EXPECT_EQ(splitter.sizes()[0], 250);
    // The splitter must not delete the tree: the fixture does.
    m_pTree->setParent(nullptr);
}

// Rows and icons as they are painted.
class FolderTreeDrawingTest : public FolderTreeViewTest
{
protected:
    QImage Paint() const
    {
        return m_pTree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QRgb Rgb(COLORREF cr) { return ToQColor(cr).rgb(); }
    // The icon box but for its last column, where the caption begins.
    QRect IconBox(intptr_t nRecord) const
    {
        const QRect row = RowOf(nRecord);
        const QRect text =
            CTreeLayout::TextRect(QRect(0, row.top(), m_pTree->viewport()->width(), row.height()),
                                  m_pTree->GetModel().GetItemDepth(Item(nRecord)));
        return CTreeLayout::IconRect(text, QSize(CTreeLayout::kIconBox - 1, CTreeLayout::kIconBox));
    }
    static int CountColour(const QImage& image, const QRect& area, QRgb colour)
    {
        int nCount = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                nCount += image.pixel(x, y) == colour ? 1 : 0;
            }
        }
        return nCount;
    }
    static std::string SolidGif(QRgb colour)
    {
        return MakeGif(26, 26, {qRgb(0, 0, 0), colour}, {std::vector<uint8_t>(26 * 26, 1)}, -1);
    }
};

TEST_F(FolderTreeDrawingTest, TheSelectedRowIsFilledAcrossInTheSkinsColours)
{
    WriteCatalogue();
    Open();
    const CSkinInfo& skin = GetSkinInfo();
    ASSERT_NE(skin.m_crTreeSelectedBg, skin.m_crTreeBg);
    Select(1);
    const QImage image = Paint();
    const QRect selected = RowOf(1);
    const QRect plain = RowOf(5);

    EXPECT_EQ(image.pixel(0, selected.center().y()), Rgb(skin.m_crTreeSelectedBg));
    EXPECT_EQ(image.pixel(image.width() - 1, selected.top()), Rgb(skin.m_crTreeSelectedBg));
    EXPECT_EQ(image.pixel(0, plain.center().y()), Rgb(skin.m_crTreeBg));
    EXPECT_GT(CountColour(image, selected, Rgb(skin.m_crTreeSelectedText)), 10);
    EXPECT_GT(CountColour(image, plain, Rgb(skin.m_crTreeText)), 10);
}

TEST_F(FolderTreeDrawingTest, AnIconDrawsWhenItArrives)
{
    LocalHttpServer server;
    // Late on purpose, so that the first paints come before the icon.
    const std::string strLate = SolidGif(qRgb(0, 200, 0));
    server.Routes().Get("/late.gif", [strLate](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        response.set_content(strLate, "image/gif");
    });
    ASSERT_GT(server.Start(), 0);
    // One icon is cached from an earlier run; the other is on its way.
    const CMyString strCachedUrl = "http://127.0.0.1:1/cached.gif";
    WriteBytes(CFileHandler::ToSystemPath(Settings().GetCachedIconFilePath(strCachedUrl)),
               SolidGif(qRgb(0, 0, 250)));
    WriteListFile("MoviesSettings.txt", IndexFile("1.0", Category("Radio", "r.txt")));
    WriteListFile(
        "r.txt",
        CategoryFile("1.0", "Top",
                     Station("Cached", "http://c/", Element("ICON_URL", strCachedUrl.GetText())) +
                         Station("Late", "http://l/", Element("ICON_URL", server.Url("/late.gif")))));
    Open();
    const QRect cached = IconBox(1);
    const QRect late = IconBox(2);
    // The cached file is decoded on a worker and shows once it is back.
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return CountColour(Paint(), cached, qRgb(0, 0, 250)) == cached.width() * cached.height(); }));
    EXPECT_EQ(CountColour(Paint(), late, qRgb(0, 200, 0)), 0);

    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return CountColour(Paint(), late, qRgb(0, 200, 0)) == late.width() * late.height(); }));
    EXPECT_EQ(server.RequestCount("/late.gif"), 1);
}

// The painted pixel rows (first, last) in area that differ from the tree's
// background; (-1, -1) when there are none.
std::pair<int, int> InkRows(const QImage& image, const QRect& area, QRgb background)
{
    int nFirst = -1;
    int nLast = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != background) {
                nFirst = nFirst < 0 ? y : nFirst;
                nLast = y;
                break;
            }
        }
    }
    return {nFirst, nLast};
}

// An icon and its caption share one line: the middle of the icon's painted
// rows and the middle of the caption's lie within a pixel of each other, at a
// small font, the skin's own and a large one, for a full-sized and a small icon.
TEST_F(FolderTreeDrawingTest, IconAndCaptionAreCentredOnTheSameLine)
{
    const CMyString strBig = "http://127.0.0.1:1/big.gif";
    const CMyString strSmall = "http://127.0.0.1:1/small.gif";
    WriteBytes(CFileHandler::ToSystemPath(Settings().GetCachedIconFilePath(strBig)),
               SolidGif(qRgb(0, 0, 250)));
    WriteBytes(CFileHandler::ToSystemPath(Settings().GetCachedIconFilePath(strSmall)),
               MakeGif(14, 14, {qRgb(0, 0, 0), qRgb(0, 0, 250)}, {std::vector<uint8_t>(14 * 14, 1)}, -1));
    WriteListFile("MoviesSettings.txt", IndexFile("1.0", Category("Radio", "r.txt")));
    WriteListFile(
        "r.txt",
        CategoryFile("1.0", "Top",
                     Station("Hotel Bravo", "http://b/", Element("ICON_URL", strBig.GetText())) +
                         Station("Kilo Echo", "http://s/", Element("ICON_URL", strSmall.GetText()))));
    Open();
    const QRgb background = Rgb(GetSkinInfo().m_crTreeBg);
    for (const int nPixels : {10, 13, 20}) {
        QFont font = m_pTree->font();
        font.setPixelSize(nPixels);
        m_pTree->setFont(font);
        for (const intptr_t nRecord : {1, 2}) {
            SCOPED_TRACE(std::to_string(nPixels) + " px, record " + std::to_string(nRecord));
            const QRect icon = IconBox(nRecord);
            ASSERT_TRUE(ProcessEventsUntil([&] { return Paint().pixel(icon.center()) == qRgb(0, 0, 250); }));
            const QImage image = Paint();
            const QRect row = RowOf(nRecord);
            // The icon box but for the column the caption starts in; the caption from past it.
            const QRect iconArea(QPoint(icon.left(), row.top()), QPoint(icon.right() - 1, row.bottom()));
            const QRect captionArea(QPoint(icon.right() + 2, row.top()), QPoint(row.right(), row.bottom()));
            const auto [nIconTop, nIconBottom] = InkRows(image, iconArea, background);
            const auto [nTextTop, nTextBottom] = InkRows(image, captionArea, background);
            ASSERT_GE(nIconTop, 0);
            ASSERT_GE(nTextTop, 0);
            EXPECT_LE(std::abs((nIconTop + nIconBottom) - (nTextTop + nTextBottom)), 2)
                << "icon rows " << nIconTop << ".." << nIconBottom << ", caption rows " << nTextTop << ".."
                << nTextBottom;
        }
    }
}

// Station icons as the home server's lists hand them out, fetched into the
// icon cache by an earlier run; some of them a few kilobytes that decode to
// 5600 x 5600 pixels.
class FolderTreeIconTest : public FolderTreeDrawingTest
{
protected:
    // A station whose icon file is already on disk.
    static std::string StationWithIcon(const std::string& strCaption, const std::string& strBytes)
    {
        const std::string strUrl = "http://127.0.0.1:1/" + strCaption + ".png";
        WriteBytes(IconFile(strUrl), strBytes);
        return Station(strCaption, "http://" + strCaption + "/", Element("ICON_URL", strUrl));
    }
    static fs::path IconFile(const std::string& strUrl)
    {
        return CFileHandler::ToSystemPath(Settings().GetCachedIconFilePath(strUrl.c_str()));
    }
    void WriteStations(const std::string& strStations)
    {
        WriteListFile("MoviesSettings.txt", IndexFile("1.0", Category("Radio", "r.txt")));
        WriteListFile("r.txt", CategoryFile("1.0", "Top", strStations));
    }
    bool ShowsDefault(const QImage& image, intptr_t nRecord, intptr_t nPlain) const
    {
        return image.copy(IconBox(nRecord)) == image.copy(IconBox(nPlain));
    }

    CPictureLog m_log;
};

// Records: Radio 0, Plain 1 (no icon of its own), Normal 2, Bomb 3 to 14.
TEST_F(FolderTreeIconTest, TwelvePictureBombsNeitherFreezeTheTreeNorFillItsMemory)
{
    constexpr int kBombs = 12;
    const std::string strBomb = MonoPng(5600, 5600, qRgb(255, 0, 255));
    std::string strStations =
        Station("Plain", "http://plain/") + StationWithIcon("Normal", SolidPng(26, 26, qRgb(0, 0, 250)));
    for (int i = 0; i < kBombs; ++i) {
        strStations += StationWithIcon("Bomb" + std::to_string(i), strBomb);
    }
    WriteStations(strStations);
    const size_t uBaseline = ResidentBytes();

    // The longest the user-interface thread is away at a time: showing and
    // loading the tree, then each paint and round of events.
    QElapsedTimer step;
    step.start();
    Open();
    m_pTree->resize(300, 800);
    qint64 nLongest = step.elapsed();
    const QRect normal = IconBox(2);
    QImage image;
    const QDeadlineTimer giveUp(15000);
    do {
        step.restart();
        image = Paint();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        nLongest = std::max(nLongest, step.elapsed());
    } while ((CountColour(image, normal, qRgb(0, 0, 250)) < normal.width() * normal.height() ||
              CPictureLog::Lines("refused").size() < kBombs) &&
             !giveUp.hasExpired());
    const size_t uGrowth = ResidentBytes() - uBaseline;
    std::cout << "longest time away from events: " << nLongest << " ms; memory growth: " << (uGrowth >> 20)
              << " MB\n";

    EXPECT_LT(nLongest, 500);
    EXPECT_LT(uGrowth, 100u << 20);
    EXPECT_EQ(CountColour(image, normal, qRgb(0, 0, 250)), normal.width() * normal.height())
        << "the normal icon beside the bombs shows";
    for (intptr_t nBomb = 3; nBomb < 3 + kBombs; ++nBomb) {
        EXPECT_TRUE(ShowsDefault(image, nBomb, 1)) << "bomb " << nBomb;
    }
    EXPECT_EQ(CPictureLog::Lines("refused, 5600 x 5600").size(), static_cast<size_t>(kBombs));
}

TEST_F(FolderTreeIconTest, AFailedPictureIsDecodedOnceNotAtEveryPaint)
{
    WriteStations(Station("Plain", "http://plain/") + StationWithIcon("Junk", "no picture in here") +
                  StationWithIcon("Claim", PngClaimingSize(5600, 5600)));
    Open();
    ASSERT_TRUE(ProcessEventsUntil([] { return CPictureLog::Lines().size() >= 2; }, 10000));
    for (int i = 0; i < 10; ++i) {
        m_pTree->viewport()->update();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(ShowsDefault(Paint(), 2, 1));
        EXPECT_TRUE(ShowsDefault(Paint(), 3, 1));
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (const char* pUrl : {"http://127.0.0.1:1/Junk.png", "http://127.0.0.1:1/Claim.png"}) {
        EXPECT_EQ(CPictureLog::Lines(IconFile(pUrl).filename().string()).size(), 1u) << pUrl;
    }
}

// The home server's default station icon is decoded at the list's 25 x 25
// through the same gate: a bomb there leaves the shipped icon.
TEST_F(FolderTreeIconTest, ABombAsTheServersDefaultIconLeavesTheShippedOne)
{
    const std::string strUrl =
        "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/icons/station.gif";
    WriteBytes(CFileHandler::ToSystemPath(Settings().GetIconFilePath(strUrl.c_str())),
               MonoPng(5600, 5600, qRgb(255, 0, 255)));
    WriteListFile("MoviesSettings.txt",
                  IndexFile("1.0", Element("ICON", strUrl) + Category("Radio", "r.txt")));
    WriteListFile("r.txt", CategoryFile("1.0", "Top", Station("Plain", "http://plain/")));
    Open();
    EXPECT_EQ(m_pTree->GetCatalogue().GetStationIconIndex(), -1);
    const QImage image = Paint();
    EXPECT_EQ(CountColour(image, IconBox(1), qRgb(255, 0, 255)), 0);
    const QRect box = IconBox(1);
    EXPECT_LT(CountColour(image, box, Rgb(GetSkinInfo().m_crTreeBg)), box.width() * box.height())
        << "the shipped icon is drawn";
    EXPECT_EQ(CPictureLog::Lines("refused, 5600 x 5600").size(), 1u);
}

} // namespace
