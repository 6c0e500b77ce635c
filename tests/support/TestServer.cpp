/*
 * Reads the test server's port and SYSDBA password from server.ini in the folder named by
 * LUXNOTE_TEST_SERVER_DIR. It then builds Firebird connection strings that reach that server over
 * the loopback address.
 */
#include "tests/support/TestServer.h"

#include <QFile>
#include <QSettings>
#include <stdexcept>

TestServer TestServer::get()
{
    const QString dir = qEnvironmentVariable("LUXNOTE_TEST_SERVER_DIR");
    const QString info = dir + QStringLiteral("/server.ini");
    if (dir.isEmpty() || !QFile::exists(info))
        throw std::runtime_error("the private test server is not running (scripts/test-server)");
    QSettings s(info, QSettings::IniFormat);
    TestServer server;
    server.port = s.value(QStringLiteral("port")).toInt();
    server.sysdbaPassword = s.value(QStringLiteral("password")).toString();
    server.root = dir;
    return server;
}

QString TestServer::connectionString(const QString& path) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(port).arg(path);
}

QString TestServer::serviceManager() const
{
    return QStringLiteral("127.0.0.1/%1:service_mgr").arg(port);
}
