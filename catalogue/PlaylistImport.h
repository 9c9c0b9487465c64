// CPlaylistImport: brings a playlist into My Stations without holding up the
// window. A worker thread reads the file (or fetches the address through
// CAddressProbe, which also takes a single stream or web page as a station of
// its own), reads the playlist through its gates and builds the folder of
// records it becomes; the window's thread only puts that folder into the
// tree. Progress and the result reach the application's thread as queued
// calls, and never once the import has been destroyed: that stops the worker
// without waiting for it. Not copyable.
#pragma once

#include "catalogue/StationFolder.h"
#include "util/MyString.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>

class CPlaylistImport
{
public:
    static constexpr uint64_t kMaxFileBytes = 512ull * 1024 * 1024;
    static constexpr char kUnreadableFileText[] = "The file could not be read";
    static constexpr char kNothingImportedText[] = "The playlist holds no station that Kestova can play";

    struct Result
    {
        // The folder to add (named after the playlist), or, for an address
        // that is a single stream or web page, a folder holding just it.
        std::unique_ptr<CStationFolder> pFolder;
        bool bSingleStation = false;
        uint64_t nStations = 0;
        uint32_t nSkipped = 0;
        // Why nothing was imported; empty on success.
        CMyString strError;
    };
    // Called on the receiver's thread: the fraction done, 0 to 1000.
    using ProgressHandler = std::function<void(int nPerMille)>;
    using DoneHandler = std::function<void(Result& result)>;

    CPlaylistImport(ProgressHandler progress, DoneHandler done);
    ~CPlaylistImport();
    CPlaylistImport(const CPlaylistImport&) = delete;
    CPlaylistImport& operator=(const CPlaylistImport&) = delete;

    // A local path or file:// address is read as a file; anything else is
    // fetched. Only the first call starts.
    void Start(const CMyString& strFileOrAddress);

    // The steps of the worker, for tests and the benchmark: reads a playlist
    // from bytes or a file or an address into a result, on the calling thread.
    static Result FromBytes(std::string_view bytes, const CMyString& strName,
                            const std::function<bool(int)>& progress);
    static Result FromFile(const CMyString& strFile, const std::function<bool(int)>& progress);
    static Result FromAddress(const CMyString& strAddress, const std::atomic<bool>* pStop);
    // The folder name for a playlist: its file name without the extension,
    // else "Imported stations".
    static CMyString FolderNameOf(const CMyString& strFileOrAddress);
    // Whether the text names a local file: a path, or a file:// address,
    // which is turned into the path.
    static bool IsLocalFile(const CMyString& strFileOrAddress, CMyString& strPath);

    // What the worker and this object share; the worker's calls to the
    // application's thread look at its stop flag.
    struct Shared;

private:
    std::shared_ptr<Shared> m_pShared;
    bool m_bStarted = false;
};
