#pragma once

#include <QObject>
#include <QStringList>

class Database;
namespace Firebird {
class ITransaction;
}

// One transaction on a Database, with parameters as text lines
// ("read_committed", "rec_version", "nowait"). When the database closes while
// it is active, the default end action is applied (a rollback instead while an
// exception unwinds). A transaction destroyed while still active rolls back:
// work is made permanent only by an explicit end or an orderly close.
class Transaction : public QObject
{
    Q_OBJECT

public:
    enum class EndAction
    {
        Commit,
        CommitRetaining,
        Rollback,
        RollbackRetaining
    };

    explicit Transaction(Database& database, QObject* parent = nullptr);
    ~Transaction() override;

    Database& database() const { return m_database; }
    void setParams(const QStringList& lines) { m_params = lines; }
    QStringList params() const { return m_params; }
    void setDefaultAction(EndAction action) { m_defaultAction = action; }
    EndAction defaultAction() const { return m_defaultAction; }

    void start();
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();
    void end(EndAction action);
    bool inTransaction() const { return m_handle != nullptr; }
    // Starts the transaction when it is not active yet.
    void ensureStarted();

    Firebird::ITransaction* handle() const { return m_handle; }

signals:
    // Emitted before a commit or rollback that ends the transaction's context:
    // cursors opened in it close before it goes.
    void aboutToEnd();
    // Emitted after any successful end, retaining or not.
    void ended(Transaction::EndAction action);

private:
    void applyDefaultOnClose();
    // Ends the transaction if active; a failure is logged and the handle let go.
    void endQuietly(EndAction action);

    Database& m_database;
    QStringList m_params;
    EndAction m_defaultAction = EndAction::Commit;
    Firebird::ITransaction* m_handle = nullptr;
};
