/*
 * Maps message ids to handlers; Dispatch runs the handler for a CMessageEvent and stores its
 * return value as the event's result.
 */
#include "platform/MessageMap.h"

#include "platform/MessageEvent.h"

void CMessageMap::Add(unsigned uMessage, Handler handler)
{
    // Id 0 or an empty handler is ignored, and adding an id again replaces its handler.
    if (uMessage != 0 && handler)
        m_handlers[uMessage] = std::move(handler);
}

bool CMessageMap::Dispatch(QEvent* pEvent) const
{
    CMessageEvent* pMessage = CMessageEvent::FromEvent(pEvent);
    if (pMessage == nullptr)
        return false;
    const auto it = m_handlers.find(pMessage->GetMessage());
    if (it == m_handlers.end())
        return false;
    pMessage->SetResult(it->second(pMessage->GetWParam(), pMessage->GetLParam()));
    return true;
}
