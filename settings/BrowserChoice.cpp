#include "settings/BrowserChoice.h"

#include "platform/Browser.h"

namespace {

CBrowserState& SharedState()
{
    static CBrowserState s_state{CMyString("xdg-open"), false, true};
    return s_state;
}

bool s_bDetected = false;

} // namespace

void DetectDefaultBrowser()
{
    s_bDetected = true;
    const CBrowser browser = CBrowser::Detect();
    CBrowserState& state = SharedState();
    state.m_strProgram = browser.GetProgram();
    state.m_bFirefox = browser.IsFirefox();
    state.m_bFallback = browser.IsFallback();
}

// Asking the desktop takes a noticeable time (it runs a program), and only
// opening a page needs the answer: it is asked then, once.
const CBrowserState& GetBrowserState()
{
    if (!s_bDetected)
        DetectDefaultBrowser();
    return SharedState();
}

bool OpenInBrowser(const CMyString& strUrl)
{
    return CBrowser::Open(strUrl, [] { return GetBrowserState().m_strProgram; });
}
