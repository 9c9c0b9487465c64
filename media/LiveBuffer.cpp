/*
 * Runs what the player does with the stream's buffer around its engine. It sizes the engine's
 * buffer from a bound in minutes, lets m_shift turn pause, resume and jumps into seek targets, and
 * records either the whole stream through m_recorder or song by song, cutting a file at each title
 * change. Saves from the buffer run in the engine: Save notes the path in m_saving, and
 * OnFileReport later matches the report, tags the song and tells the user. A one-second timer runs
 * only while paused or recording, so every change to those states ends in UpdateTicking.
 */
#include "media/LiveBuffer.h"

#include "media/RecordingName.h"
#include "media/SongTags.h"
#include "media/engine/MediaEngine.h"
#include "platform/Logging.h"
#include "platform/RecordingFiles.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

constexpr int kTickMs = 1000;
// A paused stream whose buffer ahead passes this share of the bound moves on.
constexpr double kAheadShare = 0.9;

CMyString ClockText(double dSeconds)
{
    // Rounds to whole seconds and has no hours field: 125.4 gives "2:05", 3599.6 gives "60:00".
    const long long nSeconds = static_cast<long long>(dSeconds + 0.5);
    return QString::asprintf("%lld:%02lld", nSeconds / 60, nSeconds % 60).toUtf8().constData();
}

CMyString FileName(const CMyString& strPath)
{
    return QFileInfo(QString::fromUtf8(strPath.GetText())).fileName().toUtf8().constData();
}

CMyString Joined(std::initializer_list<const char*> parts)
{
    CMyString strText;
    for (const char* pPart : parts)
        strText += pPart;
    return strText;
}

} // namespace

// The clock starts here and Now() reads its milliseconds for every m_shift call. The timer is only
// set up here; UpdateTicking starts it. No engine is attached yet, so SetMinutes only stores the
// byte bound.
CLiveBuffer::CLiveBuffer(std::function<void()> onChanged,
                         std::function<void(const CMyString&, bool)> onReport)
    : m_changed(std::move(onChanged)), m_report(std::move(onReport))
{
    m_clock.start();
    m_tick.setInterval(kTickMs);
    QObject::connect(&m_tick, &QTimer::timeout, [this] { OnTick(); });
    SetMinutes(kDefaultMinutes);
}

void CLiveBuffer::Attach(CMediaEngine* pEngine)
{
    m_pEngine = pEngine;
    if (m_pEngine == nullptr)
        return;
    // A bound set before any engine existed is only stored, so it is handed over here.
    m_pEngine->SetBufferBytes(m_nBytes);
    m_pEngine->SetFileHandler(
        [this](const CMyString& strPath, const CMyString& strError) { OnFileReport(strPath, strError); });
}

void CLiveBuffer::SetMinutes(int nMinutes)
{
    // At least one minute; 30 gives a bound of 1800 s and 30*60*40000 = 72,000,000 bytes, computed
    // in int64_t.
    nMinutes = std::max(1, nMinutes);
    m_shift.SetBound(nMinutes * 60.0);
    m_nBytes = static_cast<int64_t>(nMinutes) * 60 * kBytesPerSecond;
    if (m_pEngine != nullptr)
        m_pEngine->SetBufferBytes(m_nBytes);
}

void CLiveBuffer::OnOpening(bool bSame)
{
    // bSame keeps the stream recorder going on the new connection; any other address stops it. A
    // song being recorded is cut off and saved as partial.
    m_shift.Reset();
    m_titles.Reset();
    m_strTitle.Empty();
    StopSongs();
    if (!bSame)
        m_recorder.Stop(m_pEngine);
    else if (m_pEngine != nullptr)
        m_recorder.OnReload(*m_pEngine);
    UpdateTicking();
}

void CLiveBuffer::OnStopped()
{
    StopSongs();
    m_shift.Reset();
    m_titles.Reset();
    m_strTitle.Empty();
    m_recorder.Stop(m_pEngine);
    UpdateTicking();
}

void CLiveBuffer::OnEngineChanged()
{
    if (m_pEngine == nullptr)
        return;
    const CMediaState& state = m_pEngine->GetState();
    // Titles are taken only while playing and only when they differ from the last one seen.
    // m_strTitle changes before EndSong, so the next song starts under the new title at the same
    // position.
    if (state.GetPlayState() == CMediaControl::kPlaying && state.GetTitle() != m_strTitle) {
        m_strTitle = state.GetTitle();
        const CBufferSpan span = m_pEngine->GetBufferSpan();
        if (span.bValid)
            m_titles.OnTitle(m_strTitle, span.dPosition);
        if (m_bSongs && span.bValid)
            EndSong(span.dPosition, false);
        qCInfo(lcMedia, "a new title at %.2f s of the stream", span.dPosition);
    }
}

void CLiveBuffer::Pause()
{
    // Ticking starts so that OnTick can trim the buffer while paused.
    m_shift.OnPaused(Now());
    UpdateTicking();
}

void CLiveBuffer::Resume()
{
    m_shift.OnResumed(Now());
    UpdateTicking();
}

bool CLiveBuffer::IsPlayingOrPaused() const
{
    // Buffering counts, so a stream that is still loading can already shift, record or save.
    if (m_pEngine == nullptr || m_pEngine->GetLoadedUrl().IsEmpty())
        return false;
    const int nState = m_pEngine->GetState().GetPlayState();
    return nState == CMediaControl::kPlaying || nState == CMediaControl::kPaused ||
           nState == CMediaControl::kBuffering;
}

bool CLiveBuffer::CanShift() const
{
    // The engine is only read after IsPlayingOrPaused has found one.
    return IsPlayingOrPaused() && m_pEngine->GetBufferSpan().bValid;
}

void CLiveBuffer::Shift(double dSeconds)
{
    if (!CanShift())
        return;
    const CBufferSpan span = m_pEngine->GetBufferSpan();
    const double dTarget = m_shift.Jump(dSeconds, span, Now());
    qCInfo(lcMedia, "buffer jump of %.0f s: from %.1f to %.1f (%.1f s behind live)", dSeconds, span.dPosition,
           dTarget, m_shift.Behind(Now()));
    m_pEngine->Seek(dTarget);
    m_changed();
}

void CLiveBuffer::GoLive()
{
    // Behind is the distance to live, so jumping by it lands at the live edge: 90 s behind gives
    // Shift(90).
    Shift(m_shift.Behind(Now()));
}

double CLiveBuffer::Behind() const
{
    return IsPlayingOrPaused() ? m_shift.Behind(Now()) : 0.0;
}

double CLiveBuffer::Position() const
{
    return IsPlayingOrPaused() ? m_pEngine->GetBufferSpan().dPosition : 0.0;
}

bool CLiveBuffer::CanRecord() const
{
    return IsPlayingOrPaused();
}

bool CLiveBuffer::StartRecording(const CMyString& strStation, CMyString& strError)
{
    if (!CanRecord()) {
        strError = "Nothing plays that could be recorded";
        return false;
    }
    // Song by song only with titles to go by; else the stream as a whole.
    if (m_bOneFilePerSong && !m_strTitle.IsEmpty() && !m_bSongs) {
        m_bSongs = true;
        m_strSong = m_strTitle;
        m_dSongFrom = m_pEngine->GetBufferSpan().dPosition;
        m_bSongPartial = true;
        m_songsSince.start();
        qCInfo(lcMedia, "recording song by song from %.1f s", m_dSongFrom);
        UpdateTicking();
        m_changed();
        return true;
    }
    const bool bStarted = m_recorder.Start(*m_pEngine, strStation, strError);
    UpdateTicking();
    m_changed();
    return bStarted;
}

void CLiveBuffer::StopRecording()
{
    StopSongs();
    m_recorder.Stop(m_pEngine);
    UpdateTicking();
    m_changed();
}

bool CLiveBuffer::SaveRecent(CMediaControl::Recent what, const CMyString& strStation, CMyString& strError)
{
    // Without a usable span nothing is saved, so span.bValid is the single test.
    const CBufferSpan span = CanShift() ? m_pEngine->GetBufferSpan() : CBufferSpan();
    if (!span.bValid) {
        strError = "Nothing plays that could be saved";
        return false;
    }
    CTitleTimeline::Song song;
    CMyString strBase;
    if (what == CMediaControl::Recent::kLastSong) {
        m_titles.Prune(span);
        if (!m_titles.LastSong(span, song)) {
            strError = "No song has ended while this station played";
            return false;
        }
        strBase = CRecordingName::Safe(song.strTitle, "Song");
        if (song.bPartial)
            strBase += " (partial)";
    } else {
        // Five minutes back, but no earlier than the buffer's start: position 1000 with start 800
        // saves 800 to 1000; position 2000 saves 1700 to 2000.
        song.dFrom = std::max(span.dStart, span.dPosition - kRecentMinutes * 60.0);
        song.dTo = span.dPosition;
        strBase = CRecordingName::ForStation(strStation, QDateTime::currentDateTime());
        strBase += " (last minutes)";
    }
    const CMyString strPath = SavePath(m_pEngine->HasVideo(), strBase, strError);
    // SavePath has already set strError.
    if (strPath.IsEmpty())
        return false;
    // Only songs are queued for tagging; the last-minutes file keeps no title.
    if (what == CMediaControl::Recent::kLastSong)
        m_tagging[strPath.GetText()] = song.strTitle;
    return Save(song.dFrom, song.dTo, strPath);
}

bool CLiveBuffer::Save(double dFrom, double dTo, const CMyString& strPath)
{
    // The engine writes the file later and reports the result to OnFileReport, which finds the
    // save by its path in m_saving. The return value only means the save was handed over.
    qCInfo(lcMedia, "saving %.1f to %.1f of the buffer to %s", dFrom, dTo, strPath.GetText());
    m_saving.insert(strPath.GetText());
    m_pEngine->SaveBuffer(dFrom, dTo, strPath);
    return true;
}

void CLiveBuffer::EndSong(double dPosition, bool bPartial)
{
    // The running song is taken out and the next one starts at once. A song that began at 120.0
    // with the title changing at 300.5 is saved as 120.0 to 300.5.
    const CMyString strTitle = m_strSong;
    const double dFrom = m_dSongFrom;
    bPartial = bPartial || m_bSongPartial;
    m_strSong = m_strTitle;
    m_dSongFrom = dPosition;
    m_bSongPartial = false;
    // A stretch without a title belongs to no song.
    if (strTitle.IsEmpty() || dPosition <= dFrom || m_pEngine == nullptr)
        return;
    CMyString strBase = CRecordingName::Safe(strTitle, "Song");
    if (bPartial)
        strBase += " (partial)";
    CMyString strError;
    const CMyString strPath = SavePath(m_pEngine->HasVideo(), strBase, strError);
    if (strPath.IsEmpty()) {
        // When no file can be made, song recording ends instead of failing again at every title.
        m_report(Joined({"The recording stopped: ", strError.GetText()}), true);
        m_bSongs = false;
        return;
    }
    m_tagging[strPath.GetText()] = strTitle;
    Save(dFrom, dPosition, strPath);
}

void CLiveBuffer::StopSongs()
{
    if (!m_bSongs)
        return;
    const CBufferSpan span = m_pEngine != nullptr ? m_pEngine->GetBufferSpan() : CBufferSpan();
    // The song that plays is saved up to where the sound is, and marked partial.
    if (span.bValid)
        EndSong(span.dPosition, true);
    m_bSongs = false;
    UpdateTicking();
}

CMyString CLiveBuffer::SavePath(bool bVideo, const CMyString& strBase, CMyString& strError) const
{
    const CMyString strFolder = CStreamRecorder::Folder(bVideo);
    if (!CRecordingFiles::PrepareFolder(strFolder, strError))
        return {};
    const char* pExtension = CRecordingName::Extension(m_pEngine->ReadProperty("file-format"),
                                                       m_pEngine->ReadProperty("audio-codec-name"), bVideo);
    // FreePath picks a name that is not taken yet in the folder; an empty result means none was
    // found.
    const CMyString strPath = CRecordingFiles::FreePath(strFolder, strBase, pExtension);
    if (strPath.IsEmpty())
        strError = "Too many files of this name";
    return strPath;
}

CMyString CLiveBuffer::DescribeExtras() const
{
    CMyString strText;
    const double dBehind = Behind();
    // Under a second behind shows nothing, so a tiny offset does not show up as "0:01".
    if (dBehind >= 1.0) {
        // A UTF-8 middle dot between the parts.
        strText += " \xc2\xb7 ";
        strText += ClockText(dBehind);
        strText += " behind live";
    }
    if (m_recorder.IsRecording()) {
        strText += " \xc2\xb7 ";
        strText += m_recorder.Describe();
    }
    if (m_bSongs) {
        strText += " \xc2\xb7 Recording songs ";
        strText += ClockText(static_cast<double>(m_songsSince.elapsed()) / 1000.0);
    }
    return strText;
}

void CLiveBuffer::UpdateTicking()
{
    const bool bTick = m_shift.IsPaused() || IsRecording();
    // A timer that is already running is left alone, so its one-second rhythm is not restarted.
    if (bTick && !m_tick.isActive())
        m_tick.start();
    else if (!bTick)
        m_tick.stop();
}

void CLiveBuffer::OnTick()
{
    if (m_pEngine == nullptr)
        return;
    if (m_shift.IsPaused()) {
        const CBufferSpan span = m_pEngine->GetBufferSpan();
        // Trim gets 90% of the byte bound: 64,800,000 bytes at 30 minutes. A target different from
        // the position means the oldest part has to go.
        const double dTarget = m_shift.Trim(span, static_cast<int64_t>(m_nBytes * kAheadShare), Now());
        if (span.bValid && dTarget != span.dPosition) {
            qCInfo(lcMedia, "the buffer is full: the oldest part goes (%.1f to %.1f)", span.dPosition,
                   dTarget);
            m_pEngine->Seek(dTarget);
        }
    }
    CMyString strError;
    if (m_recorder.IsRecording() && !m_recorder.HasRoom(strError)) {
        m_recorder.Stop(m_pEngine);
        UpdateTicking();
        m_report(Joined({"The recording stopped: ", strError.GetText()}), true);
    }
    // Every tick refreshes the status, so the behind-live and recording clocks keep counting.
    m_changed();
}

void CLiveBuffer::OnFileReport(const CMyString& strPath, const CMyString& strError)
{
    // Any report on a file of the stream recorder ends that recording, and the report's error text
    // tells why.
    if (m_recorder.Owns(strPath)) {
        m_recorder.Stop(m_pEngine);
        UpdateTicking();
        m_report(Joined({"The recording stopped: ", strError.GetText()}), true);
        m_changed();
        return;
    }
    // The erase both checks and removes, so a save is reported only once. Paths that this buffer
    // did not start are ignored.
    if (m_saving.erase(strPath.GetText()) == 0)
        return;
    const CMyString strName = FileName(strPath);
    const auto tag = m_tagging.find(strPath.GetText());
    // Only successful .mp3 files are tagged, but the entry is removed in every case so the map
    // does not keep stale paths.
    if (tag != m_tagging.end()) {
        if (strError.IsEmpty() && std::string(strName.GetText()).ends_with(".mp3") &&
            !CSongTags::TagFile(strPath, tag->second))
            qCWarning(lcMedia) << "the song could not be tagged:" << strPath.GetText();
        m_tagging.erase(tag);
    }
    if (strError.IsEmpty())
        m_report(Joined({"Saved \"", strName.GetText(), "\""}), false);
    else
        m_report(Joined({"Could not save \"", strName.GetText(), "\": ", strError.GetText()}), true);
}
