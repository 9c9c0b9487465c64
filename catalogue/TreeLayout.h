// CTreeLayout: where the station tree puts things in a row, and the narrowest
// the tree pane may be. A row holds, left to right: the indentation of its
// level, a 26 x 26 box for the item's icon and the item's text rectangle,
// which runs to the right edge; the selected row ends in a square that opens
// the tree's menu. Pure arithmetic; no state.
#pragma once

#include <QRect>
#include <QSize>

class CTreeLayout
{
public:
    static constexpr int kIndent = 19;
    static constexpr int kIconBox = 26;
    // From the start of a level to the icon box, and from the box to the text.
    static constexpr int kIconMargin = 2;
    static constexpr int kTextGap = 2;
    static constexpr int kMinimumWidth = 180;
    // The square at the right end of the selected row that opens the tree's menu.
    static constexpr int kMenuBox = 22;

    // The text rectangle of an item at nDepth (0 for the top level) in row.
    static QRect TextRect(const QRect& row, int nDepth);
    // Where a picture of that size goes: at its own size, in the icon box whose
    // right edge is the text's left edge, vertically centred on the row; a
    // picture smaller than the box is centred in it (integer halves).
    static QRect IconRect(const QRect& text, QSize picture);
    // The line the caption is drawn in, top-aligned, one pixel left of the text
    // rectangle: placed so that the band of its capital letters (nCapHeight
    // above the baseline) is centred on the icon box, whatever the font's
    // ascent (nAscent) and descent (nDescent) around it.
    static QRect CaptionRect(const QRect& text, int nAscent, int nDescent, int nCapHeight);
    // The selection band: from the left edge of the tree to the row's right
    // edge, as high as the text rectangle.
    static QRect SelectionRect(const QRect& row, const QRect& text);
    // The menu square of a row: at its right end, vertically centred.
    static QRect MenuRect(const QRect& row);
    // When the pane is narrower than kMinimumWidth, the widths that put it back
    // (nOther: what the other pane gets of nTotal). False when it is wide enough.
    static bool SnapWidths(int nWidth, int nTotal, int& nTree, int& nOther);
};
