/*
 * Moves a window by a caption drag. Start records the press point and the window's position. Each
 * Move that finds the pointer moved first hands the drag to the system, and otherwise moves the
 * window by the offset itself.
 */
#include "search/CaptionDrag.h"

#include <QWidget>
#include <QWindow>

void CCaptionDrag::Start(const QWidget* pWindow, QPoint globalPos)
{
    m_start = globalPos;
    m_windowStart = pWindow != nullptr ? pWindow->pos() : QPoint();
    m_bDragging = true;
}

void CCaptionDrag::Move(QWidget* pWindow, QPoint globalPos, bool bLeftButtonDown)
{
    if (!m_bDragging)
        return;
    // A move with the left button up, or with no window, ends the drag. This covers a release that
    // went elsewhere.
    if (!bLeftButtonDown || pWindow == nullptr) {
        m_bDragging = false;
        return;
    }
    const QPoint offset = globalPos - m_start;
    if (offset.isNull())
        return;
    // Once the system accepts the move it tracks the pointer itself, so this drag ends.
    if (QWindow* pHandle = pWindow->windowHandle(); pHandle != nullptr && pHandle->startSystemMove()) {
        m_bDragging = false;
        return;
    }
    pWindow->move(m_windowStart + offset);
}
