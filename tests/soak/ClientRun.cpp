/*
 * Runs the catalogue_client program as a child process with the connection, user and journal
 * arguments plus any extra ones, kills it if it is still running when destroyed, and reads back
 * its journal of one JSON object a line.
 */
#include "ClientRun.h"

#include <QFile>
#include <QJsonDocument>

ClientRun::ClientRun(const QString& database, const QString& user, const QString& password,
                     const QString& journal, const QStringList& extraArgs)
    : m_user(user), m_journal(journal), m_process(std::make_unique<QProcess>())
{
    // The child's error output goes to this process's own, so its messages show up in the test
    // output.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QStringLiteral(LUXNOTE_CATALOGUE_CLIENT),
                     QStringList{QStringLiteral("--database"), database, QStringLiteral("--user"),
                                 user, QStringLiteral("--password"), password,
                                 QStringLiteral("--journal"), journal} +
                         extraArgs);
}

ClientRun::~ClientRun()
{
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        // Waits at most 5 seconds for the killed child.
        m_process->waitForFinished(5000);
    }
}

std::vector<QJsonObject> ClientRun::entries() const
{
    std::vector<QJsonObject> out;
    QFile file(m_journal);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    // The whole file is read on each call, and empty lines are skipped.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            out.push_back(QJsonDocument::fromJson(line).object());
    return out;
}
