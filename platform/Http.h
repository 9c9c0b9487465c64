// HTTP for the program, on libcurl: one GET at a time on the calling thread, and
// the reachability probe. Fetch is the GET for a caller that must tell the user
// why an address failed: it reports how the transfer ended, the status and the
// content type, and can be stopped from another thread.
//
// Every call is bounded: a connect time-out, a low-speed limit that ends a
// stalled transfer and an overall cap, so no call can hang for ever; and a cap
// on the body's bytes, so no server can fill the disk or the memory. Redirects
// are followed (a few at most, and only to http and https). A "\" in the path
// of an http(s) address counts as "/", as browsers treat it. Only a final status
// of 200 succeeds; the body of any other reply is never handed on.
#pragma once

#include "util/MyString.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

class CByteBudget;

struct HttpLimits
{
    // As large as the largest kind of download the program makes (a list).
    static constexpr uint64_t kDefaultMaxBytes = 16 * 1024 * 1024;

    long nConnectMs = 10000;    // to reach the server
    long nLowSpeedSeconds = 20; // a transfer below 1 byte/s for this long has stalled
    long nTotalSeconds = 600;   // the whole transfer, a backstop for trickling servers
    long nMaxRedirects = 5;
    // A body longer than this fails: refused up front when the reply announces
    // it, broken off when it gets there otherwise.
    uint64_t uMaxBytes = kDefaultMaxBytes;
    // When set, every body byte is also taken from this budget, which the
    // downloads of one kind share for the run; a download fails once it is spent.
    CByteBudget* pBudget = nullptr;
};

// How a Fetch ended.
enum class HttpEnd
{
    Complete,      // a 200 reply's whole body arrived
    StoppedBySink, // the sink returned false: it had what it wanted
    Cancelled,     // the caller's stop flag was raised
    Status,        // the final status was not 200
    CannotResolve, // the host's name is unknown
    CannotConnect, // the connection was refused or failed
    TimedOut,      // a time-out or the low-speed limit ended the transfer
    TooLong,       // the body went past its cap or its budget
    Insecure,      // the server's TLS certificate or handshake failed
    Failed         // anything else: a broken reply, a refused redirect
};

// What a Fetch learned of the reply. Texts are as the server sent them, cut
// to kMaxHeaderBytes; they are the server's and must be checked before use.
struct HttpReply
{
    static constexpr uint32_t kMaxHeaderBytes = 256;

    HttpEnd end = HttpEnd::Failed;
    long nStatus = 0;         // the final reply's status; 0 when none arrived
    CMyString strContentType; // the final reply's Content-Type; empty when none
    CMyString strFinalUrl;    // the address after redirects
};

class CHttp
{
public:
    // Receives the body in pieces; return false to abort the transfer.
    using Sink = std::function<bool(const char* pData, std::size_t uSize)>;
    // The same, with the reply's status, content type and address (its end is
    // not known yet), for a sink that reads on or stops by the kind of body.
    using ReplySink = std::function<bool(const HttpReply& reply, const char* pData, std::size_t uSize)>;

    // GETs the address with agent "Kestova" and "Accept: */*"; bReload adds
    // no-cache headers. True only when the final status is 200 and the whole body
    // arrived (an empty body included) within the limits; a body past its cap or
    // budget is one line of the network log.
    static bool Get(const CMyString& strUrl, bool bReload, const Sink& sink, const HttpLimits& limits = {});
    // The same GET (without reload headers), telling how it ended. The sink
    // sees the body of a 200 reply only. When pStop is set and becomes true,
    // the transfer ends within about a second as Cancelled.
    static HttpReply Fetch(const CMyString& strUrl, const ReplySink& sink, const HttpLimits& limits = {},
                           const std::atomic<bool>* pStop = nullptr);

    // Whether a connection to the address's host and port can be made within
    // nTimeoutMs (the stand-in for a forced connection check). Nothing is sent.
    static bool CheckConnection(const CMyString& strUrl, long nTimeoutMs = 1500);

    // The address with "\" turned into "/" in its path, for http and https.
    static CMyString NormaliseUrl(const CMyString& strUrl);
};
