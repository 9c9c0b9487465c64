// Pictures: the fit rule, decoding (transparency, first frame, icons, files
// too large to decode, decoding at the box's size), path resolution below the
// program folder, drawing, and the doubled copies drawn on scaled screens.
#include "skin/Picture.h"

#include "skin/MyPicture.h"
#include "skin/PictureFit.h"
#include "skin/PicturePath.h"
#include "skin/SkinInfo.h"
#include "support/PictureFiles.h"
#include "support/SkinTestSupport.h"
#include "support/TestHome.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

struct FitCase
{
    QSize box;
    QSize picture;
    QRect expected; // placed in a rectangle at (0, 0)
};

class FitRule : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(FitRule, PlacesThePicture)
{
    const FitCase& fit = GetParam();
    // The 100 x 100 rectangle only gives the origin: each expected rectangle is centred in the
    // box, so a 32 x 32 picture in a 64 x 64 box lands at (16, 16), not (34, 34).
    EXPECT_EQ(PlaceFitted(QRect(0, 0, 100, 100), fit.box, fit.picture), fit.expected);
}

// Pictures shrink to the box keeping their shape, never grow, and offsets round down. For example,
// 50 x 20 in 100 x 10 scales by 10 / 20 to 25 x 10, and (100 - 25) / 2 = 37.5 gives x 37. A zero
// box width keeps 40 x 10 whole at x 0 while y still centres at 10.
INSTANTIATE_TEST_SUITE_P(Table, FitRule,
                         ::testing::Values(FitCase{QSize(16, 16), QSize(32, 32), QRect(0, 0, 16, 16)},
                                           FitCase{QSize(64, 64), QSize(32, 32), QRect(16, 16, 32, 32)},
                                           FitCase{QSize(64, 16), QSize(32, 32), QRect(24, 0, 16, 16)},
                                           FitCase{QSize(0, 0), QSize(32, 20), QRect(0, 0, 32, 20)},
                                           FitCase{QSize(32, 32), QSize(32, 32), QRect(0, 0, 32, 32)},
                                           FitCase{QSize(100, 10), QSize(50, 20), QRect(37, 0, 25, 10)},
                                           FitCase{QSize(30, 30), QSize(7, 3), QRect(11, 13, 7, 3)},
                                           FitCase{QSize(0, 30), QSize(40, 10), QRect(0, 10, 40, 10)},
                                           FitCase{QSize(10, 10), QSize(0, 0), QRect(5, 5, 0, 0)}));

class PictureTest : public CQtTest
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        // Relative picture names are looked up below this folder, so each test writes its pictures
        // under program/ in its own test home.
        g_strPath = PathText(m_home.Root() / "program");
    }
    // The path is global; emptying it keeps a later test from resolving pictures into this test's
    // folder.
    void TearDown() override { g_strPath.Empty(); }

    // A 4 x 2 picture: its left half transparent, its right half the colour.
    std::filesystem::path WriteHalfTransparent(const std::filesystem::path& relative, QRgb colour)
    {
        const auto path = m_home.Root() / "program" / relative;
        WriteSolidGif(path, 4, 2, colour, true);
        return path;
    }

    CTestHome m_home;
};

TEST_F(PictureTest, MissingFileIsAnEmptyPicture)
{
    CPicture picture;
    picture.Load(PathText(m_home.Root() / "none.gif"));
    // Starting at -1 shows that a failed GetSize writes zeros rather than leaving its arguments
    // untouched.
    int nWidth = -1;
    int nHeight = -1;
    EXPECT_FALSE(picture.GetSize(nWidth, nHeight));
    EXPECT_EQ(nWidth, 0);
    EXPECT_EQ(nHeight, 0);
    QImage target(8, 8, QImage::Format_ARGB32);
    QPainter painter(&target);
    EXPECT_FALSE(picture.Render(painter, QRect(0, 0, 8, 8), true));
}

TEST_F(PictureTest, TransparentPixelsLeaveTheTargetAlone)
{
    const auto path = WriteHalfTransparent("p.gif", qRgb(0, 0, 255));
    CPicture picture;
    picture.Load(PathText(path));
    QImage target(4, 2, QImage::Format_ARGB32);
    // Red under the picture shows through where the GIF is transparent: column 0 keeps it, column
    // 3 turns blue.
    target.fill(qRgb(255, 0, 0));
    QPainter painter(&target);
    // With true, Render stretches the picture over the rectangle, here at its own 4 x 2 size; with
    // false it is fitted in its box, as later tests show.
    ASSERT_TRUE(picture.Render(painter, QRect(0, 0, 4, 2), true));
    painter.end();
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(3, 1), qRgb(0, 0, 255));
}

TEST_F(PictureTest, AnimatedGifShowsItsFirstFrame)
{
    const auto path = m_home.Root() / "anim.gif";
    // Both frames share one palette: the first is all index 1 (green), the second all index 2
    // (magenta), so the colour drawn tells which frame was decoded.
    WriteBytes(path, MakeGif(2, 2, {qRgb(0, 0, 0), qRgb(0, 255, 0), qRgb(255, 0, 255)},
                             {{1, 1, 1, 1}, {2, 2, 2, 2}}, -1));
    CPicture picture;
    picture.Load(PathText(path));
    QImage target(2, 2, QImage::Format_ARGB32);
    QPainter painter(&target);
    ASSERT_TRUE(picture.Render(painter, QRect(0, 0, 2, 2), true));
    painter.end();
    EXPECT_EQ(target.pixel(1, 1), qRgb(0, 255, 0));
}

TEST_F(PictureTest, IconFilesLoad)
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(qRgb(10, 200, 30));
    const auto path = m_home.Root() / "icon.ico";
    ASSERT_TRUE(icon.save(QString::fromStdString(path.string()), "ICO"));
    CPicture picture;
    picture.Load(PathText(path));
    int nWidth = 0;
    int nHeight = 0;
    ASSERT_TRUE(picture.GetSize(nWidth, nHeight));
    EXPECT_EQ(nWidth, 16);
    EXPECT_EQ(nHeight, 16);
}

// A search engine's picture or a skin's is a file like any other: a few
// kilobytes claiming 5600 x 5600 pixels give an empty picture, whose caller
// draws its default.
TEST_F(PictureTest, APictureTooLargeToDecodeIsEmpty)
{
    const auto path = m_home.Root() / "bomb.png";
    WriteBytes(path, MonoPng(5600, 5600, qRgb(255, 0, 255)));
    // The log object collects the picture log for this test, so the refusals can be counted
    // through Lines("refused").
    const CPictureLog log;
    // Both a picture with no box and one with a 30 x 30 box must refuse the file, so decoding at a
    // smaller fitted size does not let it through.
    for (const QSize box : {QSize(0, 0), QSize(30, 30)}) {
        CPicture picture(box.width(), box.height());
        picture.Load(PathText(path));
        int nWidth = -1;
        int nHeight = -1;
        EXPECT_FALSE(picture.GetSize(nWidth, nHeight));
        EXPECT_EQ(nWidth, 0);
        QImage target(8, 8, QImage::Format_ARGB32);
        QPainter painter(&target);
        EXPECT_FALSE(picture.Render(painter, QRect(0, 0, 8, 8), true));
    }
    EXPECT_EQ(CPictureLog::Lines("refused").size(), 2u);
}

// A picture with a box (a menu's, say) keeps no more pixels than it draws.
TEST_F(PictureTest, APictureWithABoxIsDecodedAtItsFittedSize)
{
    const auto path = m_home.Root() / "large.png";
    // 600 x 300 in a 30 x 30 box scales by 30 / 600 to 30 x 15, the size GetSize must then report.
    WriteBytes(path, SolidPng(600, 300, qRgb(0, 0, 255)));
    CPicture picture(30, 30);
    picture.Load(PathText(path));
    int nWidth = 0;
    int nHeight = 0;
    ASSERT_TRUE(picture.GetSize(nWidth, nHeight));
    EXPECT_EQ(QSize(nWidth, nHeight), QSize(30, 15));
    QImage target(30, 30, QImage::Format_ARGB32);
    target.fill(qRgb(255, 0, 0));
    QPainter painter(&target);
    ASSERT_TRUE(picture.Render(painter, QRect(0, 0, 30, 30), false));
    painter.end();
    // Fitted, the 15 rows are centred: (30 - 15) / 2 = 7.5 rounds down to 7, so rows 7 to 21 are
    // blue and rows 6 and 22 keep the red.
    EXPECT_EQ(target.pixel(15, 6), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(15, 7), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(15, 21), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(15, 22), qRgb(255, 0, 0));
}

TEST_F(PictureTest, RelativePathIsFoundBelowTheProgramFolderWhateverItsCase)
{
    WriteHalfTransparent("res/skin/knob.gif", qRgb(0, 0, 255));
    CPicture picture;
    // The file was written as res/skin/knob.gif; backslashes and other capitals must still find
    // it, and width 4 proves it was that file.
    picture.Load("RES\\Skin\\Knob.Gif");
    int nWidth = 0;
    int nHeight = 0;
    EXPECT_TRUE(picture.GetSize(nWidth, nHeight));
    EXPECT_EQ(nWidth, 4);
}

// A "res" folder below the folder the program was started from (a source or
// build tree, say) is used only for pictures the program's own folder lacks.
TEST_F(PictureTest, TheProgramFoldersPictureWinsOverTheCurrentFolders)
{
    const std::filesystem::path elsewhere = m_home.Root() / "elsewhere";
    WriteSolidGif(elsewhere / "res" / "skin" / "knob.gif", 6, 3, qRgb(255, 0, 0));
    WriteSolidGif(elsewhere / "res" / "skin" / "only.gif", 6, 3, qRgb(255, 0, 0));
    WriteHalfTransparent("res/skin/knob.gif", qRgb(0, 0, 255));
    // The current folder is changed for this test and restored at its end, so later tests run
    // where they started.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere);
    // Width 4 is the program folder's knob, 6 the current folder's. A leading backslash still
    // means below the program folder, and only.gif, absent there, comes from the current folder.
    const std::pair<const char*, int> cases[] = {
        {"res\\skin\\knob.gif", 4}, {"\\res\\skin\\knob.gif", 4}, {"res\\skin\\only.gif", 6}};
    for (const auto& [pPath, nExpectedWidth] : cases) {
        CPicture picture;
        picture.Load(pPath);
        int nWidth = 0;
        int nHeight = 0;
        EXPECT_TRUE(picture.GetSize(nWidth, nHeight)) << pPath;
        EXPECT_EQ(nWidth, nExpectedWidth) << pPath;
    }
    std::filesystem::current_path(previous);
}

TEST_F(PictureTest, UnstretchedPictureIsFittedAndCentredInItsBox)
{
    const auto path = m_home.Root() / "big.gif";
    WriteSolidGif(path, 32, 32, qRgb(0, 0, 255));
    // The 64 x 16 box shrinks the 32 x 32 picture to 16 x 16 and centres it: (64 - 16) / 2 = 24,
    // so columns 24 to 39 are blue while 23 and 40 stay red.
    CPicture picture(64, 16);
    picture.Load(PathText(path));
    QImage target(64, 16, QImage::Format_ARGB32);
    target.fill(qRgb(255, 0, 0));
    QPainter painter(&target);
    ASSERT_TRUE(picture.Render(painter, QRect(0, 0, 64, 16), false));
    painter.end();
    EXPECT_EQ(target.pixel(23, 8), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(24, 8), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(39, 8), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(40, 8), qRgb(255, 0, 0));
}

TEST_F(PictureTest, MyPictureDrawsAtItsOwnSizeOrStretched)
{
    WriteHalfTransparent("res/skin/corner.gif", qRgb(0, 0, 255));
    CMyPicture picture;
    picture.Load("res\\skin\\Corner.gif");
    QImage target(20, 10, QImage::Format_ARGB32);
    target.fill(qRgb(255, 0, 0));
    QPainter painter(&target);
    // DrawAt puts the 4 x 2 picture at its own size with its corner at (10, 5): columns 10 to 13,
    // rows 5 and 6, so column 14 is outside it.
    ASSERT_TRUE(picture.DrawAt(painter, 10, 5));
    EXPECT_EQ(target.pixel(13, 6), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(14, 6), qRgb(255, 0, 0));
    // Stretched to 8 x 4, the transparent left half covers columns 0 to 3, so (1, 1) keeps the red
    // and (6, 3) is blue.
    ASSERT_TRUE(picture.Render(painter, QRect(0, 0, 8, 4), true));
    painter.end();
    EXPECT_EQ(target.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(6, 3), qRgb(0, 0, 255));

    CMyPicture missing;
    missing.Load("res\\skin\\Missing.gif");
    QPainter again(&target);
    EXPECT_FALSE(missing.DrawAt(again, 0, 0));
}

} // namespace

TEST(PicturePathTest, TheDoubledCopyIsNamedBeforeTheExtension)
{
    // The suffix goes before the file name's extension only: a dot in a folder name such as skin.d
    // is not one, a name without one gets the suffix at its end, and either slash separates
    // folders.
    const std::pair<const char*, const char*> cases[] = {
        {"res\\Skin\\Play.Gif", "res\\Skin\\Play@2x.Gif"},
        {"/opt/res/MoviesSearch.gif", "/opt/res/MoviesSearch@2x.gif"},
        {"res/skin.d/knob", "res/skin.d/knob@2x"},
        {"res\\skin.d\\knob", "res\\skin.d\\knob@2x"},
        {"Knob", "Knob@2x"},
    };
    for (const auto& [pPath, pExpected] : cases)
        EXPECT_STREQ(DoubledPicturePath(pPath).GetText(), pExpected) << pPath;
}

// On a device whose pixel ratio is above 1 the picture is drawn from its
// doubled copy when there is one, at its own size in the device's logical
// pixels: the copy's every pixel lands on one of the device's.
TEST_F(PictureTest, AScaledDeviceGetsTheDoubledCopyAtThePicturesSize)
{
    const QRgb single = qRgb(0, 255, 0);
    const QRgb doubled = qRgb(0, 0, 255);
    WriteSolidGif(m_home.Root() / "program" / "res" / "skin" / "knob.gif", 4, 4, single);
    // This copy's name differs from the looked-up name in capitals, so the doubled copy is found
    // whatever its case.
    WriteSolidGif(m_home.Root() / "program" / "res" / "skin" / "Knob@2x.Gif", 8, 8, doubled);
    WriteSolidGif(m_home.Root() / "program" / "res" / "skin" / "alone.gif", 4, 4, single);
    // A copy of another size still takes the picture's place; one that does not
    // decode leaves the picture itself.
    WriteSolidGif(m_home.Root() / "program" / "res" / "skin" / "odd.gif", 4, 4, single);
    WriteSolidGif(m_home.Root() / "program" / "res" / "skin" / "odd@2x.gif", 5, 5, doubled);
    WriteSolidGif(m_home.Root() / "program" / "res" / "skin" / "broken.gif", 4, 4, single);
    WriteBytes(m_home.Root() / "program" / "res" / "skin" / "broken@2x.gif", "GIF89a and nothing else");
    struct Case
    {
        const char* pPath;
        double dRatio;
        QRgb expected;
    };
    // Ratios 1.25, 1.5 and 2 all take the doubled copy. At 1.0, with no copy, or with one that
    // does not decode, the single picture is drawn.
    const Case cases[] = {
        {"res\\Skin\\Knob.gif", 1.0, single},   {"res\\Skin\\Knob.gif", 2.0, doubled},
        {"res\\Skin\\Knob.gif", 1.5, doubled},  {"res\\Skin\\Knob.gif", 1.25, doubled},
        {"res\\Skin\\Alone.gif", 2.0, single},  {"res\\Skin\\Odd.gif", 2.0, doubled},
        {"res\\Skin\\Broken.gif", 2.0, single},
    };
    for (const Case& test : cases) {
        CPicture picture;
        picture.Load(test.pPath);
        int nWidth = 0;
        int nHeight = 0;
        ASSERT_TRUE(picture.GetSize(nWidth, nHeight));
        // GetSize gives the picture's own 4 x 4 even when the 8 x 8 or 5 x 5 copy is the one
        // drawn.
        EXPECT_EQ(QSize(nWidth, nHeight), QSize(4, 4)) << test.pPath << " at " << test.dRatio;
        QImage target(QSize(6, 6) * test.dRatio, QImage::Format_ARGB32);
        target.setDevicePixelRatio(test.dRatio);
        target.fill(qRgb(255, 0, 0));
        QPainter painter(&target);
        ASSERT_TRUE(picture.Render(painter, QRect(0, 0, 4, 4), true));
        painter.end();
        // This is the last physical pixel of the 4 x 4 logical square: 4 x 2 - 1 = 7 at ratio 2, 5
        // at 1.5 and 4 at 1.25. The pixels just right of and below it must stay red.
        const QPoint lastInside(static_cast<int>(4 * test.dRatio) - 1, static_cast<int>(4 * test.dRatio) - 1);
        EXPECT_EQ(target.pixel(0, 0), test.expected) << test.pPath << " at " << test.dRatio;
        EXPECT_EQ(target.pixel(lastInside), test.expected) << test.pPath << " at " << test.dRatio;
        EXPECT_EQ(target.pixel(lastInside + QPoint(1, 0)), qRgb(255, 0, 0))
            << test.pPath << " at " << test.dRatio;
        EXPECT_EQ(target.pixel(lastInside + QPoint(0, 1)), qRgb(255, 0, 0))
            << test.pPath << " at " << test.dRatio;
    }
}
