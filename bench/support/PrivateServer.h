#pragma once

#include <QString>

// The private Firebird server that the tests use (scripts/test-server),
// started for a benchmark in a folder of its own, on 127.0.0.1 and a free
// port, and stopped with this object.
class PrivateServer
{
public:
    // script: scripts/test-server; folder: the server's own, removed at the end.
    PrivateServer(const QString& script, const QString& folder);
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    int port() const { return m_port; }
    QString sysdbaPassword() const { return m_password; }
    // The connection string of a catalogue file on this server.
    QString connectionString(const QString& path) const;

private:
    void runScript(const QString& command) const;

    QString m_script;
    QString m_folder;
    int m_port = 0;
    QString m_password;
};
