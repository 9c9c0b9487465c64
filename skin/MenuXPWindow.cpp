/*
 * Shows a CMenuXP in a frameless popup and runs a local event loop until the user makes a choice
 * or dismisses the menu. Mouse moves and arrow keys change the highlighted index through Select,
 * which repaints and announces it. Choose and Dismiss store the result and close the window, and
 * the resulting hide quits the loop that Track waits in. The menu itself draws each entry into the
 * rectangle this layout gives.
 */
#include "skin/MenuXPWindow.h"

#include "skin/ColourConvert.h"
#include "skin/MenuXP.h"
#include "skin/MenuXPWindowAccessible.h"

#include <QAccessible>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

// Moves rect so that it lies inside area wherever it can.
QRect KeepInside(QRect rect, const QRect& area)
{
    // An empty area leaves the rectangle as it is. The right and bottom edges are pulled in first
    // and the left and top second, so a menu larger than the area keeps its top-left corner
    // visible. For example, with an area 1920 wide, a rectangle at x 1800 and 200 wide moves to x
    // 1720.
    if (area.isEmpty())
        return rect;
    if (rect.right() > area.right())
        rect.moveRight(area.right());
    if (rect.bottom() > area.bottom())
        rect.moveBottom(area.bottom());
    if (rect.left() < area.left())
        rect.moveLeft(area.left());
    if (rect.top() < area.top())
        rect.moveTop(area.top());
    return rect;
}

} // namespace

CMenuXPWindow::CMenuXPWindow(const CMenuXP& menu, QWidget* pOwner)
    : QWidget(pOwner, Qt::Popup | Qt::FramelessWindowHint), m_menu(menu), m_layout(menu.Arrange())
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    resize(m_layout.GetSize());
}

CMenuXPWindow::~CMenuXPWindow() = default;

int CMenuXPWindow::Track(QPoint screenPos)
{
    // Resetting here means a repeated Track starts with no choice.
    m_nResult = 0;
    QRect placed(screenPos, m_layout.GetSize());
    // The screen under the point is used first, and the widget's own screen when the point lies on
    // none.
    const QScreen* pScreen = QGuiApplication::screenAt(screenPos);
    if (pScreen == nullptr)
        pScreen = screen();
    if (pScreen != nullptr)
        placed = KeepInside(placed, pScreen->availableGeometry());
    move(placed.topLeft());
    QEventLoop loop;
    m_pLoop = &loop;
    show();
    setFocus(Qt::PopupFocusReason);
    // The loop runs only if the window actually showed, since otherwise no hide would ever quit
    // it.
    if (isVisible())
        loop.exec();
    m_pLoop = nullptr;
    hide();
    return m_nResult;
}

QRect CMenuXPWindow::GetItemRect(int nIndex) const
{
    const std::vector<QRect>& rects = m_layout.GetItemRects();
    if (nIndex < 0 || nIndex >= static_cast<int>(rects.size()))
        return QRect();
    return rects[static_cast<size_t>(nIndex)];
}

int CMenuXPWindow::ItemAt(QPoint pos) const
{
    const std::vector<QRect>& rects = m_layout.GetItemRects();
    for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(pos))
            return static_cast<int>(i);
    }
    return -1;
}

bool CMenuXPWindow::IsSelectable(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_menu.GetMenuItemCount())
        return false;
    const CMenuXP::CEntry& entry = m_menu.GetEntry(nIndex);
    if (entry.uFlags & CMenuXP::kSeparator)
        return false;
    return !(entry.pItem && entry.pItem->CarriesSignature() &&
             (entry.pItem->m_bSeparator || entry.pItem->m_bSideBar));
}

void CMenuXPWindow::Select(int nIndex)
{
    // An index that cannot be highlighted clears the highlight. An unchanged selection returns
    // early, so nothing is repainted or announced twice.
    if (!IsSelectable(nIndex))
        nIndex = -1;
    if (nIndex == m_nSelected)
        return;
    m_nSelected = nIndex;
    update();
    AnnounceSelection();
}

// A screen reader reads the highlighted entry as it reads a focused control.
void CMenuXPWindow::AnnounceSelection()
{
    const int nChild = CMenuXPWindowAccessible::ChildIndex(m_menu, m_nSelected);
    if (!QAccessible::isActive() || nChild < 0)
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(nChild);
    QAccessible::updateAccessibility(&event);
}

void CMenuXPWindow::MoveSelection(int nStep)
{
    const int nCount = m_menu.GetMenuItemCount();
    int nIndex = m_nSelected;
    for (int nTried = 0; nTried < nCount; ++nTried) {
        // With nothing selected, Down starts at the first entry and Up at the last; otherwise the
        // index wraps. Adding nCount keeps the remainder non-negative: with 3 entries at 0, a step
        // of -1 gives (0 - 1 + 3) % 3 = 2. After nCount tries with nothing selectable, the
        // selection stays as it was.
        nIndex = nIndex < 0 ? (nStep > 0 ? 0 : nCount - 1) : (nIndex + nStep + nCount) % nCount;
        if (IsSelectable(nIndex)) {
            Select(nIndex);
            return;
        }
    }
}

void CMenuXPWindow::Choose(int nIndex)
{
    if (!m_menu.IsChoosable(nIndex))
        return;
    // The result is stored before closing, because the close hides the window, its hideEvent ends
    // the loop, and Track then returns m_nResult.
    m_nResult = m_menu.GetEntry(nIndex).nId;
    close();
}

void CMenuXPWindow::Dismiss()
{
    m_nResult = 0;
    close();
}

void CMenuXPWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor background = ToQColor(m_menu.GetBackgroundColour());
    painter.fillRect(rect(), background);
    painter.setPen(background.lighter(220));
    // A one-pixel border lighter than the background is drawn just inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect client = m_layout.GetClientRect();
    for (int nX : m_layout.GetBarLines()) {
        // Each column divider is a dark line followed by a light one, which gives an etched look.
        painter.fillRect(nX, client.top(), 1, client.height(), background.darker(170));
        painter.fillRect(nX + 1, client.top(), 1, client.height(), background.lighter(170));
    }
    // The clip keeps entries off the border, and the client area is passed on so a side bar can
    // fill its full height.
    painter.setClipRect(client);
    for (int i = 0; i < m_menu.GetMenuItemCount(); ++i) {
        m_menu.DrawItem(painter, m_menu.GetEntry(i), GetItemRect(i), m_menu.StateOf(i, i == m_nSelected),
                        client);
    }
}

void CMenuXPWindow::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPoint pos = pEvent->position().toPoint();
    // Moves outside the window keep the highlight; leaveEvent is what clears it.
    if (rect().contains(pos))
        Select(ItemAt(pos));
}

void CMenuXPWindow::mousePressEvent(QMouseEvent* pEvent)
{
    // A press outside the popup ends the menu without a choice.
    if (!rect().contains(pEvent->position().toPoint()))
        Dismiss();
}

void CMenuXPWindow::mouseReleaseEvent(QMouseEvent* pEvent)
{
    const QPoint pos = pEvent->position().toPoint();
    if (pEvent->button() == Qt::LeftButton && rect().contains(pos))
        Choose(ItemAt(pos));
}

void CMenuXPWindow::keyPressEvent(QKeyEvent* pEvent)
{
    switch (pEvent->key()) {
    case Qt::Key_Up:
        MoveSelection(-1);
        break;
    case Qt::Key_Down:
        MoveSelection(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Choose(m_nSelected);
        break;
    case Qt::Key_Escape:
        Dismiss();
        break;
    default:
        break;
    }
    // Every key is accepted, including unhandled ones, so none reach the owner while the menu is
    // open.
    pEvent->accept();
}

void CMenuXPWindow::leaveEvent(QEvent*)
{
    Select(-1);
}

void CMenuXPWindow::hideEvent(QHideEvent*)
{
    // Any hide ends the waiting loop, and Track returns whatever result is stored by then.
    if (m_pLoop != nullptr)
        m_pLoop->quit();
}
