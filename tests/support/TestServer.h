#pragma once

#include <QString>

// The private Firebird server that the test run starts (scripts/test-server).
// Suites that use it are marked SERVER in their CMakeLists.
struct TestServer
{
    int port = 0;
    QString sysdbaPassword;
    QString root; // the server's own folder; catalogues for it are made here

    static TestServer get(); // fails the calling test when the server is not there
    QString connectionString(const QString& path) const;
    QString serviceManager() const;
};
