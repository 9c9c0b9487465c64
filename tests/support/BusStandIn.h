// A stand-in for a desktop service on a program test's private session bus
// (the tray's watcher, the notification server): one of the Python scripts
// beside this header, run as a process of its own, whose printed lines the
// test reads. The script prints "ready" once its bus name is its own.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

class CBusStandIn
{
public:
    explicit CBusStandIn(const char* pScript)
    {
        m_process.start("/usr/bin/python3", {QString(KESTOVA_SOURCE_DIR "/tests/support/") + pScript});
        m_bReady = m_process.waitForStarted() &&
                   WaitForLines([](const auto& lines) { return !lines.empty() && lines.front() == "ready"; });
    }
    ~CBusStandIn()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    CBusStandIn(const CBusStandIn&) = delete;
    CBusStandIn& operator=(const CBusStandIn&) = delete;

    bool IsReady() const { return m_bReady; }
    // The lines printed so far, "ready" first.
    std::vector<std::string> Lines()
    {
        m_process.waitForReadyRead(20);
        m_strOutput += m_process.readAllStandardOutput().toStdString();
        std::vector<std::string> lines;
        std::istringstream stream(m_strOutput);
        for (std::string strLine; std::getline(stream, strLine);)
            lines.push_back(strLine);
        return lines;
    }
    // Whether the lines printed come to satisfy the condition within nWaitMs.
    bool WaitForLines(const std::function<bool(const std::vector<std::string>&)>& condition,
                      int nWaitMs = 30000)
    {
        const QDeadlineTimer giveUp(nWaitMs);
        while (!condition(Lines())) {
            if (giveUp.hasExpired() || m_process.state() == QProcess::NotRunning)
                return condition(Lines());
        }
        return true;
    }
    // Every line printed so far, one per line, for a failure's message.
    std::string Text()
    {
        Lines();
        return m_strOutput;
    }

private:
    QProcess m_process;
    std::string m_strOutput;
    bool m_bReady = false;
};
