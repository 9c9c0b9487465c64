// A server on 127.0.0.1 that no connection reaches: it listens with no room
// in its queue and fills that queue itself, so the kernel drops every further
// connection request and a client waits for its connection until its own
// time-out, as it would for a host that is down. Stands for an unreachable
// home server without sending anything off the machine; listed several times
// ahead of a real server it holds the program's catalogue, and so its start,
// for as long as a test needs. Release() closes it, and connections are
// refused at once from then on.
#pragma once

#include "support/SilentServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

class CUnreachableServer
{
public:
    CUnreachableServer()
    {
        m_nSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        m_nPort = ListenOnLoopback(m_nSocket, 0);
        if (m_nPort == 0)
            return;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(m_nPort));
        // Connections of our own, never accepted, take the queue's room.
        for (int i = 0; i < kFillers; ++i) {
            const int nFiller = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(nFiller, reinterpret_cast<sockaddr*>(&address), sizeof(address));
            m_fillers.push_back(nFiller);
        }
        ::usleep(100000);
    }
    ~CUnreachableServer() { Release(); }
    CUnreachableServer(const CUnreachableServer&) = delete;
    CUnreachableServer& operator=(const CUnreachableServer&) = delete;

    bool IsListening() const { return m_nPort > 0; }
    void Release()
    {
        for (const int nFiller : m_fillers)
            ::close(nFiller);
        m_fillers.clear();
        if (m_nSocket >= 0)
            ::close(m_nSocket);
        m_nSocket = -1;
    }
    std::string Url(const std::string& strPath) const
    {
        return "http://127.0.0.1:" + std::to_string(m_nPort) + strPath;
    }

private:
    static constexpr int kFillers = 4;
    int m_nSocket = -1;
    int m_nPort = 0;
    std::vector<int> m_fillers;
};
