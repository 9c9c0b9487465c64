/*
 * Checks the main window's layout arithmetic and its skinned border without a running window.
 * Window placement, the splitter and the preset and control positions come from pure functions of
 * sizes. The border pieces are computed from a size function, so SkinSize stands in for the
 * pictures and the rectangles can be checked by number. Only the last test paints: it writes solid
 * single and doubled pictures into a test home, points g_strPath at it, and reads back pixel
 * colours to see which copy was drawn.
 */
#include "skin/SkinInfo.h"
#include "support/SkinTestSupport.h"
#include "support/TestHome.h"
#include "window/FrameSkin.h"
#include "window/MainFrameLayout.h"

#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

TEST(MainFrameLayout, WindowIsCentredAndClippedToTheWorkArea)
{
    struct Case
    {
        QRect workArea;
        QRect expected;
    };
    // A 1010 by 640 window is centred: (1280 - 1010) / 2 = 135 and (1024 - 640) / 2 = 192. A work
    // area of 800 by 600 cuts it to the work area's own rectangle. A panel that starts at 30 gives
    // 30 + (994 - 640) / 2 = 207. A second screen at 1280 gives 1280 + (1920 - 1010) / 2 = 1735
    // and (1080 - 640) / 2 = 220.
    const Case cases[] = {
        {QRect(0, 0, 1280, 1024), QRect(135, 192, 1010, 640)},
        {QRect(0, 0, 1010, 640), QRect(0, 0, 1010, 640)},
        {QRect(0, 0, 800, 600), QRect(0, 0, 800, 600)},
        {QRect(0, 30, 1280, 994), QRect(135, 207, 1010, 640)},     // a panel along the top
        {QRect(1280, 0, 1920, 1080), QRect(1735, 220, 1010, 640)}, // a second screen
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMainFrameLayout::WindowGeometry(c.workArea), c.expected);
    }
}

TEST(MainFrameLayout, SplitterPresetsAndControls)
{
    // In a 1010 by 640 client the splitter is 20 in from each side (1010 - 40 = 970) and starts at
    // 30, which leaves 640 - 30 - 526 = 84 below it for the presets and controls, whose tops are
    // 570 and 575.
    EXPECT_EQ(CMainFrameLayout::SplitterRect(QSize(1010, 640)), QRect(20, 30, 970, 526));
    EXPECT_EQ(CMainFrameLayout::PresetTop(640), 570);
    EXPECT_EQ(CMainFrameLayout::ControlTop(640), 575);
    // The fifth preset (index 4) of 29-pixel buttons starts at 15 + 4 * 32 = 143.
    EXPECT_EQ(CMainFrameLayout::PresetLeft(4, 29), 15 + 4 * 32);
    // Five presets of 29-pixel buttons end at 172; Stop starts at 177.
    EXPECT_EQ(CMainFrameLayout::FirstControlLeft(CMainFrameLayout::PresetLeft(4, 29) + 29), 177);
    EXPECT_EQ(CMainFrameLayout::FirstControlLeft(-1), 35) << "no presets";
}

// The default skin's proportions: corners 44 high, edges 20 wide.
QSize SkinSize(CFrameSkin::Picture picture)
{
    // The sizes stand in for the pictures, so Pieces can be tested without files; at() throws for
    // a picture missing from the map, so every picture the tests ask for must be listed here.
    static const std::map<CFrameSkin::Picture, QSize> sizes = {
        {CFrameSkin::BarLeft, {20, 30}},     {CFrameSkin::BarRight, {20, 30}},
        {CFrameSkin::BarTop, {8, 30}},       {CFrameSkin::CornerLeft, {20, 44}},
        {CFrameSkin::CornerRight, {20, 44}}, {CFrameSkin::Bottom, {8, 44}},
        {CFrameSkin::Left3, {20, 40}},       {CFrameSkin::Right3, {20, 40}},
        {CFrameSkin::MidLeft, {20, 10}},     {CFrameSkin::MidRight, {20, 10}},
        {CFrameSkin::MidTop, {8, 10}},       {CFrameSkin::Left2, {20, 8}},
        {CFrameSkin::Right2, {20, 8}},
    };
    return sizes.at(picture);
}

TEST(FrameSkin, PiecesMirrorAndFrameTheBottomStrip)
{
    const QSize client(1004, 580);
    const auto pieces = CFrameSkin::Pieces(client, SkinSize);
    // In a 1004 by 580 client the bottom pieces are 44 high, so B = 580 - 44 = 536; the strip
    // fills from 20 to 1004 - 20 (964 wide) and 40 up from B.
    EXPECT_EQ(CFrameSkin::StripFill(client, SkinSize), QRect(20, 496, 964, 40)) << "B = 536, B - 40 = 496";
    EXPECT_EQ(pieces[CFrameSkin::CornerRight].rect, QRect(984, 536, 20, 44));
    EXPECT_EQ(pieces[CFrameSkin::Bottom].rect, QRect(20, 536, 964, 44));
    // MidTop is 10 high and sits just above the strip (496 - 10 = 486); Left2 runs from below the
    // 30-high bar down to it: 486 - 30 = 456.
    EXPECT_EQ(pieces[CFrameSkin::MidTop].rect, QRect(20, 486, 964, 10));
    EXPECT_EQ(pieces[CFrameSkin::Left2].rect, QRect(0, 30, 20, 456));
    // Every right-hand piece mirrors its left-hand sister.
    const std::pair<CFrameSkin::Picture, CFrameSkin::Picture> sisters[] = {
        {CFrameSkin::BarLeft, CFrameSkin::BarRight}, {CFrameSkin::CornerLeft, CFrameSkin::CornerRight},
        {CFrameSkin::Left3, CFrameSkin::Right3},     {CFrameSkin::MidLeft, CFrameSkin::MidRight},
        {CFrameSkin::Left2, CFrameSkin::Right2},
    };
    for (const auto& [left, right] : sisters) {
        const QRect l = pieces[left].rect;
        const QRect r = pieces[right].rect;
        EXPECT_EQ(r.top(), l.top());
        EXPECT_EQ(r.size(), l.size());
        // The right piece's distance from the right edge equals the left piece's from the left:
        // CornerRight ends at 984 + 20 - 1 = 1003, and 1004 - 1 - 1003 = 0, CornerLeft's left.
        EXPECT_EQ(client.width() - 1 - r.right(), l.left()) << CFrameSkin::FileName(right);
    }
}

TEST(FrameSkin, AMissingPictureLeavesItsPlaceEmpty)
{
    const auto withoutBarTop = [](CFrameSkin::Picture picture) {
        return picture == CFrameSkin::BarTop ? QSize(0, 0) : SkinSize(picture);
    };
    // BarTop is given a size of 0 by 0, as a picture that could not be read would be.
    const auto pieces = CFrameSkin::Pieces(QSize(1004, 580), withoutBarTop);
    EXPECT_TRUE(pieces[CFrameSkin::BarTop].rect.isEmpty());
    // The missing middle piece moves nothing beside it: BarRight keeps its place at 1004 - 20 =
    // 984.
    EXPECT_EQ(pieces[CFrameSkin::BarRight].rect, QRect(984, 0, 20, 30));
}

// On a screen scaled above 100 % the border is composed from the pieces'
// doubled copies, each of their pixels on one of the screen's, rather than
// from the pieces stretched; at 100 % from the pieces themselves.
TEST(FrameSkin, AScaledBorderIsComposedFromTheDoubledPieces)
{
    EnsureApplication();
    CTestHome home;
    // Paint reads its pictures under g_strPath, so the path is pointed at the test home where they
    // are written; it is emptied again at the end.
    g_strPath = PathText(home.Root());
    const QRgb single = qRgb(0, 255, 0);
    const QRgb doubled = qRgb(0, 0, 255);
    for (int i = 0; i < CFrameSkin::kPictureCount; ++i) {
        const auto picture = static_cast<CFrameSkin::Picture>(i);
        std::string strName = CFrameSkin::FileName(picture);
        // File names may hold backslashes; they are turned into slashes so that the path can be
        // made here.
        std::replace(strName.begin(), strName.end(), '\\', '/');
        const std::filesystem::path path = home.Root() / strName;
        const QSize size = SkinSize(picture);
        WriteSolidGif(path, size.width(), size.height(), single);
        // The doubled copy is twice as big and of another colour, so the colour read at a point
        // tells which of the two copies was painted there.
        WriteSolidGif(path.parent_path() / (path.stem().string() + "@2x.gif"), size.width() * 2,
                      size.height() * 2, doubled);
    }
    const QSize client(200, 150);
    for (const double dRatio : {1.0, 2.0, 1.5}) {
        // The image has client times ratio device pixels, while the painter works in the 200 by
        // 150 of the client; the red fill shows any place left unpainted.
        QImage target(client * dRatio, QImage::Format_ARGB32);
        target.setDevicePixelRatio(dRatio);
        target.fill(qRgb(255, 0, 0));
        QPainter painter(&target);
        CFrameSkin::Paint(painter, client);
        painter.end();
        // Every ratio above 1.0 takes the doubled copy, 1.5 as well as 2.0.
        const QRgb expected = dRatio > 1.0 ? doubled : single;
        // Inside the top left piece, the left edge, the bottom corner and the bottom edge.
        for (const QPoint point : {QPoint(5, 10), QPoint(5, 60), QPoint(190, 140), QPoint(100, 140)})
            EXPECT_EQ(target.pixel(point * dRatio), expected)
                << "at " << dRatio << ": " << point.x() << ", " << point.y();
    }
    g_strPath.Empty();
}

} // namespace
