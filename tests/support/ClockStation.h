// CClockStation: a live internet radio station, on a route of a test's
// LocalHttpServer, that plays the clock (ClockTone.h) and names its songs the
// way stations do, for the tests of pausing, going back in and recording a
// live stream. Every connection gets the clock from second 0, endless (the
// file repeated end to end), paced at the rate it plays after a short head
// start, with no length (as stations send). A client that asks for ICY
// metadata ("Icy-MetaData: 1") gets icy-metaint and, after every interval of
// sound, a metadata block: StreamTitle='<title>'; when the title of the sound
// that follows differs from the one it was last sent, an empty block otherwise.
// With the default interval of one second of sound, the block just before the
// first byte of a song's first second names that song. The station counts its
// connections and tells how much of the clock the newest one has been sent.
// Declare it after the server, so that it goes first.
#pragma once

#include "support/ClockTone.h"
#include "support/LocalHttpServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class CClockStation
{
public:
    // A song: its title, from nFirstSecond of the clock to the next song's.
    struct CSong
    {
        int nFirstSecond;
        std::string strTitle;
    };
    // 40 s songs; the last one runs to the end of the clock, where the first
    // one begins again.
    static std::vector<CSong> DefaultSongs()
    {
        return {{0, "Artist A - Song 1"},
                {40, "Artist B - Song 2"},
                {80, "Artist C - Song 3"},
                {120, "Artist D - Song 4"}};
    }

    struct COptions
    {
        std::string strPath = "/clock.mp3";
        // In order of their first second, the first one at 0.
        std::vector<CSong> songs = DefaultSongs();
        // Sent at once when a client connects, before the pace of the sound.
        double dHeadStartSeconds = 2;
        // Bytes of sound between two metadata blocks.
        size_t uMetaInterval = clock_tone::kBytesPerSecond;
        std::filesystem::path file =
            std::filesystem::path(KESTOVA_SOURCE_DIR) / "tests" / "support" / "media" / "clock.mp3";
    };

    explicit CClockStation(LocalHttpServer& server) : CClockStation(server, COptions{}) {}
    CClockStation(LocalHttpServer& server, COptions options) : m_server(server), m_options(std::move(options))
    {
        std::ifstream stream(m_options.file, std::ios::binary);
        std::ostringstream bytes;
        bytes << stream.rdbuf();
        const std::string strSound = bytes.str();
        const std::shared_ptr<CState> pState = m_pState;
        const COptions settings = m_options;
        m_server.Routes().Get(settings.strPath, [pState, strSound, settings](const httplib::Request& request,
                                                                             httplib::Response& response) {
            const bool bMeta = request.get_header_value("Icy-MetaData") == "1";
            response.set_header("icy-name", "Clock Radio");
            response.set_header("icy-br", "16");
            if (bMeta)
                response.set_header("icy-metaint", std::to_string(settings.uMetaInterval));
            const int nConnection = pState->Open();
            auto pConnection = std::make_shared<CConnection>();
            response.set_content_provider(
                "audio/mpeg",
                [pState, pConnection, nConnection, strSound, settings, bMeta](size_t,
                                                                              httplib::DataSink& sink) {
                    return !pState->bStop && !strSound.empty() &&
                           pConnection->SendDue(*pState, nConnection, strSound, settings, bMeta, sink);
                },
                [pState](bool) { pState->Close(); });
        });
    }
    ~CClockStation() { m_pState->bStop = true; }
    CClockStation(const CClockStation&) = delete;
    CClockStation& operator=(const CClockStation&) = delete;

    std::string Url() const { return m_server.Url(m_options.strPath); }
    const std::vector<CSong>& Songs() const { return m_options.songs; }

    // The title of the song that a second of the clock belongs to.
    std::string TitleAt(int nSecond) const { return TitleAt(m_options.songs, nSecond); }

    // Connections made since the station began, and those still open.
    int Connections() const { return m_pState->nConnections; }
    int OpenConnections() const { return m_pState->nOpen; }

    // How much sound the newest connection has been sent, in seconds of the
    // clock (counting on past its end, where it begins again).
    double SentSeconds() const
    {
        return static_cast<double>(m_pState->uNewestSent) / clock_tone::kBytesPerSecond;
    }
    // The second of the clock that the last byte sent on the newest
    // connection belongs to; -1 before any was sent.
    int SentSecond() const
    {
        const uint64_t uSent = m_pState->uNewestSent;
        return uSent == 0
                   ? -1
                   : static_cast<int>((uSent - 1) / clock_tone::kBytesPerSecond % clock_tone::kSeconds);
    }

private:
    static std::string TitleAt(const std::vector<CSong>& songs, int nSecond)
    {
        nSecond %= clock_tone::kSeconds;
        std::string strTitle;
        for (const CSong& song : songs)
            if (song.nFirstSecond <= nSecond)
                strTitle = song.strTitle;
        return strTitle;
    }

    struct CState
    {
        std::atomic<bool> bStop{false};
        std::atomic<int> nConnections{0};
        std::atomic<int> nOpen{0};
        std::atomic<uint64_t> uNewestSent{0};

        int Open()
        {
            ++nOpen;
            uNewestSent = 0;
            return ++nConnections;
        }
        void Close() { --nOpen; }
    };

    struct CConnection
    {
        const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        uint64_t uSent = 0;
        std::string strLastTitle;

        // Sends the sound that is due by now, up to the next metadata block
        // and the block itself; waits a little when nothing is due. False when
        // the client has gone.
        bool SendDue(CState& state, int nConnection, const std::string& strSound, const COptions& options,
                     bool bMeta, httplib::DataSink& sink)
        {
            const double dElapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const auto uDue =
                static_cast<uint64_t>((options.dHeadStartSeconds + dElapsed) * clock_tone::kBytesPerSecond);
            if (uSent >= uDue) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return true;
            }
            uint64_t uCount = uDue - uSent;
            if (bMeta)
                uCount = std::min<uint64_t>(uCount, options.uMetaInterval - uSent % options.uMetaInterval);
            std::string strPiece;
            while (uCount > 0) {
                const size_t uAt = uSent % strSound.size();
                const size_t uTake = std::min<uint64_t>(uCount, strSound.size() - uAt);
                strPiece.append(strSound, uAt, uTake);
                uSent += uTake;
                uCount -= uTake;
            }
            if (bMeta && uSent % options.uMetaInterval == 0) {
                // The block tells the title of the sound that follows it.
                const std::string strTitle =
                    TitleAt(options.songs, static_cast<int>(uSent / clock_tone::kBytesPerSecond));
                std::string strText;
                if (strTitle != strLastTitle)
                    strText = "StreamTitle='" + strTitle + "';";
                strLastTitle = strTitle;
                strText.resize((strText.size() + 15) / 16 * 16, '\0');
                strPiece += static_cast<char>(strText.size() / 16);
                strPiece += strText;
            }
            if (nConnection == state.nConnections)
                state.uNewestSent = uSent;
            return sink.write(strPiece.data(), strPiece.size());
        }
    };

    LocalHttpServer& m_server;
    COptions m_options;
    std::shared_ptr<CState> m_pState = std::make_shared<CState>();
};
