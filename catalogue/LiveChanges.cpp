#include "catalogue/LiveChanges.h"

#include "catalogue/ChangeLog.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Field.h"
#include "data/Table.h"
#include "data/Transaction.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <set>
#include <utility>

namespace {

// Log rows one look reads; a longer backlog takes several looks in a row.
constexpr int kLookRows = 5000;
// Long enough that a burst of commits makes a few looks, short enough that
// a change shows well within a second.
constexpr int kQuietMs = 120;

} // namespace

LiveChanges::LiveChanges(Database& database, Transaction& transaction, DataSet& photos, Lists lists,
                         QObject* parent)
    : QObject(parent), m_database(database), m_transaction(transaction), m_photos(photos),
      m_lists(std::move(lists)), m_listener(database, QString::fromLatin1(ChangeLog::kEvent))
{
    m_coalesce.setSingleShot(true);
    m_coalesce.setInterval(kQuietMs);
    connect(&m_listener, &EventListener::posted, this, [this] {
        if (!m_coalesce.isActive())
            m_coalesce.start();
    });
    connect(&m_coalesce, &QTimer::timeout, this, &LiveChanges::catchUp);
}

bool LiveChanges::isRemote(const QString& connectionString)
{
    // "C:\..." is a drive, "/..." a path; anything else before a colon is a host.
    static const QRegularExpression host(QStringLiteral("^[^/\\\\:]{2,}(/[0-9A-Za-z_-]+)?:"));
    return host.match(connectionString).hasMatch() ||
           connectionString.startsWith(QLatin1String("inet://"));
}

void LiveChanges::connected(bool keepsLog)
{
    m_active = keepsLog && isRemote(m_database.databaseName());
    if (!m_active) {
        m_listener.stop();
        return;
    }
    if (m_catalogue != m_database.databaseName()) {
        m_catalogue = m_database.databaseName();
        m_read.reset(); // read from the catalogue before
        m_transaction.ensureStarted();
        m_lastSeq = ChangeLog::lastSeq(m_transaction);
    }
    // Armed first: a change committed from here on wakes a look, and the
    // look below reads what came while the connection was away.
    m_listener.start();
    catchUp();
}

void LiveChanges::catchUp()
{
    guarded([this] { readLog(); });
}

void LiveChanges::guarded(const std::function<void()>& step)
{
    if (!m_active || !m_database.isConnected() || m_database.isClosing()) {
        m_read.reset();
        return;
    }
    try {
        step();
    } catch (const DatabaseError& e) {
        // A connection lost under the look is told by the user's next
        // command, which offers to connect again; the look comes with it.
        m_read.reset();
        if (e.category() != DatabaseError::Category::Connection)
            throw;
    }
}

void LiveChanges::readLog()
{
    if (m_read) {
        // Read already and waiting for its turn: a look follows it.
        m_again = true;
        return;
    }
    m_transaction.ensureStarted();
    std::vector<ChangeLog::Change> changes =
        ChangeLog::after(m_database, m_transaction, m_lastSeq, kLookRows);
    if (changes.empty())
        return;
    // The rows are read again in the next turn of the event loop, so that
    // the window paints and answers between the two halves of a long look.
    m_read = std::move(changes);
    QTimer::singleShot(0, this, [this] { guarded([this] { refreshRead(); }); });
}

void LiveChanges::refreshRead()
{
    if (!m_read)
        return;
    const std::vector<ChangeLog::Change> changes = std::move(*m_read);
    m_read.reset();
    ++m_looks;
    QVariantList photos;
    std::set<int> seenPhotos;
    std::set<QString> lists;
    bool addedOrDeleted = false;
    for (const ChangeLog::Change& c : changes) {
        if (c.table == QLatin1String("PHOTODIARY")) {
            addedOrDeleted = addedOrDeleted || c.kind != u'U';
            if (seenPhotos.insert(c.recordId).second)
                photos << c.recordId;
        } else {
            lists.insert(c.table);
        }
    }
    if (!photos.isEmpty()) {
        const DataSet::Refreshed result = m_photos.refreshKeys(photos);
        // Our own post may be in the log too: only a stored record that
        // differs from what the edit started from is someone else's change.
        if (result.pendingChanged) {
            const auto stored = m_photos.storedRecord();
            if (!stored || !m_photos.fieldsChangedIn(*stored).isEmpty())
                emit pendingRecordChanged();
        }
        if (result.currentGone)
            emit currentRecordGone();
    }
    if (lists.count(QStringLiteral("THEME")) && m_lists.themes)
        refreshList(*m_lists.themes);
    if (lists.count(QStringLiteral("SATUEISHA")) && m_lists.photographers)
        refreshList(*m_lists.photographers);
    if (lists.count(QStringLiteral("KEYWORD")))
        for (Table* keywords : m_lists.keywords)
            refreshList(*keywords);
    // Seen once refreshed: a look that failed is made again by the next one.
    m_lastSeq = changes.back().seq;
    if (!lists.empty())
        emit listsRefreshed();
    if (addedOrDeleted)
        emit photosAddedOrDeleted();
    emit caughtUp();
    if (changes.size() == size_t(kLookRows) || std::exchange(m_again, false))
        QTimer::singleShot(0, this, &LiveChanges::catchUp);
}

void LiveChanges::refreshList(Table& table)
{
    // The lists are short: read again whole, on the row that was current.
    // One being edited (the settings window) is left to its editor.
    if (!table.isActive() || table.hasPendingRecord())
        return;
    const Field* text = table.findField(table.tableName());
    const QString was = text ? text->asString() : QString();
    table.disableControls();
    const auto enable = qScopeGuard([&table] { table.enableControls(); });
    table.close();
    table.open();
    if (!was.isEmpty())
        table.locate(table.tableName(), was);
}
