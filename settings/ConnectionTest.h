#pragma once

#include <QString>

class TDTMPhotoDiary;

// The connection test of the settings window: keeps the work pending on the
// catalogue in use, then switches the program to the named catalogue and
// says how that went. It writes nothing to the settings store.
class ConnectionTest
{
public:
    explicit ConnectionTest(TDTMPhotoDiary& dataModule) : m_dm(dataModule) {}

    // True when the program now works on the named catalogue.
    bool run(const QString& databaseName);

    static QString success() { return QStringLiteral("接続に成功しました。"); }
    static QString failure();
    // First line of the error box when the pending work could not be kept.
    static QString pendingWorkFailure();

private:
    bool keepPendingWork();

    TDTMPhotoDiary& m_dm;
};
