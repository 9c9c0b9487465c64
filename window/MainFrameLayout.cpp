/*
 * Window geometry as pure arithmetic: the window's rectangle on a work area, the splitter's
 * rectangle in the client, and where the player controls start.
 */
#include "window/MainFrameLayout.h"

#include <algorithm>

QRect CMainFrameLayout::WindowGeometry(const QRect& workArea)
{
    // On an 800 x 600 work area at (0, 0) the window is 800 x 600 at (0, 0); on 1920 x 1040 it is
    // 1010 x 640 at (455, 200).
    const int nWidth = std::min(kWidth, workArea.width());
    const int nHeight = std::min(kHeight, workArea.height());
    // Centred in the work area itself, which need not start at (0, 0).
    const int nX = workArea.left() + std::max(0, (workArea.width() - nWidth) / 2);
    const int nY = workArea.top() + std::max(0, (workArea.height() - nHeight) / 2);
    return QRect(nX, nY, nWidth, nHeight);
}

QRect CMainFrameLayout::SplitterRect(const QSize& client)
{
    return QRect(QPoint(kInsetLeft, kInsetTop),
                 QPoint(client.width() - kInsetRight - 1, client.height() - kInsetBottom - 1));
}

int CMainFrameLayout::FirstControlLeft(int nPresetRight)
{
    return std::max(nPresetRight, kMinimumPresetRight) + kControlGap;
}
