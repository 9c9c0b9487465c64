#include "media/TitleTimeline.h"

#include <algorithm>

void CTitleTimeline::OnTitle(const CMyString& strTitle, double dPosition)
{
    if (!m_titles.empty() && m_titles.back().strTitle == strTitle)
        return;
    // A jump back replays titles already marked: the marks after it go.
    while (!m_titles.empty() && m_titles.back().dFrom >= dPosition)
        m_titles.pop_back();
    m_titles.push_back({strTitle, dPosition});
}

void CTitleTimeline::Prune(const CBufferSpan& span)
{
    while (m_titles.size() > 1 && m_titles[1].dFrom <= span.dStart)
        m_titles.pop_front();
}

bool CTitleTimeline::LastSong(const CBufferSpan& span, Song& song) const
{
    // The song that plays is the last mark at or before the position.
    auto current =
        std::upper_bound(m_titles.begin(), m_titles.end(), span.dPosition,
                         [](double dPosition, const Mark& mark) { return dPosition < mark.dFrom; });
    if (current == m_titles.begin() || current - 1 == m_titles.begin())
        return false;
    const Mark& last = *(current - 2);
    if (last.strTitle.IsEmpty())
        return false;
    song.strTitle = last.strTitle;
    song.dFrom = std::max(last.dFrom, span.dStart);
    song.dTo = (current - 1)->dFrom;
    song.bPartial = last.dFrom < span.dStart;
    return song.dTo > song.dFrom;
}
