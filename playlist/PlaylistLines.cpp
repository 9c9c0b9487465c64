/*
 * Splits a text playlist into lines on demand. The constructor passes over a leading byte order
 * mark. Next finds each line's end from cached LF and CR positions and cuts an overlong line.
 * Classify flags a binary line and converts a line that is not UTF-8 into m_strConverted. A Line
 * views either m_bytes or m_strConverted, so it lasts only until the next call of Next.
 */
#include "playlist/PlaylistLines.h"

#include "playlist/PlaylistText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

CPlaylistLines::CPlaylistLines(std::string_view bytes, CReadProgress& progress)
    : m_bytes(bytes), m_progress(progress)
{
    // Only the position moves past the mark; m_bytes keeps it, so positions reported as progress
    // still count it.
    if (m_bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        m_uPos = kByteOrderMark.size();
    }
}

size_t CPlaylistLines::CountLineEnds(std::string_view bytes)
{
    size_t uCount = 0;
    const char* pEnd = bytes.data() + bytes.size();
    for (const char* pAt = bytes.data(); pAt < pEnd; ++uCount) {
        const void* pLf = std::memchr(pAt, '\n', static_cast<size_t>(pEnd - pAt));
        if (pLf == nullptr) {
            break;
        }
        pAt = static_cast<const char*>(pLf) + 1;
    }
    return uCount;
}

bool CPlaylistLines::Next(Line& line)
{
    if (m_uPos >= m_bytes.size() || m_progress.WasStopped()) {
        return false;
    }
    size_t uEnd = 0;
    size_t uNext = 0;
    FindLineEnd(uEnd, uNext);
    line.text = m_bytes.substr(m_uPos, uEnd - m_uPos);
    m_uPos = uNext;
    line.bCut = line.text.size() > CPlaylistReader::kMaxLineBytes;
    if (line.bCut) {
        line.text = CPlaylistText::CutUtf8(line.text, CPlaylistReader::kMaxLineBytes);
    }
    Classify(line);
    // Report's answer becomes Next's result, so a stop ends the reading on the line that was just
    // filled.
    return m_progress.Report(m_uPos);
}

void CPlaylistLines::FindLineEnd(size_t& uEnd, size_t& uNext)
{
    m_uNextLf = FindFrom('\n', m_uNextLf);
    m_uNextCr = FindFrom('\r', m_uNextCr);
    // For "a\r\nb" the CR at 1 comes before the LF at 2, so the line ends at 1 and the next starts
    // at 3. A lone CR, as in "a\rb", starts it at 2.
    if (m_uNextCr < m_uNextLf) {
        uEnd = m_uNextCr;
        uNext = uEnd + 1 == m_uNextLf ? m_uNextLf + 1 : uEnd + 1;
    } else {
        uEnd = m_uNextLf;
        // With no LF left, m_uNextLf is the size, so the last line ends at the text's end and the
        // min keeps the position from passing it.
        uNext = std::min(m_uNextLf + 1, m_bytes.size());
    }
}

size_t CPlaylistLines::FindFrom(char chByte, size_t uKnown) const
{
    // A stored size also counts as known, so a byte that is absent is not searched for again on
    // later lines.
    if (uKnown != kUnknown && uKnown >= m_uPos) {
        return uKnown;
    }
    const char* pData = m_bytes.data();
    const void* pFound = std::memchr(pData + m_uPos, chByte, m_bytes.size() - m_uPos);
    return pFound ? static_cast<size_t>(static_cast<const char*>(pFound) - pData) : m_bytes.size();
}

void CPlaylistLines::Classify(Line& line)
{
    bool bHigh = false;
    line.bBinary = false;
    const char* pAt = line.text.data();
    const char* pEnd = pAt + line.text.size();
    // Eight bytes at a time while they are all printable ASCII, as nearly all are.
    for (; pEnd - pAt >= 8; pAt += 8) {
        uint64_t uWord = 0;
        std::memcpy(&uWord, pAt, sizeof(uWord));
        if (!HasUnusualByte(uWord)) {
            continue;
        }
        if (!ClassifyBytes(std::string_view(pAt, 8), line, bHigh)) {
            return;
        }
    }
    if (!ClassifyBytes(std::string_view(pAt, static_cast<size_t>(pEnd - pAt)), line, bHigh)) {
        return;
    }
    // Conversion happens only when a byte of 0x80 or more was seen and the whole line fails strict
    // UTF-8; m_strConverted is reused from line to line.
    if (bHigh && !CPlaylistText::IsUtf8(line.text)) {
        m_strConverted.clear();
        CPlaylistText::AppendLatin1(line.text, m_strConverted);
        line.text = m_strConverted;
    }
}

bool CPlaylistLines::ClassifyBytes(std::string_view bytes, Line& line, bool& bHigh)
{
    for (const char chByte : bytes) {
        if (CPlaylistText::IsControl(chByte) && chByte != '\t') {
            line.bBinary = true;
            return false;
        }
        bHigh = bHigh || static_cast<unsigned char>(chByte) >= 0x80;
    }
    return true;
}

bool CPlaylistLines::HasUnusualByte(uint64_t uWord)
{
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    // The classic tests for a byte below a bound and for a zero byte: exact
    // about whether there is one, which is all that is asked here.
    const uint64_t uBelowSpace = (uWord - kOnes * 0x20) & ~uWord & kHighBits;
    const uint64_t uDelete = ((uWord ^ (kOnes * 0x7f)) - kOnes) & ~(uWord ^ (kOnes * 0x7f)) & kHighBits;
    return ((uWord & kHighBits) | uBelowSpace | uDelete) != 0;
}
