#pragma once

#include "data/SchemaFacts.h"

#include <QObject>
#include <QStringList>
#include <functional>

namespace Firebird {
class IAttachment;
}

// A connection to one Firebird database, named by a connection string
// ("host:path", "host/port:path" or a local path for the embedded engine).
// Parameters are text lines such as "lc_ctype=UNICODE_FSS" and "user_name=...".
class Database : public QObject
{
    Q_OBJECT

public:
    // Asked before each open when the login prompt is on. The user name may be
    // changed; the password goes to the server for this connection only.
    using LoginHandler =
        std::function<bool(const QString& databaseName, QString& userName, QString& password)>;

    explicit Database(QObject* parent = nullptr);
    ~Database() override;

    void setDatabaseName(const QString& name) { m_name = name; }
    QString databaseName() const { return m_name; }
    void setParams(const QStringList& lines) { m_params = lines; }
    QStringList params() const { return m_params; }
    QString userName() const;
    void setLoginPrompt(bool on) { m_loginPrompt = on; }
    bool loginPrompt() const { return m_loginPrompt; }
    void setLoginHandler(LoginHandler handler) { m_loginHandler = std::move(handler); }

    void open();
    // Attaches anew (the login prompt asks as for open) and only then lets
    // the current attachment go, dead or alive: when the new attach fails,
    // the current one and everything bound to it stay as they are.
    void reopen();
    void close();
    bool isConnected() const { return m_attachment != nullptr; }
    // While the attachment is going away (aboutToClose and closing are being
    // told): whatever a handler would open now would be on the old one.
    bool isClosing() const { return m_closing; }
    // Asks the server whether the attachment still works (one round trip).
    // False when it is not connected or the connection has been lost; after
    // a loss, statements can fail with errors that no longer say so.
    bool isAlive() const;

    // Creates a database file with the given parameters and closes it again.
    static void create(const QString& name, const QStringList& params);
    // Attaches to a database and deletes it; the engine refuses while anyone
    // else is attached.
    static void drop(const QString& name, const QStringList& params);

    Firebird::IAttachment* attachment() const { return m_attachment; }

    // The user tables' indexes and identity columns, read through the given
    // transaction the first time after each attach.
    const SchemaFacts& schemaFacts(Transaction& transaction);

signals:
    // Before the attachment goes: datasets close their cursors first, then
    // transactions end with their default action.
    void aboutToClose();
    void closing();
    void opened();

private:
    // A new attachment with the login prompt's answer; throws on failure.
    Firebird::IAttachment* attach();
    // Tells the attachment's end to those bound to it, then lets it go for
    // `next` (null when closing). When a handler throws, the attachment stays
    // and `next` is let go.
    void announceClose(Firebird::IAttachment* next);

    QString m_name;
    QStringList m_params;
    bool m_loginPrompt = false;
    LoginHandler m_loginHandler;
    Firebird::IAttachment* m_attachment = nullptr;
    SchemaFacts m_schemaFacts;
    bool m_closing = false;
};
