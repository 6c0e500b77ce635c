/*
 * Wraps a server script that is run as "script start folder" and "script stop folder". The
 * constructor starts the server and reads the port and password it wrote to server.ini in that
 * folder; the destructor stops it. A failed start throws std::runtime_error, while a failed stop
 * is only logged.
 */
#include "bench/support/PrivateServer.h"

#include <QProcess>
#include <QSettings>
#include <stdexcept>

PrivateServer::PrivateServer(const QString& script, const QString& folder)
    : m_script(script), m_folder(folder)
{
    runScript(QStringLiteral("start"));
    const QSettings info(folder + QStringLiteral("/server.ini"), QSettings::IniFormat);
    // A missing or unreadable key gives toInt 0, which is caught below.
    m_port = info.value(QStringLiteral("port")).toInt();
    m_password = info.value(QStringLiteral("password")).toString();
    if (m_port == 0)
        throw std::runtime_error("the private server wrote no port");
}

PrivateServer::~PrivateServer()
{
    // A destructor must not throw, so a failed stop is only logged.
    try {
        runScript(QStringLiteral("stop"));
    } catch (const std::exception& e) {
        qWarning("Stopping the private server failed: %s", e.what());
    }
}

QString PrivateServer::connectionString(const QString& path) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_port).arg(path);
}

void PrivateServer::runScript(const QString& command) const
{
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(m_script, {command, m_folder});
    // Waits up to 120 s; a timeout, a crash or a nonzero exit code throws. The script's stderr
    // goes to ours.
    if (!script.waitForFinished(120'000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("%1 %2 failed: %3")
                                     .arg(m_script, command, script.errorString())
                                     .toStdString());
}
