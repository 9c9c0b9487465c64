/*
 * Works out the title to show from three tags. Each Tag remembers the last text the engine
 * reported and the part of it that counts now. Both tags are updated on every call, even when a
 * stream title wins, so that growth by ";" is still followed. The result is the stream title, else
 * "Artist - Title", else the title alone.
 */
#include "media/engine/NowPlaying.h"

void CNowPlaying::Reset()
{
    *this = CNowPlaying();
}

CMyString CNowPlaying::Update(const CMyString& strStreamTitle, const CMyString& strTitle,
                              const CMyString& strArtist)
{
    const CMyString& strLatestTitle = m_title.Update(strTitle);
    const CMyString& strLatestArtist = m_artist.Update(strArtist);
    if (!strStreamTitle.IsEmpty())
        return strStreamTitle;
    // An artist without a title shows nothing.
    if (strLatestTitle.IsEmpty() || strLatestArtist.IsEmpty())
        return strLatestTitle;
    CMyString strBoth = strLatestArtist;
    strBoth += " - ";
    strBoth += strLatestTitle;
    return strBoth;
}

const CMyString& CNowPlaying::Tag::Update(const CMyString& strReported)
{
    // A repeated report returns the cached part, so "A;B" reported twice still shows "B".
    if (strReported == m_strReported)
        return m_strLatest;
    const auto uBefore = m_strReported.GetLength();
    // From "A" to "A;B": the old length is 1, the byte there is ';', and the prefix matches, so
    // nAdded is 3 - 1 - 1 = 1 and the latest part is "B".
    const bool bGrew = uBefore > 0 && strReported.GetLength() > uBefore &&
                       strReported.GetAt(uBefore) == ';' &&
                       strReported.Mid(0, static_cast<int>(uBefore)) == m_strReported;
    const auto nAdded = static_cast<int>(strReported.GetLength() - uBefore - 1);
    m_strLatest = bGrew ? strReported.Mid(static_cast<int>(uBefore) + 1, nAdded) : strReported;
    m_strReported = strReported;
    return m_strLatest;
}
