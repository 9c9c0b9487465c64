/*
 * Computes the rectangles of the search bar's controls from their sizes and the bar's width and
 * height, without touching any widget. The caption buttons are stacked leftwards from the right
 * edge. The edit box, the search button and the notices that are present are stacked rightwards
 * from kGroupLeft. The title fills what lies between the two.
 */
#include "search/SearchBarLayout.h"

#include <algorithm>

namespace {

int RightOf(const QRect& rect)
{
    // This is the first column past the rectangle, unlike QRect::right(), which is one less.
    return rect.left() + rect.width();
}

} // namespace

CSearchBarLayout::CCaptionButtons CSearchBarLayout::PlaceCaptionButtons(int nBarWidth, QSize close,
                                                                        QSize maximize, QSize minimize)
{
    CCaptionButtons buttons;
    // Close sits kCaptionRightMargin in from the right edge, and each further button is
    // kCaptionGap left of the one before. With width 500 and a close 20 wide, close starts at 480
    // minus the margin.
    buttons.close = QRect(QPoint(nBarWidth - close.width() - kCaptionRightMargin, kCaptionTop), close);
    buttons.maximize =
        QRect(QPoint(buttons.close.left() - maximize.width() - kCaptionGap, kCaptionTop), maximize);
    buttons.minimize =
        QRect(QPoint(buttons.maximize.left() - minimize.width() - kCaptionGap, kCaptionTop), minimize);
    return buttons;
}

CSearchBarLayout::CLeftGroup CSearchBarLayout::PlaceLeftGroup(QSize edit, QSize search,
                                                              std::optional<QSize> lists,
                                                              std::optional<QSize> version)
{
    CLeftGroup group;
    int nX = kGroupLeft;
    // The edit keeps its own width but always gets kEditHeight.
    group.edit = QRect(nX, kGroupTop, edit.width(), kEditHeight);
    nX = RightOf(group.edit) + kGroupGap;
    group.search = QRect(QPoint(nX, kGroupTop), search);
    nX += search.width() + kGroupGap;
    if (lists) {
        group.lists = QRect(QPoint(nX, kGroupTop), *lists);
        nX += lists->width() + kGroupGap;
    }
    if (version)
        group.version = QRect(QPoint(nX, kGroupTop), *version);
    return group;
}

void CSearchBarLayout::PlaceNotices(const QRect& search, unsigned uFlags, QRect& lists, QRect& version)
{
    int nX = RightOf(search);
    // Bits 1 and 2 are CUpdateNotice's kNoticeLists and kNoticeVersion. Only flagged rectangles
    // move, keeping their size, and the version notice follows the lists notice only when that one
    // is flagged too.
    if (uFlags & 1) {
        lists.moveTopLeft(QPoint(nX + kNoticeGap, search.top()));
        nX = RightOf(lists);
    }
    if (uFlags & 2)
        version.moveTopLeft(QPoint(nX + kNoticeGap, search.top()));
}

QRect CSearchBarLayout::PlaceTitle(int nGroupRight, int nMinimizeLeft, int nBarHeight, int nTextHeight)
{
    const int nLeft = nGroupRight + kTitleMargin;
    // Clamped so a squeezed title gets width 0, not a negative one. With group right 300, minimise
    // left 310 and margin 8, the left is 308 and the width is max(0, 302 - 308) = 0.
    const int nWidth = std::max(0, (nMinimizeLeft - kTitleMargin) - nLeft);
    // Centred vertically; integer division puts an odd spare pixel below the text.
    return QRect(nLeft, (nBarHeight - nTextHeight) / 2, nWidth, nTextHeight);
}
