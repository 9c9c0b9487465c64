/*
 * Turns a client size into child rectangles using fixed offsets. Every rectangle passes through
 * Box, so small sizes give zero widths or heights instead of negative ones. The constructor fixes
 * the labels and the player area, and the getters derive the media player and browser rectangles
 * from the player area.
 */
#include "window/PlayerLayout.h"

#include <algorithm>

namespace {

// A rectangle whose sizes never go below zero, however small the client area.
QRect Box(int nX, int nY, int nWidth, int nHeight)
{
    return QRect(nX, nY, std::max(0, nWidth), std::max(0, nHeight));
}

} // namespace

CPlayerLayout::CPlayerLayout(int cx, int cy, bool bLabels)
{
    if (!bLabels) {
        m_playerArea = Box(0, 0, cx + 1, cy);
        return;
    }
    // Example: cx 400, cy 300 gives nHalf 200 and nTop 278. The status label is at x -3 and is 100
    // wide. The station label is at x 94 and is 309 wide. The player area is 401x275.
    const int nHalf = cx / 2;
    const int nTop = cy - kStatusLineOffset;
    m_statusLabel = Box(-3, nTop, nHalf - 100, kStatusLineHeight);
    m_stationLabel = Box(nHalf - 106, nTop, cx - (nHalf - 106) + 3, kStatusLineHeight);
    m_playerArea = Box(0, 0, cx + 1, cy - kStatusLineHeight);
}

void CPlayerLayout::SnapColumns(int nAvailable, int& nTreeWidth, int& nViewWidth)
{
    // The view always gets the full minimum: with nAvailable 500 the tree gets 320, and with
    // nAvailable 100 the tree gets 0 while the view still gets 180.
    nViewWidth = kMinimumPaneWidth;
    nTreeWidth = std::max(0, nAvailable - kMinimumPaneWidth);
}

QRect CPlayerLayout::GetMediaPlayer() const
{
    return Box(m_playerArea.x(), m_playerArea.y(), m_playerArea.width(),
               m_playerArea.height() + kMediaExtraHeight);
}

QRect CPlayerLayout::GetBrowser() const
{
    const QRect region = GetBrowserRegion();
    // For a 401x275 player area the browser is 421x281 at the area's origin, 20 pixels wider than
    // its region.
    return Box(m_playerArea.x(), m_playerArea.y(), region.width() + kBrowserExtraWidth, region.height());
}

QRect CPlayerLayout::GetBrowserRegion() const
{
    return Box(0, 0, m_playerArea.width(), m_playerArea.height() + kBrowserExtraHeight);
}
