/*
 * Records the engine's stream into files in the user's music or videos folder, one part for each
 * time the stream is opened. Start picks the folder, the extension and the first path and points
 * the engine at it. OnReload adds a fresh part after the stream reopens, and Stop clears the
 * record file and forgets the parts. Owns and Describe read that part list.
 */
#include "media/StreamRecorder.h"

#include "media/RecordingName.h"
#include "media/engine/MediaEngine.h"
#include "platform/Logging.h"
#include "platform/RecordingFiles.h"
#include "platform/XdgFolders.h"

#include <QDateTime>

namespace {

CMyString SizeText(int64_t nBytes)
{
    const double dMegabytes = static_cast<double>(nBytes) / 1e6;
    if (dMegabytes < 1.0)
        return (QString::number(nBytes / 1000) + " KB").toUtf8().constData();
    return (QString::number(dMegabytes, 'f', 1) + " MB").toUtf8().constData();
}

} // namespace

CMyString CStreamRecorder::Folder(bool bVideo)
{
    CMyString strFolder = bVideo ? GetUserFolder("VIDEOS", "Videos") : GetUserFolder("MUSIC", "Music");
    if (!strFolder.IsEmpty())
        strFolder += "/Kestova";
    return strFolder;
}

bool CStreamRecorder::Start(CMediaEngine& engine, const CMyString& strStation, CMyString& strError)
{
    // Ending any recording under way first keeps the engine from still writing to an older part.
    Stop(&engine);
    const bool bVideo = engine.HasVideo();
    m_strStation = strStation;
    m_strFolder = Folder(bVideo);
    m_pExtension = CRecordingName::Extension(engine.ReadProperty("file-format"),
                                             engine.ReadProperty("audio-codec-name"), bVideo);
    if (!CRecordingFiles::PrepareFolder(m_strFolder, strError))
        return false;
    const CMyString strPath = NewPath(strError);
    if (strPath.IsEmpty())
        return false;
    m_parts.push_back(strPath);
    // The clock starts only once a path is ready. Each failure above returns with strError set and
    // no part kept.
    m_since.start();
    engine.SetRecordFile(strPath);
    qCInfo(lcMedia) << "recording to" << strPath.GetText();
    return true;
}

void CStreamRecorder::OnReload(CMediaEngine& engine)
{
    if (!IsRecording())
        return;
    CMyString strError;
    // The folder is prepared again before each new part. On failure no part is added, and the
    // reason is only logged.
    const CMyString strPath =
        CRecordingFiles::PrepareFolder(m_strFolder, strError) ? NewPath(strError) : CMyString();
    if (strPath.IsEmpty()) {
        qCWarning(lcMedia) << "no new part of the recording:" << strError.GetText();
        return;
    }
    m_parts.push_back(strPath);
    engine.SetRecordFile(strPath);
    qCInfo(lcMedia) << "recording goes on in" << strPath.GetText();
}

void CStreamRecorder::Stop(CMediaEngine* pEngine)
{
    if (!IsRecording())
        return;
    if (pEngine != nullptr)
        pEngine->SetRecordFile({});
    qCInfo(lcMedia) << "recording ended after" << m_since.elapsed() << "ms";
    m_parts.clear();
}

bool CStreamRecorder::Owns(const CMyString& strPath) const
{
    for (const CMyString& strPart : m_parts) {
        if (strPart == strPath)
            return true;
    }
    return false;
}

CMyString CStreamRecorder::Describe() const
{
    if (!IsRecording())
        return {};
    int64_t nBytes = 0;
    // A size below zero counts as zero in the total.
    for (const CMyString& strPart : m_parts)
        nBytes += std::max<int64_t>(0, CRecordingFiles::FileSize(strPart));
    const qint64 nSeconds = m_since.elapsed() / 1000;
    CMyString strText("Recording ");
    strText += QString::asprintf("%lld:%02lld", nSeconds / 60, nSeconds % 60).toUtf8().constData();
    strText += " (";
    strText += SizeText(nBytes);
    strText += ")";
    return strText;
}

bool CStreamRecorder::HasRoom(CMyString& strError) const
{
    const int64_t nFree = CRecordingFiles::FreeBytes(m_strFolder);
    // Free space that cannot be read (negative) lets recording go on. Only a known amount below
    // kDiskReserve stops it.
    if (nFree < 0 || nFree >= kDiskReserve)
        return true;
    strError = kDiskFullText;
    return false;
}

CMyString CStreamRecorder::NewPath(CMyString& strError) const
{
    const CMyString strBase = CRecordingName::ForStation(m_strStation, QDateTime::currentDateTime());
    const CMyString strPath = CRecordingFiles::FreePath(m_strFolder, strBase, m_pExtension);
    if (strPath.IsEmpty())
        strError = "Too many recordings of this station in this minute";
    return strPath;
}
