#include "catalogue/SearchFormFolder.h"

#include "catalogue/PhotoSearchForms.h"
#include "data/Database.h"
#include "data/DatabaseError.h"

SearchFormFolder::SearchFormFolder(Database& database, QObject* parent)
    : QObject(parent), m_database(database)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SearchFormFolder::foldChunk);
}

void SearchFormFolder::start()
{
    m_timer.start(0);
}

void SearchFormFolder::stop()
{
    m_timer.stop();
}

void SearchFormFolder::foldChunk()
{
    if (!m_database.isConnected())
        return;
    int folded = 0;
    try {
        folded = PhotoSearchForms::foldPending(m_database, kChunk);
    } catch (const DatabaseError& e) {
        // A lost connection or a refused right: the forms stay as written
        // (still found as typed) and folding begins again at the next connection.
        qWarning("Folding search texts stopped: %s", e.what());
        return;
    }
    if (folded < 0)
        m_timer.start(kRetryMs);
    else if (folded > 0)
        m_timer.start(0);
    else
        emit finished();
}
