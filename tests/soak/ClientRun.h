#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A catalogue_client process and the journal it writes.
class ClientRun
{
public:
    ClientRun(const QString& database, const QString& user, const QString& password,
              const QString& journal, const QStringList& extraArgs);
    ~ClientRun();

    QProcess& process() { return *m_process; }
    QString user() const { return m_user; }
    // Every journal line written so far.
    std::vector<QJsonObject> entries() const;

private:
    QString m_user;
    QString m_journal;
    std::unique_ptr<QProcess> m_process;
};
