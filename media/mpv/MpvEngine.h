// CMpvEngine: the media engine (MediaEngine.h) on libmpv, one instance of the
// engine and what it reports, on the user-interface thread. It lives in the
// engine's module (libkestova_mpv.so) with the video output. The engine runs
// threads of its own; its wake-up call only posts an event to this object, and
// the event drains the engine's queue here, so that every engine call and every
// state change happens on the thread that made the object. Options for the
// whole process (ao=null, vo=null for tests and benchmarks) come from the
// KESTOVA_MPV_OPTIONS environment variable, "name=value" pairs separated by
// commas, applied over the defaults. Not copyable.
#pragma once

#include "media/engine/MediaEngine.h"
#include "media/engine/MediaState.h"
#include "media/engine/NowPlaying.h"
#include "media/mpv/VideoSource.h"
#include "util/MyString.h"

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>

struct mpv_event;
struct mpv_event_log_message;
struct mpv_node;

class CMpvEngine : public QObject, public CMediaEngine, public CVideoSource
{
public:
    static constexpr char kOptionsVariable[] = "KESTOVA_MPV_OPTIONS";

    explicit CMpvEngine(QObject* pParent = nullptr);
    ~CMpvEngine() override;

    bool IsReady() const override { return m_pHandle != nullptr; }
    mpv_handle* GetHandle() const override { return m_pHandle; }

    void Load(const CMyString& strUrl) override;
    void Stop() override;
    void SetPaused(bool bPaused) override;
    void SetVolume(int nVolume) override;
    void SetMute(bool bMute) override;
    void SetStretchToFit(bool bStretch) override;
    void SetBufferBytes(int64_t nBytes) override;
    CBufferSpan GetBufferSpan() const override;
    void Seek(double dSeconds) override;
    bool HasVideo() const override { return IsReady() && HasVideoTrack(); }
    void SetRecordFile(const CMyString& strPath) override;
    void SaveBuffer(double dFrom, double dTo, const CMyString& strPath) override;
    void SetFileHandler(std::function<void(const CMyString&, const CMyString&)> handler) override
    {
        m_fileHandler = std::move(handler);
    }
    void ReloadVideo() override;
    void SetVideoWantedHandler(std::function<void()> handler) override { m_videoWanted = std::move(handler); }
    void ContinueLoad() override;
    CVideoOutput* CreateVideoOutput(QWidget* pParent) override;

    const CMediaState& GetState() const override { return m_state; }
    void SetChangeHandler(std::function<void()> handler) override { m_changed = std::move(handler); }
    const CMyString& GetLoadedUrl() const override { return m_strLoaded; }
    CMyString ReadProperty(const char* pName) const override;

protected:
    bool event(QEvent* pEvent) override;

private:
    static void OnWakeup(void* pContext);
    bool Initialise();
    void ApplyOptions();
    void Command(const char** ppArgs);
    void Drain();
    void TellChanged() const;
    void Handle(const mpv_event& event);
    void HandleProperty(const mpv_event& event);
    void HandleEndFile(const mpv_event& event);
    void OnMetadata(const mpv_node* pTags);
    void HandleHook(const mpv_event& event);
    void HandleLog(const mpv_event_log_message& message);
    void HandleSaveReply(const mpv_event& event);
    void ReportFile(const CMyString& strPath, const CMyString& strError) const;
    void ApplyRecordFile(const CMyString& strPath);
    bool HasVideoTrack() const;
    bool IsLive() const;

    mpv_handle* m_pHandle = nullptr;
    CMediaState m_state;
    CNowPlaying m_nowPlaying;
    CMyString m_strLoaded;
    // The engine's id of the playlist entry that plays now; events of earlier
    // entries still in the queue are ignored.
    int64_t m_nEntryId = -1;
    // A load was asked for and its start has not been reported yet.
    bool m_bLoadPending = false;
    // The engine's last word on waiting for the network.
    bool m_bWaitingForCache = false;
    int m_nCachePercent = 0;
    std::atomic<bool> m_bWakePosted{false};
    std::function<void()> m_changed;
    std::function<void()> m_videoWanted;
    // The engine's id of the hook that a load waits in for a surface; 0 for none.
    uint64_t m_nHeldHook = 0;
    bool m_bDrawsIntoSurface = false;
    // The file the stream is written to; applied to a pending load once it
    // has opened, so that it gets that load's stream alone.
    CMyString m_strRecordFile;
    bool m_bRecordPending = false;
    // The files SaveBuffer is writing, by the id of the engine's reply.
    std::map<uint64_t, CMyString> m_saving;
    uint64_t m_nNextSave = 0;
    std::function<void(const CMyString&, const CMyString&)> m_fileHandler;
};
