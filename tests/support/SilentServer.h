// A server on 127.0.0.1 that takes connections and never answers: the
// listening socket is never accepted from, so the kernel completes each
// connection and the client then waits for a reply that never comes, until
// its own time-out. Stands for a home server that has hung.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

// Binds the socket to a free port of 127.0.0.1 and listens with the backlog;
// the port, or 0 when that failed.
inline int ListenOnLoopback(int nSocket, int nBacklog)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t uLength = sizeof(address);
    if (::bind(nSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(nSocket, nBacklog) != 0 ||
        ::getsockname(nSocket, reinterpret_cast<sockaddr*>(&address), &uLength) != 0)
        return 0;
    return ntohs(address.sin_port);
}

class CSilentServer
{
public:
    CSilentServer() : m_nSocket(::socket(AF_INET, SOCK_STREAM, 0)), m_nPort(ListenOnLoopback(m_nSocket, 128))
    {
    }
    ~CSilentServer() { ::close(m_nSocket); }
    CSilentServer(const CSilentServer&) = delete;
    CSilentServer& operator=(const CSilentServer&) = delete;

    bool IsListening() const { return m_nPort > 0; }
    std::string Url(const std::string& strPath) const
    {
        return "http://127.0.0.1:" + std::to_string(m_nPort) + strPath;
    }

private:
    int m_nSocket;
    int m_nPort;
};
