#pragma once

#include "catalogue/ChangeLog.h"
#include "data/EventListener.h"

#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

class Database;
class DataSet;
class Table;
class Transaction;

// Others' changes shown as they are committed: the change log's event (on a
// server) wakes it, deliveries that come close together make one look, and
// each look reads the log after the last row it has seen and has the photo
// dataset and the lists read just those records again. A connection made
// anew catches up from the log. A record being edited is never touched; the
// owner hears that it changed underneath.
class LiveChanges : public QObject
{
    Q_OBJECT

public:
    struct Lists
    {
        Table* themes = nullptr;
        Table* photographers = nullptr;
        std::vector<Table*> keywords; // every list of keywords
    };
    LiveChanges(Database& database, Transaction& transaction, DataSet& photos, Lists lists,
                QObject* parent = nullptr);

    // Listens from the log's last row on, on a catalogue that keeps the log
    // and lies on a server; a catalogue other than the last one starts anew.
    void connected(bool keepsLog);
    // Reads the log now (otherwise done shortly after each event); the rows
    // it names are read again in the next turn of the event loop.
    void catchUp();
    // Deliveries closer together than this make one look at the log.
    void setQuietTime(int ms) { m_coalesce.setInterval(ms); }
    bool isListening() const { return m_listener.isListening(); }
    qint64 lastSeenSeq() const { return m_lastSeq; }
    // Looks at the log so far (each one a refresh of the rows it names).
    int looks() const { return m_looks; }

    // Whether a connection string names a server (host:path, host/port:path)
    // rather than a file for the embedded engine.
    static bool isRemote(const QString& connectionString);

signals:
    // The record being edited was changed or deleted by someone else.
    void pendingRecordChanged();
    // The record shown was deleted by someone else; its neighbour is shown.
    void currentRecordGone();
    // The lists were read again (their controls fill themselves anew).
    void listsRefreshed();
    // Photo records were added or deleted (the bin may have changed).
    void photosAddedOrDeleted();
    // A look at the log is done (rows refreshed).
    void caughtUp();

private:
    // Runs a half of a look while the connection is there; a lost
    // connection drops what was read (the next look reads it again).
    void guarded(const std::function<void()>& step);
    void readLog();
    void refreshRead();
    void refreshList(Table& table);

    Database& m_database;
    Transaction& m_transaction;
    DataSet& m_photos;
    Lists m_lists;
    EventListener m_listener;
    QTimer m_coalesce;
    bool m_active = false;
    qint64 m_lastSeq = 0;
    QString m_catalogue; // the connection string the sequence belongs to
    int m_looks = 0;
    std::optional<std::vector<ChangeLog::Change>> m_read; // read, not yet refreshed
    bool m_again = false; // a look was asked for while one was halfway
};
