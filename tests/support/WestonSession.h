// CWestonSession: a headless Wayland compositor for one test. Weston runs with
// its headless backend on a socket of its own in the runtime folder, so that
// a program started with QT_QPA_PLATFORM=wayland and that socket draws into
// it with no X display anywhere. It ends with the object.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <filesystem>
#include <string>

class CWestonSession
{
public:
    explicit CWestonSession(const std::filesystem::path& runtime) : m_socket(runtime / kSocketName)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start("weston", {"--backend=headless-backend.so", QString("--socket=") + kSocketName,
                                   "--width=1280", "--height=1024", "--idle-time=0"});
        m_process.waitForStarted();
        const QDeadlineTimer giveUp(10000);
        // Waiting on the process also notices when it ends.
        while (m_process.state() != QProcess::NotRunning && !std::filesystem::exists(m_socket) &&
               !giveUp.hasExpired())
            m_process.waitForFinished(50);
    }
    ~CWestonSession()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    CWestonSession(const CWestonSession&) = delete;
    CWestonSession& operator=(const CWestonSession&) = delete;

    bool IsReady() const
    {
        return m_process.state() == QProcess::Running && std::filesystem::exists(m_socket);
    }
    // What a client sets WAYLAND_DISPLAY to.
    static constexpr char kSocketName[] = "wayland-kestova-test";
    // What the compositor said, for a failure's message.
    std::string Output()
    {
        return m_process.readAll().toStdString() + "\n(state " + std::to_string(m_process.state()) +
               ", exit " + std::to_string(m_process.exitCode()) + ")";
    }

private:
    std::filesystem::path m_socket;
    QProcess m_process;
};
