#include "platform/Http.h"

#include "platform/ByteBudget.h"
#include "platform/Logging.h"

#include <algorithm>
#include <curl/curl.h>
#include <limits>
#include <memory>
#include <mutex>
#include <string>

namespace {

struct CurlDeleter
{
    void operator()(CURL* pCurl) const { curl_easy_cleanup(pCurl); }
};
struct SlistDeleter
{
    void operator()(curl_slist* pList) const { curl_slist_free_all(pList); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

CurlHandle NewHandle()
{
    static std::once_flag s_initialised;
    std::call_once(s_initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CurlHandle handle(curl_easy_init());
    if (handle) {
        // Signals would reach the wrong thread in a program with workers.
        curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    }
    return handle;
}

struct Transfer
{
    CURL* pCurl;
    const CHttp::ReplySink* pSink;
    const HttpLimits* pLimits;
    const std::atomic<bool>* pStop = nullptr;
    HttpReply head{}; // read from curl at the first piece of the body
    bool bHeadRead = false;
    uint64_t uReceived = 0;
    bool bRefused = false;     // a status other than 200, or the sink said stop
    bool bSinkStopped = false; // the sink said stop
    bool bTooLong = false;     // the body went past uMaxBytes
    bool bOverBudget = false;  // the body went past what the budget had left
};

// Whether the next piece of the body stays within the cap and the budget.
bool WithinLimits(Transfer& transfer, size_t uBytes)
{
    if (uBytes > transfer.pLimits->uMaxBytes - transfer.uReceived) {
        transfer.bTooLong = true;
        return false;
    }
    if (transfer.pLimits->pBudget != nullptr && !transfer.pLimits->pBudget->Take(uBytes)) {
        transfer.bOverBudget = true;
        return false;
    }
    transfer.uReceived += uBytes;
    return true;
}

// A header text of the last reply, cut to what a caller may need.
CMyString InfoText(CURL* pCurl, CURLINFO info)
{
    const char* pText = nullptr;
    curl_easy_getinfo(pCurl, info, &pText);
    return pText == nullptr ? CMyString() : CMyString(pText).LeftUtf8(HttpReply::kMaxHeaderBytes);
}

void ReadHead(CURL* pCurl, HttpReply& reply)
{
    curl_easy_getinfo(pCurl, CURLINFO_RESPONSE_CODE, &reply.nStatus);
    reply.strContentType = InfoText(pCurl, CURLINFO_CONTENT_TYPE);
    reply.strFinalUrl = InfoText(pCurl, CURLINFO_EFFECTIVE_URL);
}

// Hands on the body of a 200 reply only: the body of an error page is no data.
size_t OnBody(char* pData, size_t uSize, size_t uCount, void* pContext)
{
    auto* pTransfer = static_cast<Transfer*>(pContext);
    long nStatus = 0;
    curl_easy_getinfo(pTransfer->pCurl, CURLINFO_RESPONSE_CODE, &nStatus);
    const size_t uBytes = uSize * uCount;
    if (nStatus != 200 || !WithinLimits(*pTransfer, uBytes)) {
        pTransfer->bRefused = true;
        return 0; // ends the transfer
    }
    if (!pTransfer->bHeadRead) {
        ReadHead(pTransfer->pCurl, pTransfer->head);
        pTransfer->bHeadRead = true;
    }
    if (!(*pTransfer->pSink)(pTransfer->head, pData, uBytes)) {
        pTransfer->bRefused = true;
        pTransfer->bSinkStopped = true;
        return 0;
    }
    return uBytes;
}

// Called by curl about once a second even while nothing arrives, so a raised
// stop flag ends a transfer that waits for a silent server.
int OnProgress(void* pContext, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* pTransfer = static_cast<const Transfer*>(pContext);
    return pTransfer->pStop->load() ? 1 : 0;
}

// The one line a download refused for its size leaves in the log. A spent
// budget is told once: after it every download of the kind fails the same way.
void LogRefusal(const Transfer& transfer, CURLcode result, const CMyString& strAddress)
{
    const HttpLimits& limits = *transfer.pLimits;
    if (transfer.bTooLong || result == CURLE_FILESIZE_EXCEEDED) {
        qCWarning(lcNetwork, "GET %s: refused, the body is longer than %llu bytes", strAddress.GetText(),
                  static_cast<unsigned long long>(limits.uMaxBytes));
    } else if (transfer.bOverBudget && limits.pBudget->MarkSpent()) {
        qCWarning(lcNetwork, "GET %s: refused, this kind of download has used up its bytes for this run",
                  strAddress.GetText());
    }
}

HttpEnd FailureEnd(CURLcode result)
{
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpEnd::CannotResolve;
    case CURLE_COULDNT_CONNECT:
        return HttpEnd::CannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpEnd::TimedOut;
    case CURLE_FILESIZE_EXCEEDED:
        return HttpEnd::TooLong;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
        return HttpEnd::Insecure;
    default:
        return HttpEnd::Failed;
    }
}

// How the transfer ended, the caller's stop and the sink's first: both end
// it through an error of curl's.
HttpEnd EndOf(const Transfer& transfer, CURLcode result, long nStatus)
{
    if (result == CURLE_ABORTED_BY_CALLBACK && transfer.pStop != nullptr && transfer.pStop->load())
        return HttpEnd::Cancelled;
    if (nStatus != 0 && nStatus != 200 && (result == CURLE_OK || result == CURLE_WRITE_ERROR))
        return HttpEnd::Status;
    if (transfer.bTooLong || transfer.bOverBudget)
        return HttpEnd::TooLong;
    if (transfer.bSinkStopped)
        return HttpEnd::StoppedBySink;
    if (result == CURLE_OK)
        return nStatus == 200 ? HttpEnd::Complete : HttpEnd::Failed;
    return FailureEnd(result);
}

HeaderList RequestHeaders(bool bReload)
{
    HeaderList headers(curl_slist_append(nullptr, "Accept: */*"));
    if (bReload) {
        headers.reset(curl_slist_append(headers.release(), "Cache-Control: no-cache"));
        headers.reset(curl_slist_append(headers.release(), "Pragma: no-cache"));
    }
    return headers;
}

void SetOptions(CURL* pCurl, const CMyString& strAddress, const curl_slist* pHeaders, Transfer& transfer)
{
    const HttpLimits& limits = *transfer.pLimits;
    curl_easy_setopt(pCurl, CURLOPT_URL, strAddress.GetText());
    curl_easy_setopt(pCurl, CURLOPT_USERAGENT, "Kestova");
    curl_easy_setopt(pCurl, CURLOPT_HTTPHEADER, pHeaders);
    curl_easy_setopt(pCurl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(pCurl, CURLOPT_MAXREDIRS, limits.nMaxRedirects);
    curl_easy_setopt(pCurl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(pCurl, CURLOPT_CONNECTTIMEOUT_MS, limits.nConnectMs);
    curl_easy_setopt(pCurl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(pCurl, CURLOPT_LOW_SPEED_TIME, limits.nLowSpeedSeconds);
    curl_easy_setopt(pCurl, CURLOPT_TIMEOUT, limits.nTotalSeconds);
    // An announced length past the cap fails before any of the body is read.
    const uint64_t uAnnounced = std::min<uint64_t>(limits.uMaxBytes, std::numeric_limits<curl_off_t>::max());
    curl_easy_setopt(pCurl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(uAnnounced));
    curl_easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(pCurl, CURLOPT_WRITEDATA, &transfer);
    if (transfer.pStop != nullptr) {
        curl_easy_setopt(pCurl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(pCurl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(pCurl, CURLOPT_XFERINFODATA, &transfer);
    }
}

HttpReply Perform(const CMyString& strUrl, bool bReload, const CHttp::ReplySink& sink,
                  const HttpLimits& limits, const std::atomic<bool>* pStop)
{
    HttpReply reply;
    CurlHandle handle = NewHandle();
    if (!handle || strUrl.IsEmpty()) {
        return reply;
    }
    const HeaderList headers = RequestHeaders(bReload);
    const CMyString strAddress = CHttp::NormaliseUrl(strUrl);
    Transfer transfer{handle.get(), &sink, &limits, pStop};
    SetOptions(handle.get(), strAddress, headers.get(), transfer);
    const CURLcode result = curl_easy_perform(handle.get());
    ReadHead(handle.get(), reply);
    reply.end = EndOf(transfer, result, reply.nStatus);
    LogRefusal(transfer, result, strAddress);
    if (reply.end != HttpEnd::Complete) {
        qCDebug(lcNetwork, "GET %s: %s, status %ld", strAddress.GetText(), curl_easy_strerror(result),
                reply.nStatus);
    }
    return reply;
}

} // namespace

bool CHttp::Get(const CMyString& strUrl, bool bReload, const Sink& sink, const HttpLimits& limits)
{
    const ReplySink bodyOnly = [&sink](const HttpReply&, const char* pData, std::size_t uSize) {
        return sink(pData, uSize);
    };
    return Perform(strUrl, bReload, bodyOnly, limits, nullptr).end == HttpEnd::Complete;
}

HttpReply CHttp::Fetch(const CMyString& strUrl, const ReplySink& sink, const HttpLimits& limits,
                       const std::atomic<bool>* pStop)
{
    return Perform(strUrl, false, sink, limits, pStop);
}

CMyString CHttp::NormaliseUrl(const CMyString& strUrl)
{
    std::string strText = strUrl.GetText();
    const size_t uScheme = strText.find("://");
    const std::string strScheme = uScheme == std::string::npos ? "" : strText.substr(0, uScheme);
    if (CMyString(strScheme.c_str()).EqualsNoCase("http") ||
        CMyString(strScheme.c_str()).EqualsNoCase("https")) {
        const size_t uEnd = strText.find_first_of("?#", uScheme + 3);
        for (size_t i = uScheme + 3; i < strText.size() && i < uEnd; ++i) {
            if (strText[i] == '\\') {
                strText[i] = '/';
            }
        }
    }
    return CMyString(strText.c_str());
}

bool CHttp::CheckConnection(const CMyString& strUrl, long nTimeoutMs)
{
    CurlHandle handle = NewHandle();
    if (!handle || strUrl.IsEmpty()) {
        return false;
    }
    const CMyString strAddress = NormaliseUrl(strUrl);
    curl_easy_setopt(handle.get(), CURLOPT_URL, strAddress.GetText());
    curl_easy_setopt(handle.get(), CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_CONNECTTIMEOUT_MS, nTimeoutMs);
    curl_easy_setopt(handle.get(), CURLOPT_TIMEOUT_MS, nTimeoutMs);
    return curl_easy_perform(handle.get()) == CURLE_OK;
}
