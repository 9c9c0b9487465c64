#include "net/MyDownload.h"

#include "net/DownloadPool.h"
#include "net/FilesInFlight.h"
#include "platform/Http.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct FileCloser
{
    void operator()(std::FILE* pFile) const { std::fclose(pFile); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The file of a file download. It is created with the first byte of a 200
// reply, so that an error reply leaves none; CFilesInFlight knows of it while
// it is written; and unless the download completes it is removed again, so
// that neither a broken transfer nor one past its cap leaves bytes behind.
class COutputFile
{
public:
    explicit COutputFile(std::filesystem::path path) : m_path(std::move(path)) {}
    ~COutputFile()
    {
        if (!m_bBegun)
            return;
        m_file.reset();
        if (!m_bComplete) {
            std::error_code error;
            std::filesystem::remove(m_path, error);
        }
        CFilesInFlight::End(m_path);
    }
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    bool Write(const char* pData, std::size_t uSize)
    {
        return Open() && std::fwrite(pData, 1, uSize, m_file.get()) == uSize;
    }
    // The whole body has arrived: the file is made if it is still missing (an
    // empty body) and flushed. True when it is complete on disk.
    bool Complete()
    {
        m_bComplete = Open() && std::fflush(m_file.get()) == 0;
        return m_bComplete;
    }

private:
    bool Open()
    {
        if (!m_file && !m_bFailed) {
            m_bBegun = CFilesInFlight::Begin(m_path);
            m_file.reset(m_bBegun ? std::fopen(m_path.c_str(), "wb") : nullptr);
            m_bFailed = !m_file;
        }
        return !m_bFailed;
    }

    std::filesystem::path m_path;
    FilePtr m_file;
    bool m_bBegun = false;
    bool m_bFailed = false;
    bool m_bComplete = false;
};

} // namespace

std::string HostOf(const CMyString& strUrl)
{
    std::string strHost = strUrl.GetText();
    const size_t uScheme = strHost.find("://");
    strHost.erase(0, uScheme == std::string::npos ? 0 : uScheme + 3);
    strHost.erase(std::min(strHost.size(), strHost.find_first_of("/\\?#")));
    std::transform(strHost.begin(), strHost.end(), strHost.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return strHost;
}

int CMyDownload::DownloadFile(const CMyString& strUrl, const CMyString& strFile, QObject* pNotify,
                              unsigned uMessage, intptr_t nCookie, const HttpLimits& limits)
{
    m_limits = limits;
    m_strUrl = strUrl;
    m_strFile = strFile;
    m_notifyWindow = CMessageTarget(pNotify);
    m_uNotifyMessage = uMessage;
    m_nCookie = nCookie;
    m_nReload = 1;
    CDownloadPool::Instance().Run(CDownloadPool::Lane::Icons, HostOf(strUrl), [this] { RunFileDownload(); });
    return 1;
}

int CMyDownload::DownloadBuffer(const CMyString& strUrl, QObject* pNotify, unsigned uMessage,
                                intptr_t nCookie, const HttpLimits& limits)
{
    m_limits = limits;
    m_strUrl = strUrl;
    m_notifyWindow = CMessageTarget(pNotify);
    m_uNotifyMessage = uMessage;
    m_nCookie = nCookie;
    CDownloadPool::Instance().Run(CDownloadPool::Lane::Lists, HostOf(strUrl),
                                  [this] { RunBufferDownload(); });
    return 1;
}

bool CMyDownload::DownloadToBuffer(const CMyString& strUrl, const HttpLimits& limits)
{
    if (strUrl.IsEmpty()) {
        return false;
    }
    m_strUrl = strUrl;
    m_notifyWindow = CMessageTarget();
    m_uNotifyMessage = 0;
    m_nCookie = 0;
    return Download(false, true, limits);
}

bool CMyDownload::Download(bool bToFile, bool bToBuffer, const HttpLimits& limits)
{
    m_buffer = CMyBuffer();
    std::unique_ptr<COutputFile> pFile;
    if (bToFile)
        pFile = std::make_unique<COutputFile>(CFileHandler::ToSystemPath(m_strFile));
    const bool bReceived = CHttp::Get(
        m_strUrl, m_nReload != 0,
        [&](const char* pData, std::size_t uSize) {
            if (pFile && !pFile->Write(pData, uSize))
                return false;
            if (bToBuffer)
                m_buffer.Append(pData, static_cast<uint32_t>(uSize));
            return true;
        },
        limits);
    // An empty 200 reply still makes an (empty) file.
    return bReceived && (!pFile || pFile->Complete());
}

void CMyDownload::RunFileDownload()
{
    const bool bDone = Download(true, false, m_limits);
    SendMessage(m_notifyWindow, m_uNotifyMessage, bDone ? 1 : 0, m_nCookie);
    delete this;
}

void CMyDownload::RunBufferDownload()
{
    CMyBuffer* pResult = Download(false, true, m_limits) ? new CMyBuffer(m_buffer) : nullptr;
    // A receiver that handles the message owns the buffer; otherwise (gone,
    // or gone before it got to it) the buffer is freed here.
    bool bHandled = false;
    SendMessage(m_notifyWindow, m_uNotifyMessage, reinterpret_cast<uintptr_t>(pResult), m_nCookie, &bHandled);
    if (!bHandled) {
        delete pResult;
    }
    delete this;
}
