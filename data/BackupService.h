#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace Firebird {
class IService;
}

// The engine's backup, restore and online validation through a service
// manager ("<server>:service_mgr", or "service_mgr" for the embedded engine).
// The backup's bytes travel over the service connection, so the file is
// written (and a restore read) where this program runs, never on the
// server's disk; the engine takes its own consistent snapshot, and others
// keep working meanwhile.
class BackupService
{
public:
    // Takes the next bytes of a backup.
    using Sink = std::function<void(const char* data, qsizetype size)>;
    // Fills at most `capacity` bytes of the backup to restore; 0 at its end.
    using Source = std::function<qsizetype(char* data, qsizetype capacity)>;
    // Asked between pieces; false stops the work (AbortOperation is thrown).
    using GoOn = std::function<bool()>;

    struct Location
    {
        QString serviceManager; // what the client attaches to
        QString path;           // the database as the server names it
    };
    // Splits a connection string ("host:path", "host/port:path", a local
    // path) into its service manager and the database's name on the server.
    static Location locate(const QString& connectionString);

    BackupService(const QString& serviceManager, const QString& user, const QString& password);
    ~BackupService();
    BackupService(const BackupService&) = delete;
    BackupService& operator=(const BackupService&) = delete;

    // An online backup of the database (its name as the server knows it).
    void backup(const QString& database, const Sink& sink, const GoOn& goOn);
    // Restores into a new database, or over an existing one with `replace`
    // (which the engine refuses while anyone is attached to it).
    void restore(const QString& database, bool replace, const Source& source, const GoOn& goOn);
    // The engine's online validation; its report, line by line.
    QStringList validate(const QString& database);

private:
    void open();
    void close() noexcept;
    void start(const std::vector<unsigned char>& request);
    // Reads the reply of one query into `reply`.
    void query(const std::vector<unsigned char>& send, const std::vector<unsigned char>& items,
               std::vector<unsigned char>& reply);
    // Text lines until the action ends; a failed action throws here.
    QStringList readLines();
    // Waits until the action ends; a failed action throws here.
    void waitUntilStopped();

    QString m_serviceManager;
    QString m_user;
    QString m_password;
    Firebird::IService* m_service = nullptr;
};
