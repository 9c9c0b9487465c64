// Drops on the main window, on Qt's offscreen platform, against a bare widget
// and a recording sink: what a drop must carry to be taken, and what of it
// reaches My Stations.
#include "window/FrameDrop.h"

#include "support/SkinTestSupport.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds drop data that carries only the given strings as addresses, in the order given; the
// caller owns it, and it must outlive the events that point at it.
std::unique_ptr<QMimeData> Urls(const QStringList& urls)
{
    auto pData = std::make_unique<QMimeData>();
    QList<QUrl> list;
    for (const QString& strUrl : urls)
        list.append(QUrl(strUrl));
    pData->setUrls(list);
    return pData;
}

// Builds drop data that carries plain text alone, with no addresses, so the text path of the drop
// is tested on its own.
std::unique_ptr<QMimeData> Text(const QString& strText)
{
    auto pData = std::make_unique<QMimeData>();
    pData->setText(strText);
    return pData;
}

// A bare widget with the drop installed; the sink only records what it is handed, so each test
// reads m_heard to see what got through, and in what order.
class FrameDropTest : public CQtTest
{
protected:
    FrameDropTest()
    {
        m_drop.Install(m_window, [this](const CMyString& str) { m_heard.emplace_back(str.GetText()); });
    }

    // Drags the data over the window and drops it, as Qt delivers a drop from
    // another program; whether the window took it.
    bool DragAndDrop(const QMimeData& data, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction)
    {
        // The enter event goes first, as Qt sends it; a drop that is refused must already be
        // refused here, while it is still being dragged.
        QDragEnterEvent enter(QPoint(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_window, &enter);
        QDropEvent drop(QPointF(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_window, &drop);
        EXPECT_EQ(enter.isAccepted(), drop.isAccepted());
        if (drop.isAccepted()) {
            EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "a file manager's Move would delete the file";
        }
        // Nothing is handed to the sink while the drop event is still being answered; the
        // processEvents call below lets that later hand-off run before the caller reads m_heard.
        EXPECT_TRUE(m_heard.empty()) << "the sink waits until the drop has been answered";
        QCoreApplication::processEvents();
        return drop.isAccepted();
    }

    QWidget m_window;
    CFrameDrop m_drop;
    std::vector<std::string> m_heard;
};

TEST_F(FrameDropTest, FilesAndAddressesReachTheSinkInTheirOrder)
{
    EXPECT_TRUE(m_window.acceptDrops());
    struct Case
    {
        const char* pName;
        std::unique_ptr<QMimeData> pData;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"a file manager's files and a browser's link",
         Urls({QUrl::fromLocalFile("/tmp/My Lists/radio.m3u").toString(), "http://example.org/list.pls"}),
         {"/tmp/My Lists/radio.m3u", "http://example.org/list.pls"}},
        {"a script among them is left out",
         Urls({"https://example.org/a.m3u8", "javascript:alert(1)", "file://otherhost/b.m3u",
               "file:///c.xspf"}),
         {"https://example.org/a.m3u8", "/c.xspf"}},
        {"selected text, a line for each address",
         Text("  http://example.org/a.m3u \r\nnot an address\n\nrtsp://camera.example/live\n"),
         {"http://example.org/a.m3u", "rtsp://camera.example/live"}},
    };
    // The fixture is shared by all cases, so m_heard is emptied before each one.
    for (const Case& c : cases) {
        m_heard.clear();
        EXPECT_TRUE(DragAndDrop(*c.pData)) << c.pName;
        EXPECT_EQ(m_heard, c.heard) << c.pName;
    }
}

TEST_F(FrameDropTest, ADropWithNothingToOpenIsRefusedWhileDragged)
{
    struct Case
    {
        const char* pName;
        std::unique_ptr<QMimeData> pData;
        Qt::DropActions actions;
    };
    // Picture data and nothing else: no addresses and no text, so there is nothing in it to open.
    auto pPicture = std::make_unique<QMimeData>();
    pPicture->setData("image/png", QByteArray("\x89PNG", 4));
    const Case cases[] = {
        {"a script link", Urls({"javascript:alert(1)"}), Qt::CopyAction},
        {"a script as text", Text("javascript:alert(document.cookie)"), Qt::CopyAction},
        {"another scheme", Urls({"ftp://example.org/a.m3u", "smb://server/share/b.pls"}), Qt::CopyAction},
        {"words", Text("Radio Kestova"), Qt::CopyAction},
        {"a picture", std::move(pPicture), Qt::CopyAction},
        {"a file its source would only move", Urls({"file:///tmp/radio.m3u"}), Qt::MoveAction},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(DragAndDrop(*c.pData, c.actions)) << c.pName;
    }
    EXPECT_TRUE(m_heard.empty());
}

// With the addresses numbered from 0 and kept in their order, a last one of 99 and a count of
// kMaxItems mean the first kMaxItems are handed on; the two checks agree only while kMaxItems is
// 100.
TEST_F(FrameDropTest, OneDropHandsOnAtMostItsLimit)
{
    QStringList urls;
    for (size_t i = 0; i < CFrameDrop::kMaxItems + 50; ++i)
        urls.append(QStringLiteral("http://example.org/%1.pls").arg(i));
    EXPECT_TRUE(DragAndDrop(*Urls(urls)));
    ASSERT_EQ(m_heard.size(), CFrameDrop::kMaxItems);
    EXPECT_EQ(m_heard.back(), "http://example.org/99.pls");
}

} // namespace
