// The station tree's icon cache: icons come back fitted into the box, on the
// thread that asked; a file that fails is not tried again; only the most
// recently drawn icons are kept; a forgotten file is read afresh.
#include "catalogue/IconCache.h"

#include "support/CoreApp.h"
#include "support/PictureFiles.h"
#include "support/SkinTestSupport.h"
#include "support/TestHome.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

class IconCacheTest : public CQtTest
{
protected:
    // A file of the given content in the test home; its path as the tree names it.
    CMyString File(const std::string& strName, const std::string& strBytes)
    {
        const std::filesystem::path path = m_home.Root() / strName;
        WriteBytes(path, strBytes);
        return PathText(path);
    }
    std::unique_ptr<CIconCache> MakeCache(size_t nCapacity = CIconCache::kCapacity)
    {
        return std::make_unique<CIconCache>(
            QSize(26, 26),
            [this] {
                ++m_nArrived;
                m_bOtherThread = m_bOtherThread || QThread::currentThread() != qApp->thread();
            },
            nCapacity);
    }
    // Runs events until n more decodes have come back.
    bool WaitForArrivals(int n)
    {
        const int nTarget = m_nArrived + n;
        return ProcessEventsUntil([&] { return m_nArrived >= nTarget; }, 10000);
    }

    CTestHome m_home;
    CPictureLog m_log;
    int m_nArrived = 0;
    bool m_bOtherThread = false;
};

TEST_F(IconCacheTest, IconsComeBackFittedOnTheAskingThreadAndAFailureIsKept)
{
    const CMyString strWide = File("wide.png", SolidPng(100, 50, qRgb(200, 0, 0)));
    const CMyString strJunk = File("junk.png", "no picture");
    const auto pCache = MakeCache();
    EXPECT_TRUE(pCache->Find(strWide).isNull()) << "nothing is decoded on the asking thread";
    EXPECT_TRUE(pCache->Find(strJunk).isNull());
    ASSERT_TRUE(WaitForArrivals(2));
    EXPECT_FALSE(m_bOtherThread);

    const QImage wide = pCache->Find(strWide);
    EXPECT_EQ(wide.size(), QSize(26, 13));
    EXPECT_EQ(wide.pixel(13, 6), qRgb(200, 0, 0));
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(pCache->Find(strJunk).isNull());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(CPictureLog::Lines("junk.png").size(), 1u) << "decoded once";
    EXPECT_EQ(m_nArrived, 2);
}

TEST_F(IconCacheTest, OnlyTheMostRecentlyDrawnIconsAreKept)
{
    std::vector<CMyString> files;
    for (int i = 0; i < 4; ++i) {
        files.push_back(File("f" + std::to_string(i) + ".png", SolidPng(8, 8, qRgb(0, 0, 50 * i))));
    }
    const auto pCache = MakeCache(3);
    for (int i = 0; i < 3; ++i) {
        pCache->Find(files[static_cast<size_t>(i)]);
    }
    ASSERT_TRUE(WaitForArrivals(3));
    EXPECT_FALSE(pCache->Find(files[0]).isNull()) << "drawn again: now the most recent";
    pCache->Find(files[3]);
    ASSERT_TRUE(WaitForArrivals(1));
    EXPECT_EQ(pCache->GetCount(), 3u);
    EXPECT_FALSE(pCache->Find(files[0]).isNull());
    EXPECT_FALSE(pCache->Find(files[3]).isNull());
    EXPECT_TRUE(pCache->Find(files[1]).isNull()) << "the least recently drawn went";
    ASSERT_TRUE(WaitForArrivals(1)) << "and is decoded again when asked for";
    EXPECT_FALSE(pCache->Find(files[1]).isNull());
    EXPECT_EQ(pCache->GetCount(), 3u);
}

TEST_F(IconCacheTest, AForgottenFileIsReadAfresh)
{
    const CMyString strIcon = File("icon.png", SolidPng(8, 8, qRgb(200, 0, 0)));
    const auto pCache = MakeCache();
    pCache->Find(strIcon);
    ASSERT_TRUE(WaitForArrivals(1));
    File("icon.png", SolidPng(8, 8, qRgb(0, 200, 0)));
    EXPECT_EQ(pCache->Find(strIcon).pixel(4, 4), qRgb(200, 0, 0)) << "kept, not read at every paint";
    pCache->Forget(strIcon);
    EXPECT_TRUE(pCache->Find(strIcon).isNull());
    ASSERT_TRUE(WaitForArrivals(1));
    EXPECT_EQ(pCache->Find(strIcon).pixel(4, 4), qRgb(0, 200, 0));
}

// A cache that goes while decodes are queued or under way neither waits for
// all of them nor hears of them afterwards.
TEST_F(IconCacheTest, ACacheCanGoWhileItsIconsAreBeingDecoded)
{
    std::vector<CMyString> files;
    for (int i = 0; i < 50; ++i) {
        files.push_back(File("g" + std::to_string(i) + ".png", SolidPng(600, 600, qRgb(0, 0, i))));
    }
    auto pCache = MakeCache();
    for (const CMyString& strFile : files) {
        pCache->Find(strFile);
    }
    pCache.reset();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(m_nArrived, 0);
}

} // namespace
