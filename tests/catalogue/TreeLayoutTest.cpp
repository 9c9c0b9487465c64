// Where the station tree puts an item's icon and caption, and the narrowest
// width of its pane.
#include "catalogue/TreeLayout.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(TreeLayout, TextStartsBehindTheIconBoxOfItsLevel)
{
    const QRect row(0, 56, 300, 28);
    const QRect top = CTreeLayout::TextRect(row, 0);
    const QRect nested = CTreeLayout::TextRect(row, 2);
    EXPECT_EQ(top.left(), CTreeLayout::kIconMargin + CTreeLayout::kIconBox + CTreeLayout::kTextGap);
    EXPECT_EQ(nested.left(), top.left() + 2 * CTreeLayout::kIndent);
    EXPECT_EQ(top.top(), 56);
    EXPECT_EQ(top.bottom(), row.bottom());
    EXPECT_EQ(top.right(), row.right());
    // The selection spans the row.
    EXPECT_EQ(CTreeLayout::SelectionRect(row, nested), QRect(0, 56, 300, 28));
}

TEST(TreeLayout, IconsAreCentredInTheBoxLeftOfTheText)
{
    const QRect text(40, 100, 200, 30); // (30 - 26) / 2 = 2: the box's top is 102
    struct Case
    {
        QSize picture;
        QRect expected;
    };
    for (const Case& check :
         {Case{QSize(26, 26), QRect(14, 102, 26, 26)}, Case{QSize(16, 16), QRect(19, 107, 16, 16)},
          Case{QSize(15, 9), QRect(19, 110, 15, 9)}, Case{QSize(32, 40), QRect(14, 102, 32, 40)}}) {
        EXPECT_EQ(CTreeLayout::IconRect(text, check.picture), check.expected)
            << check.picture.width() << "x" << check.picture.height();
    }
}

// The caption's line starts one pixel left of the text and is one font line
// high; its capitals (the nCapHeight rows above the baseline) are centred on
// the icon box, half a pixel low where the parities differ, for any font.
TEST(TreeLayout, TheCaptionsCapitalsAreCentredOnTheIconBox)
{
    struct Case
    {
        QRect text;
        int nAscent;
        int nDescent;
        int nCapHeight;
        int nBaseline; // expected: the row just below the capitals
    };
    // Rows 28 high put the box at top + 1 (rows 1..26, middle 13.5).
    for (const Case& check :
         {Case{QRect(40, 0, 200, 28), 10, 3, 7, 18}, Case{QRect(40, 0, 200, 28), 13, 3, 10, 19},
          Case{QRect(40, 56, 200, 28), 19, 5, 15, 78}, Case{QRect(40, 0, 200, 28), 30, 8, 24, 26},
          Case{QRect(40, 100, 200, 30), 12, 3, 9, 120}}) {
        SCOPED_TRACE(check.nCapHeight);
        const QRect caption =
            CTreeLayout::CaptionRect(check.text, check.nAscent, check.nDescent, check.nCapHeight);
        EXPECT_EQ(caption.left(), check.text.left() - 1);
        EXPECT_EQ(caption.width(), check.text.width());
        EXPECT_EQ(caption.height(), check.nAscent + check.nDescent);
        EXPECT_EQ(caption.top() + check.nAscent, check.nBaseline);
        // Twice the middles: the capitals' rows and the icon box's rows.
        const int nCaps = 2 * check.nBaseline - check.nCapHeight - 1;
        const QRect box =
            CTreeLayout::IconRect(check.text, QSize(CTreeLayout::kIconBox, CTreeLayout::kIconBox));
        EXPECT_LE(std::abs(nCaps - (box.top() + box.bottom())), 1);
    }
}

TEST(TreeLayout, ANarrowPaneSnapsBackTo180Pixels)
{
    int nTree = -1;
    int nOther = -1;
    EXPECT_FALSE(CTreeLayout::SnapWidths(180, 800, nTree, nOther));
    EXPECT_EQ(nTree, -1);
    EXPECT_TRUE(CTreeLayout::SnapWidths(179, 800, nTree, nOther));
    EXPECT_EQ(nTree, 180);
    EXPECT_EQ(nOther, 620);
    EXPECT_TRUE(CTreeLayout::SnapWidths(50, 100, nTree, nOther));
    EXPECT_EQ(nOther, 0);
}

} // namespace
