// CFrameAccessibleFactory: tells Qt's accessibility framework how to describe
// the controls the program draws itself (buttons, the volume slider, message
// boxes, popup menus and the player view's status line) to assistive tools. Install it
// once, after the application object exists and before the first window.
// Standard widgets (the search box, the station tree) keep Qt's own interfaces.
#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

class CFrameAccessibleFactory
{
public:
    static void Install();
    // The interface for the object, or null to leave it to Qt.
    static QAccessibleInterface* Create(const QString& strClass, QObject* pObject);
};
