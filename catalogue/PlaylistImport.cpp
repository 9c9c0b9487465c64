/*
 * Imports a playlist into a new station folder on a detached worker thread, from a local file or a
 * network address. Start hands the source to FromFile or FromAddress. FromFile reads the bytes for
 * FromBytes, and ResultOf turns the reader's output into a Result. The worker and the queued calls
 * share Shared with the importer, so it outlives the importer. The destructor only raises bStop,
 * which makes the reader give up at its next progress call and makes Deliver drop every later
 * handler call.
 */
#include "catalogue/PlaylistImport.h"

#include "net/AddressProbe.h"
#include "platform/MemoryHint.h"
#include "playlist/PlaylistReader.h"
#include "util/FileHandler.h"

#include <QCoreApplication>
#include <QUrl>
#include <filesystem>
#include <thread>

struct CPlaylistImport::Shared
{
    // Set by the destructor; read on the worker thread and on the application's thread.
    std::atomic<bool> bStop{false};
    ProgressHandler progress;
    DoneHandler done;
};

namespace {

constexpr char kDefaultFolderName[] = "Imported stations";
// A remote playlist of 200,000 stations may take a while on a slow line.
constexpr long kAddressSeconds = 300;

// Runs on the application's thread unless the import has gone meanwhile.
template <typename Call> void Deliver(const std::shared_ptr<CPlaylistImport::Shared>& pShared, Call call)
{
    // Checked twice, before queuing and again when the call runs, since the importer can go in
    // between.
    if (pShared->bStop.load()) {
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [pShared, call = std::move(call)]() mutable {
            if (!pShared->bStop.load()) {
                call(*pShared);
            }
        },
        Qt::QueuedConnection);
}

CPlaylistImport::Result ResultOf(CPlaylistReader::Result& read, const CMyString& strName)
{
    CPlaylistImport::Result result;
    result.nSkipped = read.nSkipped;
    result.nStations = read.entries.size();
    // The counts are kept even when nothing was read, but then there is no folder.
    if (read.entries.empty()) {
        result.strError = CPlaylistImport::kNothingImportedText;
        return result;
    }
    result.pFolder = CStationFolder::FromEntries(CPlaylistImport::FolderNameOf(strName), read.entries);
    return result;
}

} // namespace

CPlaylistImport::CPlaylistImport(ProgressHandler progress, DoneHandler done)
    : m_pShared(std::make_shared<Shared>())
{
    m_pShared->progress = std::move(progress);
    m_pShared->done = std::move(done);
}

CPlaylistImport::~CPlaylistImport()
{
    m_pShared->bStop = true;
}

void CPlaylistImport::Start(const CMyString& strFileOrAddress)
{
    if (m_bStarted) {
        return;
    }
    m_bStarted = true;
    std::thread([pShared = m_pShared, strSource = strFileOrAddress] {
        int nLastPerMille = -1;
        // Reports only when the whole percent changes, so 123 and 129 per mille give one call.
        // Returns false once stopped, so the reader gives up.
        const auto progress = [&pShared, &nLastPerMille](int nPerMille) {
            if (nPerMille / 10 != nLastPerMille / 10) {
                nLastPerMille = nPerMille;
                Deliver(pShared, [nPerMille](Shared& shared) {
                    if (shared.progress)
                        shared.progress(nPerMille);
                });
            }
            return !pShared->bStop.load();
        };
        CMyString strPath;
        // The result holds its folder by unique pointer; the shared pointer carries it into the
        // queued done call.
        auto pResult = std::make_shared<Result>(IsLocalFile(strSource, strPath)
                                                    ? FromFile(strPath, progress)
                                                    : FromAddress(strSource, &pShared->bStop));
        Deliver(pShared, [pResult](Shared& shared) {
            if (shared.done)
                shared.done(*pResult);
        });
    }).detach();
}

CPlaylistImport::Result CPlaylistImport::FromBytes(std::string_view bytes, const CMyString& strName,
                                                   const std::function<bool(int)>& progress)
{
    CPlaylistReader::Result read;
    const auto readProgress = [&progress](uint64_t uDone, uint64_t uTotal) {
        // Without a handler the read goes on, and an empty input counts as done. 50 of 200 bytes
        // gives 250 per mille.
        return !progress || progress(uTotal == 0 ? 1000 : static_cast<int>(uDone * 1000 / uTotal));
    };
    if (!CPlaylistReader::Read(bytes, strName, read, readProgress)) {
        Result result;
        result.strError = read.strError;
        return result;
    }
    return ResultOf(read, strName);
}

CPlaylistImport::Result CPlaylistImport::FromFile(const CMyString& strFile,
                                                  const std::function<bool(int)>& progress)
{
    std::string bytes;
    // Room made, and large pages asked for, before the read fills it.
    std::error_code error;
    const uintmax_t uSize = std::filesystem::file_size(CFileHandler::ToSystemPath(strFile), error);
    // The buffer is sized to the file when its size is known and within the limit; otherwise the
    // read grows it.
    if (!error && uSize <= kMaxFileBytes) {
        bytes.reserve(static_cast<size_t>(uSize));
        CMemoryHint::PreferLargePages(bytes.data(), bytes.capacity());
    }
    // Any read failure gives the same error text and no folder.
    if (!CFileHandler::ReadFile(strFile, bytes, kMaxFileBytes)) {
        Result result;
        result.strError = kUnreadableFileText;
        return result;
    }
    return FromBytes(bytes, strFile, progress);
}

CPlaylistImport::Result CPlaylistImport::FromAddress(const CMyString& strAddress,
                                                     const std::atomic<bool>* pStop)
{
    CAddressProbe::Limits limits;
    limits.nTotalSeconds = kAddressSeconds;
    CAddressProbe::Result probe = CAddressProbe::Probe(strAddress, false, pStop, limits);
    Result result;
    // A playlist becomes a folder named after the address. A stream, a web page or an untried
    // address becomes one station in "Imported stations", with nWeb 1 for a web page. A dead
    // address gives the probe's reason as the error.
    switch (probe.kind) {
    case CAddressProbe::Kind::Playlist:
        return ResultOf(probe.playlist, strAddress);
    case CAddressProbe::Kind::Stream:
    case CAddressProbe::Kind::Untried:
    case CAddressProbe::Kind::WebPage: {
        std::vector<CPlaylistEntry> entries(1);
        entries[0].strAddress = strAddress;
        entries[0].strTitle = CPlaylistReader::TitleFromAddress(strAddress);
        entries[0].nWeb = probe.kind == CAddressProbe::Kind::WebPage ? 1 : 0;
        result.pFolder = CStationFolder::FromEntries(kDefaultFolderName, entries);
        result.bSingleStation = true;
        result.nStations = 1;
        return result;
    }
    case CAddressProbe::Kind::Dead:
        break;
    }
    result.strError = probe.strReason;
    return result;
}

CMyString CPlaylistImport::FolderNameOf(const CMyString& strFileOrAddress)
{
    const QUrl url(QString::fromUtf8(strFileOrAddress.GetText()));
    // QUrl reads a Windows drive letter as a one-letter scheme, so such paths, and text without a
    // scheme, are split at the last '/'. "Jazz Hits.m3u" gives "Jazz Hits"; a name that starts
    // with its only dot keeps it. The name is then whitespace-simplified and cut to 200
    // characters.
    QString strName = url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1
                          ? url.fileName()
                          : QString::fromUtf8(strFileOrAddress.GetText()).section('/', -1);
    const int nDot = strName.lastIndexOf('.');
    if (nDot > 0) {
        strName.truncate(nDot);
    }
    strName = strName.simplified().left(200);
    return strName.isEmpty() ? CMyString(kDefaultFolderName) : CMyString(strName.toUtf8().constData());
}

bool CPlaylistImport::IsLocalFile(const CMyString& strFileOrAddress, CMyString& strPath)
{
    const QString strText = QString::fromUtf8(strFileOrAddress.GetText());
    // A leading '/' is taken as an absolute path, and file: URLs are converted; everything else
    // goes to the address probe.
    if (strText.startsWith('/')) {
        strPath = strFileOrAddress;
        return true;
    }
    const QUrl url(strText);
    if (url.isLocalFile()) {
        strPath = url.toLocalFile().toUtf8().constData();
        return true;
    }
    return false;
}
