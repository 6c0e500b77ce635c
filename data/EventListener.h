#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class Database;

// Listens for one event that the database's triggers post at commit
// (POST_EVENT), on the attachment of a Database: armed while the database is
// connected, dropped before the attachment goes and armed again on the next
// one. The client library tells of an event on a thread of its own; the
// listener re-arms and emits posted() on its own thread, so every delivery
// reaches the owner's thread as a queued signal. Deliveries carry no
// payload: the owner reads what changed from the database.
class EventListener : public QObject
{
    Q_OBJECT

public:
    EventListener(Database& database, const QString& eventName, QObject* parent = nullptr);
    ~EventListener() override;
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    // Arms now (when connected) and after every new attachment; stop() ends that.
    void start();
    void stop();
    bool isListening() const;
    // Deliveries so far, the first one after each arming included.
    int deliveries() const { return m_deliveries; }

signals:
    // The event was posted (or the listener was just armed: the first
    // delivery tells the counts as they stand, so nothing committed between
    // the owner's last look and the arming is missed).
    void posted();
    // The server's event port was lost with the connection; the listener is
    // armed again once the database connects anew.
    void lost();

private:
    class Callback;
    void arm();
    void disarm() noexcept;
    void delivered();

    Database& m_database;
    QByteArray m_name;
    bool m_started = false;
    int m_deliveries = 0;
    // The event block with the counts of the last delivery.
    std::vector<unsigned char> m_counts;
    struct Queued;
    std::unique_ptr<Queued> m_queued;
    std::vector<std::unique_ptr<Queued>> m_fired;
};
