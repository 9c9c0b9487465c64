// CAddressProbe: tries an address the user typed for a station of their own,
// before it is saved, and tells what answers there: a stream, a web page, a
// playlist (whose stations the user may then pick from), or nothing usable
// and why, in the user's words. The address first passes the gate of its kind
// (CStreamAddress for a stream, IsWebPageAddress for a web page); http and
// https are then fetched with a GET of a few seconds at most, which reads only
// the first bytes of a stream and a playlist up to its cap. Other network
// schemes are left untried: only the media engine speaks them.
//
// Probe blocks, and is meant for a worker thread; a raised stop flag ends it
// within about a second. Everything the server sends is treated as hostile:
// the playlist's entries come from CPlaylistReader, through its gates. Holds
// no state; thread-safe.
#pragma once

#include "playlist/PlaylistReader.h"
#include "util/MyString.h"

#include <atomic>
#include <cstdint>

class CAddressProbe
{
public:
    enum class Kind
    {
        Dead,     // nothing usable answers; strReason says why
        Stream,   // the media engine can play it
        WebPage,  // a page for the web view (only when asked for one)
        Playlist, // a playlist: its stations are in playlist
        Untried   // a scheme the engine plays but that cannot be tried here
    };

    struct Result
    {
        Kind kind = Kind::Untried;
        // Dead only: why, ready to show.
        CMyString strReason;
        // Playlist only: the stations read, each already through its gate.
        CPlaylistReader::Result playlist;
        // The reply's content type, lower case and without parameters.
        CMyString strContentType;
    };

    struct Limits
    {
        long nConnectMs = 10000;
        long nTotalSeconds = 15;
        // What is read of anything that is no playlist before deciding.
        uint64_t uSniffBytes = 8 * 1024;
        uint64_t uPlaylistBytes = 64 * 1024 * 1024;
    };

    static constexpr char kCannotPlayText[] = "Kestova cannot play this kind of address";
    static constexpr char kCannotShowText[] = "Kestova shows only http and https addresses as web pages";
    static constexpr char kUnknownServerText[] = "No server by this name was found";
    static constexpr char kUnreachableText[] = "The server could not be reached";
    static constexpr char kInsecureText[] = "The server's secure connection could not be trusted";
    static constexpr char kBrokenReplyText[] = "The server's answer could not be read";
    static constexpr char kNotUsableText[] = "This address is not a stream, a web page or a playlist";
    static constexpr char kWebPageText[] = "This address is a web page: tick \u201cWeb page\u201d to show it";
    static constexpr char kEmptyReplyText[] = "The server sent nothing";
    static constexpr char kPartPlaylistText[] = "The playlist did not arrive in full";
    static constexpr char kEmptyPlaylistText[] = "The playlist holds no station that Kestova can play";
    static constexpr char kStoppedText[] = "The address was not tried to the end";

    // Tries the address: as a web page when bWebPage is set, else as a
    // stream. A raised *pStop ends it early, with a Dead result.
    static Result Probe(const CMyString& strAddress, bool bWebPage, const std::atomic<bool>* pStop = nullptr);
    // The same within other limits (a test's shorter time-outs).
    static Result Probe(const CMyString& strAddress, bool bWebPage, const std::atomic<bool>* pStop,
                        const Limits& limits);

    // "The server answered 404 Not Found", the phrase known for common codes.
    static CMyString StatusText(long nStatus);
    // "Nothing answered within 10 seconds".
    static CMyString TimeOutText(long nSeconds);
    // "The playlist is larger than 64 MiB" (or KiB, for a cap below a MiB).
    static CMyString TooLongText(uint64_t uBytes);
};
