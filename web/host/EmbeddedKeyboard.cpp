/*
 * Switches key events on and off for the watched widget's X11 window. On X11 the constructor turns
 * them off and installs a Qt and a native event filter. The native one follows focus changes on
 * that window and calls Listen to match. The Qt one, on a mouse press while m_bFocused is false,
 * calls TakeFocus, which listens at once and asks the X server for the focus.
 */
#include "web/host/EmbeddedKeyboard.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* X11Connection()
{
    auto* pX11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return pX11 != nullptr ? pX11->connection() : nullptr;
}

// A focus event sent only because the pointer is over the window says
// nothing about where the keys go.
bool MovesFocus(uint8_t uDetail)
{
    return uDetail != XCB_NOTIFY_DETAIL_POINTER && uDetail != XCB_NOTIFY_DETAIL_POINTER_ROOT &&
           uDetail != XCB_NOTIFY_DETAIL_NONE;
}

} // namespace

CEmbeddedKeyboard::CEmbeddedKeyboard(QWidget& widget) : QObject(&widget), m_widget(widget)
{
    if (X11Connection() == nullptr)
        return;
    Listen(false);
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
}

CEmbeddedKeyboard::~CEmbeddedKeyboard()
{
    if (qApp != nullptr)
        qApp->removeNativeEventFilter(this);
}

bool CEmbeddedKeyboard::nativeEventFilter(const QByteArray& eventType, void* pMessage, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* pEvent = static_cast<const xcb_generic_event_t*>(pMessage);
    // The top bit marks an event sent by another client; masking it lets such focus events count
    // too.
    const uint8_t uType = pEvent->response_type & 0x7f;
    if (uType != XCB_FOCUS_IN && uType != XCB_FOCUS_OUT)
        return false;
    const auto* pFocus = static_cast<const xcb_focus_in_event_t*>(pMessage);
    // Only the watched window's own focus changes count.
    if (pFocus->event == static_cast<xcb_window_t>(m_widget.winId()) && MovesFocus(pFocus->detail))
        Listen(uType == XCB_FOCUS_IN);
    return false;
}

bool CEmbeddedKeyboard::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::MouseButtonPress && pWatched->isWindowType() && !m_bFocused)
        TakeFocus();
    return QObject::eventFilter(pWatched, pEvent);
}

void CEmbeddedKeyboard::Listen(bool bKeys)
{
    m_bFocused = bKeys;
    xcb_connection_t* pConnection = X11Connection();
    const auto window = static_cast<xcb_window_t>(m_widget.winId());
    xcb_get_window_attributes_reply_t* pReply =
        xcb_get_window_attributes_reply(pConnection, xcb_get_window_attributes(pConnection, window), nullptr);
    if (pReply == nullptr)
        return;
    const uint32_t keys = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
    // Only the two key bits change; the rest of the mask this client selected is kept, so button
    // presses stay selected when keys go off.
    const uint32_t mask = bKeys ? (pReply->your_event_mask | keys) : (pReply->your_event_mask & ~keys);
    std::free(pReply);
    xcb_change_window_attributes(pConnection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(pConnection);
}

void CEmbeddedKeyboard::TakeFocus()
{
    xcb_connection_t* pConnection = X11Connection();
    // Listening starts now, not when the FocusIn event comes back; that event's Listen(true) then
    // changes nothing.
    Listen(true);
    // With revert-to-parent, the focus falls back to the holding window if this one becomes
    // unviewable.
    xcb_set_input_focus(pConnection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(m_widget.winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(pConnection);
}
