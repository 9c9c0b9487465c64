// Routes of a LocalHttpServer whose bodies do not end: what a hostile server
// sends to fill a disk or a memory. A body is sent without a length (chunked)
// or under an announced length of a terabyte. It stops when the client hangs
// up, when the object goes, or after a safety limit, so that a client with no
// cap at all (the fault the tests look for) still ends within seconds; the
// bytes sent and whether the sending has ended are kept for each path.
// Declare it after the server, so that it goes first.
#pragma once

#include "support/LocalHttpServer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CEndlessBodies
{
public:
    static constexpr uint64_t kChunk = 64 * 1024;

    explicit CEndlessBodies(LocalHttpServer& server) : m_server(server) {}
    ~CEndlessBodies() { m_pState->bStop = true; }
    CEndlessBodies(const CEndlessBodies&) = delete;
    CEndlessBodies& operator=(const CEndlessBodies&) = delete;

    // Serves the path with a body of endless 'x' bytes (bAnnounce: under a
    // Content-Length of 1 TiB), sending at most uSafetyBytes, and no faster
    // than uBytesPerSecond when that is set: a client without a cap then still
    // writes when the test looks, as it would with a truly endless body.
    void Add(const std::string& strPath, bool bAnnounce, uint64_t uSafetyBytes, uint64_t uBytesPerSecond = 0)
    {
        const std::shared_ptr<CState> pState = m_pState;
        const auto pause =
            std::chrono::microseconds(uBytesPerSecond == 0 ? 0 : kChunk * 1000000 / uBytesPerSecond);
        const auto send = [pState, strPath, uSafetyBytes, pause](httplib::DataSink& sink) {
            static const std::string s_strChunk(kChunk, 'x');
            std::this_thread::sleep_for(pause);
            const bool bGoOn = !pState->bStop && pState->Sent(strPath) < uSafetyBytes &&
                               sink.write(s_strChunk.data(), s_strChunk.size());
            if (bGoOn)
                pState->Add(strPath, kChunk);
            else
                pState->End(strPath);
            return bGoOn;
        };
        m_server.Routes().Get(
            strPath, [send, bAnnounce](const httplib::Request&, httplib::Response& response) {
                if (bAnnounce) {
                    response.set_content_provider(
                        uint64_t{1} << 40, "application/octet-stream",
                        [send](size_t, size_t, httplib::DataSink& sink) { return send(sink); });
                } else {
                    response.set_chunked_content_provider(
                        "application/octet-stream",
                        [send](size_t, httplib::DataSink& sink) { return send(sink); });
                }
            });
    }

    // The body bytes sent on the path so far, over all its requests.
    uint64_t Sent(const std::string& strPath) const { return m_pState->Sent(strPath); }
    // How many bodies of the path have stopped sending (the client hung up).
    int Ended(const std::string& strPath) const { return m_pState->Ended(strPath); }

private:
    struct CState
    {
        std::atomic<bool> bStop{false};
        mutable std::mutex mutex;
        std::map<std::string, uint64_t> sent;
        std::map<std::string, int> ended;

        uint64_t Sent(const std::string& strPath) const
        {
            std::lock_guard<std::mutex> lock(mutex);
            const auto found = sent.find(strPath);
            return found == sent.end() ? 0 : found->second;
        }
        void Add(const std::string& strPath, uint64_t uBytes)
        {
            std::lock_guard<std::mutex> lock(mutex);
            sent[strPath] += uBytes;
        }
        void End(const std::string& strPath)
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++ended[strPath];
        }
        int Ended(const std::string& strPath) const
        {
            std::lock_guard<std::mutex> lock(mutex);
            const auto found = ended.find(strPath);
            return found == ended.end() ? 0 : found->second;
        }
    };

    LocalHttpServer& m_server;
    std::shared_ptr<CState> m_pState = std::make_shared<CState>();
};
