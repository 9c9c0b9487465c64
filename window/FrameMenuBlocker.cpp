/*
 * Filters every event the application delivers and drops right-button presses, releases and
 * double-clicks, as well as context-menu events, when their target is one window or a widget
 * inside it. Nothing is caught until Install runs, and the destructor removes the filter.
 */
#include "window/FrameMenuBlocker.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

CFrameMenuBlocker::CFrameMenuBlocker(QWidget& window) : m_window(window) {}

CFrameMenuBlocker::~CFrameMenuBlocker()
{
    // The application object may already be gone when this object is destroyed.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
}

void CFrameMenuBlocker::Install()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->installEventFilter(this);
}

bool CFrameMenuBlocker::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const QEvent::Type type = pEvent->type();
    const bool bMouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                        type == QEvent::MouseButtonRelease;
    const bool bRightClick = bMouse && static_cast<QMouseEvent*>(pEvent)->button() == Qt::RightButton;
    if ((bRightClick || type == QEvent::ContextMenu) && IsInsideWindow(pWatched)) {
        // Returning true ends delivery, so the widget never gets the event.
        return true;
    }
    return QObject::eventFilter(pWatched, pEvent);
}

bool CFrameMenuBlocker::IsInsideWindow(QObject* pObject) const
{
    auto* pWidget = qobject_cast<QWidget*>(pObject);
    // isAncestorOf does not cross into other top-level windows, so dialogs are not caught.
    return pWidget != nullptr && (pWidget == &m_window || m_window.isAncestorOf(pWidget));
}
