/*
 * Keeps one play state that the engine's reports move along: connecting, then buffering, then
 * playing, with branches to paused, stopped, finished and error. GetStatus turns that state into
 * the user's text. OnOpening starts each address: it sets the state to connecting and clears every
 * other field, which then fill again as reports arrive. m_bStarted records that playback has
 * begun, so that a resume or the end of a wait returns to playing rather than to buffering. A
 * cause named by the log wins over the engine's own error text.
 */
#include "media/engine/MediaState.h"

#include "media/engine/MediaError.h"

void CMediaState::OnOpening()
{
    m_nPlayState = CMediaControl::kConnecting;
    m_bLive = false;
    m_bStarted = false;
    m_bEnded = false;
    m_nBufferPercent = 0;
    m_strTitle.Empty();
    m_strCause.Empty();
    m_strError.Empty();
}

// Only connecting moves on to buffering; a state already reached, such as paused or error, is
// kept.
void CMediaState::OnOpened(bool bLive)
{
    m_bLive = bLive;
    if (m_nPlayState == CMediaControl::kConnecting)
        m_nPlayState = CMediaControl::kBuffering;
}

void CMediaState::OnPlaybackStarted()
{
    if (m_nPlayState == CMediaControl::kConnecting || m_nPlayState == CMediaControl::kBuffering) {
        m_bStarted = true;
        m_nPlayState = CMediaControl::kPlaying;
    } else if (m_nPlayState == CMediaControl::kPaused) {
        // Paused while it buffered: it plays once it goes on.
        m_bStarted = true;
    }
}

void CMediaState::OnBuffering(bool bWaiting, int nPercent)
{
    // The percent is clamped to 0..100: 120 shows as 100 and -5 as 0.
    m_nBufferPercent = nPercent < 0 ? 0 : (nPercent > 100 ? 100 : nPercent);
    // A wait only turns playing into buffering. The way back needs m_bStarted, so buffering before
    // the first start lasts until OnPlaybackStarted.
    if (bWaiting && m_nPlayState == CMediaControl::kPlaying)
        m_nPlayState = CMediaControl::kBuffering;
    else if (!bWaiting && m_bStarted && m_nPlayState == CMediaControl::kBuffering)
        m_nPlayState = CMediaControl::kPlaying;
}

// A station's title shows in one line of plain text: control characters
// become spaces, and a title of any length is cut to kMaxTitleLength bytes.
void CMediaState::OnTitle(const CMyString& strTitle)
{
    m_strTitle = strTitle.LeftUtf8(kMaxTitleLength);
    // Bytes of multi-byte UTF-8 characters are all 0x80 or above, so only ASCII control bytes and
    // DEL are replaced.
    for (uint32_t i = 0; i < m_strTitle.GetLength(); ++i) {
        const auto chByte = static_cast<unsigned char>(m_strTitle.GetAt(i));
        if (chByte < 0x20 || chByte == 0x7F)
            m_strTitle.SetAt(i, ' ');
    }
    m_strTitle.Trim();
}

void CMediaState::OnEngineMessage(const char* pText)
{
    // Only the first cause is kept until OnOpening clears it for the next address.
    if (m_strCause.IsEmpty())
        m_strCause = ErrorFromEngineLog(pText);
}

void CMediaState::OnEnded(EndReason reason, const CMyString& strError)
{
    // Only an end of stream sets this, so HasStreamEnded is true just for a live stream that
    // ended.
    m_bEnded = reason == EndReason::kEndOfStream;
    switch (reason) {
    case EndReason::kPlaylist:
        m_nPlayState = CMediaControl::kConnecting;
        break;
    case EndReason::kStopped:
        OnStopped();
        break;
    case EndReason::kEndOfStream:
        if (m_bLive) {
            m_nPlayState = CMediaControl::kError;
            m_strError = "The stream ended";
        } else {
            m_nPlayState = CMediaControl::kMediaEnded;
        }
        break;
    case EndReason::kError:
        m_nPlayState = CMediaControl::kError;
        m_strError = strError.IsEmpty() ? CMyString("Cannot play this station") : strError;
        break;
    }
}

void CMediaState::OnPaused(bool bPaused)
{
    // Connecting, stopped, finished and error states ignore a pause. A resume before the first
    // start returns to buffering, not playing.
    if (bPaused && (m_nPlayState == CMediaControl::kPlaying || m_nPlayState == CMediaControl::kBuffering))
        m_nPlayState = CMediaControl::kPaused;
    else if (!bPaused && m_nPlayState == CMediaControl::kPaused)
        m_nPlayState = m_bStarted ? CMediaControl::kPlaying : CMediaControl::kBuffering;
}

void CMediaState::OnStopped()
{
    // A stop before anything played leaves the state undefined, so the status stays empty.
    if (m_nPlayState != CMediaControl::kUndefined)
        m_nPlayState = CMediaControl::kStopped;
}

CMyString CMediaState::GetStatus() const
{
    CMyString strStatus;
    switch (m_nPlayState) {
    case CMediaControl::kConnecting:
        return "Connecting...";
    case CMediaControl::kBuffering:
        strStatus = "Buffering (";
        strStatus.AppendInt(m_nBufferPercent);
        strStatus += "%)";
        return strStatus;
    case CMediaControl::kPlaying:
        strStatus = "Playing";
        if (!m_strTitle.IsEmpty()) {
            strStatus += ": ";
            strStatus += m_strTitle;
        }
        return strStatus;
    case CMediaControl::kPaused:
        return "Paused";
    case CMediaControl::kStopped:
        return "Stopped";
    case CMediaControl::kMediaEnded:
        return "Finished";
    case CMediaControl::kError:
        strStatus = "Error: ";
        strStatus += m_strCause.IsEmpty() ? m_strError : m_strCause;
        return strStatus;
    default:
        return {};
    }
}
