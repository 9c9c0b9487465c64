// The picture gate: what a picture file gives, from a good icon to a few
// kilobytes that claim gigabytes of pixels, and the one log line a refusal or
// an undecodable file leaves.
#include "platform/picture/PictureGate.h"

#include "support/CoreApp.h"
#include "support/PictureFiles.h"
#include "support/SkinTestSupport.h"
#include "support/TestHome.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// The tree's rule: fitted into a 26 x 26 box, proportions kept, never enlarged.
QSize FitInto26(QSize picture)
{
    if (picture.width() <= 26 && picture.height() <= 26) {
        return picture;
    }
    return picture.scaled(26, 26, Qt::KeepAspectRatio);
}

struct GateCase
{
    const char* pWhat;
    const char* pName; // the file's name
    std::string strBytes;
    bool bFitInto26;  // else decoded at its own size
    QSize expected;   // invalid: a null image
    const char* pLog; // what the one log line says, or null for no line
    QRgb colour = 0;  // the centre pixel, when not 0
};

class PictureGateTest : public ::testing::Test
{
protected:
    PictureGateTest() { EnsureCoreApplication(); }

    QImage Decode(const GateCase& gate)
    {
        const std::filesystem::path path = m_home.Root() / gate.pName;
        WriteBytes(path, gate.strBytes);
        return gate.bFitInto26 ? CPictureGate::Decode(path, FitInto26) : CPictureGate::Decode(path);
    }

    CTestHome m_home;
    CPictureLog m_log;
};

TEST_F(PictureGateTest, EachKindOfFileGivesWhatItShould)
{
    const std::string strPng = SolidPng(64, 32, qRgb(0, 160, 0));
    const QRgb green = qRgb(0, 160, 0);
    const GateCase cases[] = {
        {"a normal icon decodes fitted into its box", "wide.png", strPng, true, QSize(26, 13), nullptr,
         green},
        {"at its own size without a rule", "wide2.png", strPng, false, QSize(64, 32), nullptr, green},
        {"a small icon is not enlarged", "small.png", SolidPng(16, 16, green), true, QSize(16, 16), nullptr,
         green},
        {"the content decides the format, not the name", "named.gif", strPng, true, QSize(26, 13), nullptr,
         green},
        {"an animated GIF gives its first frame", "anim.gif",
         MakeGif(2, 2, {qRgb(0, 0, 0), qRgb(0, 255, 0), qRgb(255, 0, 255)}, {{1, 1, 1, 1}, {2, 2, 2, 2}}, -1),
         false, QSize(2, 2), nullptr, qRgb(0, 255, 0)},
        {"a header claiming 5600 x 5600 is refused", "claim.png", PngClaimingSize(5600, 5600), true, QSize(),
         "refused, 5600 x 5600"},
        {"a few kilobytes that decode to 5600 x 5600 are refused", "bomb.png",
         MonoPng(5600, 5600, qRgb(255, 0, 255)), true, QSize(), "refused, 5600 x 5600"},
        {"one side too long", "long.png", PngClaimingSize(4097, 1), false, QSize(), "refused, 4097 x 1"},
        {"too many pixels in all", "many.png", PngClaimingSize(4000, 4001), true, QSize(),
         "refused, 4000 x 4001"},
        {"a GIF claiming a huge screen", "huge.gif",
         MakeGif(5600, 5600, {qRgb(0, 0, 0), green}, {std::vector<uint8_t>(4, 1)}, -1), true, QSize(),
         "refused, 5600 x 5600"},
        {"a truncated file", "cut.png", strPng.substr(0, strPng.size() / 2), true, QSize(), "not decoded"},
        {"garbage", "junk.png", "this is no picture at all", true, QSize(), "not decoded"},
        {"an empty file", "empty.png", "", true, QSize(), "not decoded"},
    };
    for (const GateCase& gate : cases) {
        SCOPED_TRACE(gate.pWhat);
        CPictureLog::Clear();
        const QImage image = Decode(gate);
        const std::vector<std::string> lines = CPictureLog::Lines();
        if (!gate.expected.isValid()) {
            EXPECT_TRUE(image.isNull());
        } else {
            EXPECT_EQ(image.size(), gate.expected);
            EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        }
        if (gate.colour != 0 && !image.isNull()) {
            EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), gate.colour);
        }
        if (gate.pLog == nullptr) {
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(gate.pLog), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(gate.pName), std::string::npos) << lines[0];
        }
    }
}

TEST_F(PictureGateTest, AMissingFileIsNullWithoutALine)
{
    EXPECT_TRUE(CPictureGate::Decode(m_home.Root() / "none.png").isNull());
    EXPECT_TRUE(CPictureGate::Decode(m_home.Root()).isNull()) << "a folder";
    EXPECT_TRUE(CPictureGate::Decode({}).isNull());
    EXPECT_TRUE(CPictureLog::Lines().empty());
}

// A bomb refused from its header costs no decoding: far less time than
// decoding it does, and no memory to speak of.
TEST_F(PictureGateTest, ABombIsRefusedBeforeDecoding)
{
    const std::filesystem::path path = m_home.Root() / "bomb.png";
    WriteBytes(path, MonoPng(5600, 5600, qRgb(255, 0, 255)));
    EXPECT_LT(std::filesystem::file_size(path), 50'000u);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(CPictureGate::Decode(path, FitInto26).isNull());
    }
    EXPECT_LT(timer.elapsed(), 200) << "twenty refusals";
}

} // namespace
