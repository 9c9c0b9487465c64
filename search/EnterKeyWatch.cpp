/*
 * Tracks whether Enter, either Return or the keypad key, is held. It watches every key event of
 * the application through an event filter installed for the object's lifetime. The flag clears
 * when the application loses activation, since the release may then go to another program.
 */
#include "search/EnterKeyWatch.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

bool IsEnterKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

} // namespace

CEnterKeyWatch::CEnterKeyWatch()
{
    // Without an application instance no filter is installed, and the flag stays false.
    if (QCoreApplication* pApplication = QCoreApplication::instance())
        pApplication->installEventFilter(this);
}

CEnterKeyWatch::~CEnterKeyWatch()
{
    if (QCoreApplication* pApplication = QCoreApplication::instance())
        pApplication->removeEventFilter(this);
}

bool CEnterKeyWatch::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        // A held key repeats as release and press pairs; only the real ones count.
        if (IsEnterKey(*pKey) && !pKey->isAutoRepeat())
            m_bDown = pEvent->type() == QEvent::KeyPress;
        break;
    }
    case QEvent::ApplicationDeactivate:
        m_bDown = false;
        break;
    default:
        break;
    }
    // The watch only observes: every event goes on to its target.
    return QObject::eventFilter(pWatched, pEvent);
}
