/*
 * Logs each control call as one entry, the call name followed by its value as text, so a test can
 * compare the calls in order. Setters also keep their value for the matching getter. Recording and
 * saving succeed or fail by the failure text a test set.
 */
#include "media/MediaPlayerStandIn.h"

#include <cstdio>

CMyString CMediaPlayerStandIn::GetCallText() const
{
    CMyString strText;
    // Puts "; " only between entries, so two entries give "play; stop" and no entries give an
    // empty text.
    for (const CMyString& strCall : m_calls) {
        if (!strText.IsEmpty())
            strText += "; ";
        strText += strCall;
    }
    return strText;
}

void CMediaPlayerStandIn::put_URL(const CMyString& strUrl)
{
    m_strUrl = strUrl;
    Log("URL", strUrl);
}

void CMediaPlayerStandIn::put_fullScreen(bool bFullScreen)
{
    m_bFullScreen = bFullScreen;
    Log("fullScreen", bFullScreen);
}

bool CMediaPlayerStandIn::launchURL(const CMyString& strUrl)
{
    Log("launchURL", strUrl);
    return !strUrl.IsEmpty();
}

void CMediaPlayerStandIn::put_volume(int nVolume)
{
    m_nVolume = nVolume;
    Log("volume", nVolume);
}

void CMediaPlayerStandIn::put_mute(bool bMute)
{
    m_bMute = bMute;
    Log("mute", bMute);
}

void CMediaPlayerStandIn::Shift(double dSeconds)
{
    char text[32];
    // %g prints the shortest form, so -10.0 logs as "shift -10" and 2.5 as "shift 2.5".
    std::snprintf(text, sizeof text, "%g", dSeconds);
    Log("shift", text);
}

bool CMediaPlayerStandIn::StartRecording(const CMyString& strStation, CMyString& strError)
{
    Log("record", strStation);
    // An empty failure text both clears strError and marks the recording as started.
    strError = m_strFailure;
    m_bRecording = m_strFailure.IsEmpty();
    NotifyChanged();
    return m_bRecording;
}

void CMediaPlayerStandIn::StopRecording()
{
    Log("stopRecording");
    m_bRecording = false;
    NotifyChanged();
}

bool CMediaPlayerStandIn::SaveRecent(Recent what, const CMyString& strStation, CMyString& strError)
{
    CMyString strValue(what == Recent::kLastSong ? "song " : "minutes ");
    strValue += strStation;
    Log("saveRecent", strValue);
    strError = m_strFailure;
    return m_strFailure.IsEmpty();
}

void CMediaPlayerStandIn::Log(const char* pCall, const CMyString& strValue)
{
    CMyString strEntry(pCall);
    if (!strValue.IsEmpty()) {
        strEntry += " ";
        strEntry += strValue;
    }
    m_calls.push_back(strEntry);
}

void CMediaPlayerStandIn::Log(const char* pCall, int nValue)
{
    CMyString strValue;
    // Booleans also reach this overload by promotion to int, so true logs as "1", as in
    // "fullScreen 1".
    strValue.AppendInt(nValue);
    Log(pCall, strValue);
}
