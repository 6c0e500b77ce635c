/*
 * Wraps one Firebird transaction handle, and a non-null handle is what inTransaction reports.
 * start turns the parameter lines into a block and opens the handle on the database's attachment.
 * end runs one of four end actions: commit and rollback clear the handle, while the retaining
 * forms keep it. The database's closing signal and the destructor end an active transaction
 * through endQuietly, which logs a failure instead of throwing.
 */
#include "data/Transaction.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/FbClient.h"
#include "data/ParamBlock.h"

#include <exception>

Transaction::Transaction(Database& database, QObject* parent)
    : QObject(parent), m_database(database)
{
    // Connecting to closing lets an active transaction end before its connection goes.
    connect(&m_database, &Database::closing, this, &Transaction::applyDefaultOnClose);
}

Transaction::~Transaction()
{
    // A destructor must not throw, so the rollback goes through endQuietly.
    endQuietly(EndAction::Rollback);
}

void Transaction::applyDefaultOnClose()
{
    // The context is going away with the connection, so a retaining default
    // becomes its plain form; half the work of a failed operation is never
    // committed on its way out.
    const bool commits =
        m_defaultAction == EndAction::Commit || m_defaultAction == EndAction::CommitRetaining;
    // E.g. a default of CommitRetaining with no exception in flight gives Commit, while a default
    // of Rollback, or any exception unwinding, gives Rollback.
    endQuietly(commits && std::uncaught_exceptions() == 0 ? EndAction::Commit
                                                          : EndAction::Rollback);
}

void Transaction::endQuietly(EndAction action)
{
    if (!inTransaction())
        return;
    try {
        end(action);
    } catch (const DatabaseError& e) {
        qWarning("Ending the transaction failed: %s", e.what());
        // Dropping the handle makes inTransaction() false, so a failed end does not leave the
        // object stuck as active and a later start() can run.
        if (m_handle) {
            m_handle->release();
            m_handle = nullptr;
        }
    }
}

void Transaction::start()
{
    if (!m_database.isConnected())
        throw DatabaseError(QStringLiteral("データベースに接続されていません。"),
                            DatabaseError::Category::Connection);
    if (inTransaction())
        throw DatabaseError(QStringLiteral("Transaction is already active"));
    // The returned handle is what marks the transaction active.
    const std::vector<unsigned char> tpb = ParamBlock::transaction(m_params);
    m_handle = fbCall([&] {
        FbStatus st;
        return m_database.attachment()->startTransaction(&st, static_cast<unsigned>(tpb.size()),
                                                         tpb.data());
    });
}

void Transaction::ensureStarted()
{
    if (!inTransaction())
        start();
}

void Transaction::commit()
{
    end(EndAction::Commit);
}
void Transaction::commitRetaining()
{
    end(EndAction::CommitRetaining);
}
void Transaction::rollback()
{
    end(EndAction::Rollback);
}
void Transaction::rollbackRetaining()
{
    end(EndAction::RollbackRetaining);
}

void Transaction::end(EndAction action)
{
    if (!inTransaction())
        throw DatabaseError(QStringLiteral("Transaction is not active"));
    const bool retaining =
        action == EndAction::CommitRetaining || action == EndAction::RollbackRetaining;
    // A retaining end keeps the same context, so aboutToEnd is emitted only for a plain commit or
    // rollback.
    if (!retaining)
        emit aboutToEnd();
    fbCall([&] {
        FbStatus st;
        switch (action) {
        case EndAction::Commit:
            m_handle->commit(&st);
            m_handle = nullptr; // released by a successful commit
            break;
        case EndAction::Rollback:
            m_handle->rollback(&st);
            m_handle = nullptr;
            break;
        // The retaining forms keep m_handle, so inTransaction() stays true afterwards.
        case EndAction::CommitRetaining:
            m_handle->commitRetaining(&st);
            break;
        case EndAction::RollbackRetaining:
            m_handle->rollbackRetaining(&st);
            break;
        }
    });
    emit ended(action);
}
