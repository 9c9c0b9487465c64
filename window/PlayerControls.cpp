/*
 * Builds the two sets of makers that a player view is constructed with. Engines makes CMediaPlayer
 * and CWebView, and StandIns makes CMediaPlayerStandIn and CWebViewStandIn. Each maker is a
 * capture-free lambda that only constructs its control under the given parent, so a returned set
 * can be copied and kept after the call.
 */
#include "window/PlayerControls.h"

#include "media/MediaPlayer.h"
#include "media/MediaPlayerStandIn.h"
#include "web/WebView.h"
#include "web/WebViewStandIn.h"

CPlayerControls CPlayerControls::Engines()
{
    CPlayerControls controls;
    // The engine itself comes later (CMediaPlayer::Prepare), after the window is up.
    controls.m_createMediaPlayer = [](QWidget* pParent) -> CMediaControl* {
        return new CMediaPlayer(pParent);
    };
    controls.m_createWebBrowser = [](QWidget* pParent) -> CWebControl* { return new CWebView(pParent); };
    return controls;
}

CPlayerControls CPlayerControls::StandIns()
{
    CPlayerControls controls;
    // Same shape as Engines, so the view cannot tell which set it was given.
    controls.m_createMediaPlayer = [](QWidget* pParent) -> CMediaControl* {
        return new CMediaPlayerStandIn(pParent);
    };
    controls.m_createWebBrowser = [](QWidget* pParent) -> CWebControl* {
        return new CWebViewStandIn(pParent);
    };
    return controls;
}
