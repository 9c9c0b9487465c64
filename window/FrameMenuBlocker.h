// CFrameMenuBlocker: keeps context menus out of one window. Installed on the
// application, it swallows every right-click and context-menu request aimed
// at the window or any widget inside it before the widget sees it. Other
// windows (dialogs, the splash) are left alone. Not copyable.
#pragma once

#include <QObject>

class QWidget;

class CFrameMenuBlocker : public QObject
{
public:
    explicit CFrameMenuBlocker(QWidget& window);
    ~CFrameMenuBlocker() override;
    CFrameMenuBlocker(const CFrameMenuBlocker&) = delete;
    CFrameMenuBlocker& operator=(const CFrameMenuBlocker&) = delete;

    // Starts catching; until then, and after destruction, nothing is caught.
    void Install();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool IsInsideWindow(QObject* pObject) const;

    QWidget& m_window;
};
