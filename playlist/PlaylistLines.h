// CPlaylistLines: the lines of a text playlist (M3U or PLS), one at a time and
// without copying where it can: a UTF-8 byte order mark is dropped, LF, CR LF
// and a lone CR all end a line, a line longer than kMaxLineBytes is cut, and a
// line that is not UTF-8 is read as Latin-1. A line holding a control byte
// other than tab is flagged binary for the reader to skip. Reports progress as
// it goes and ends early when the caller stops the reading.
#pragma once

#include "playlist/ReadProgress.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CPlaylistLines
{
public:
    struct Line
    {
        // Valid until the next call of Next.
        std::string_view text;
        // The line was longer than kMaxLineBytes and this is its beginning.
        bool bCut = false;
        bool bBinary = false;
    };

    CPlaylistLines(std::string_view bytes, CReadProgress& progress);

    // The next line; false at the end of the text, or once the reading was stopped.
    bool Next(Line& line);
    bool WasStopped() const { return m_progress.WasStopped(); }
    // The number of line ends in the text: an upper bound for its entries.
    static size_t CountLineEnds(std::string_view bytes);

private:
    // The end of the line that starts at m_uPos, and where the next one starts.
    void FindLineEnd(size_t& uEnd, size_t& uNext);
    // The position of the next such byte at or after m_uPos, or the size;
    // uKnown is the last one found, searched again only once passed.
    size_t FindFrom(char chByte, size_t uKnown) const;
    // Flags the line binary or high, and reads a line that is not UTF-8 as Latin-1.
    void Classify(Line& line);
    // Checks a few bytes of the line; false when one is a control byte.
    static bool ClassifyBytes(std::string_view bytes, Line& line, bool& bHigh);
    // Whether one of the eight bytes is not printable ASCII.
    static bool HasUnusualByte(uint64_t uWord);

    std::string_view m_bytes;
    size_t m_uPos = 0;
    static constexpr size_t kUnknown = static_cast<size_t>(-1);

    // The positions of the next LF and CR at or after m_uPos, or the size:
    // kept so that each byte is searched once for either, and a text with one
    // kind of line end only is not searched to its end for the other per line.
    size_t m_uNextLf = kUnknown;
    size_t m_uNextCr = kUnknown;
    CReadProgress& m_progress;
    std::string m_strConverted;
};
