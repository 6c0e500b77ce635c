/*
 * Owns the one Firebird attachment of a connection. open and reopen both go through attach, which
 * may ask the login handler and save a changed user name. close and reopen both go through
 * announceClose, which tells bound objects through aboutToClose and then closing before the old
 * attachment is let go. Cached schema facts are forgotten on every attach and close, and are read
 * lazily through a caller's transaction. The static create and drop work on a file without using
 * any instance.
 */
#include "data/Database.h"

#include "data/DatabaseError.h"
#include "data/FbClient.h"
#include "data/ParamBlock.h"

#include <QDebug>
#include <QScopedValueRollback>

Database::Database(QObject* parent) : QObject(parent) {}

Database::~Database()
{
    try {
        // A destructor must not throw, so a failing close is only logged.
        close();
    } catch (const DatabaseError& e) {
        qWarning("Closing the database failed: %s", e.what());
    }
}

QString Database::userName() const
{
    return ParamBlock::value(m_params, QStringLiteral("user_name"));
}

void Database::open()
{
    // Does nothing when already connected; replacing a live attachment is reopen's job.
    if (isConnected())
        return;
    m_attachment = attach();
    m_schemaFacts.forget();
    emit opened();
}

void Database::reopen()
{
    if (!isConnected()) {
        open();
        return;
    }
    // The new attachment is made first: if attach throws, nothing below runs and the old
    // attachment stays.
    Firebird::IAttachment* fresh = attach();
    announceClose(fresh);
    m_schemaFacts.forget();
    emit opened();
}

const SchemaFacts& Database::schemaFacts(Transaction& transaction)
{
    if (!m_schemaFacts.isRead())
        m_schemaFacts.read(*this, transaction);
    return m_schemaFacts;
}

Firebird::IAttachment* Database::attach()
{
    QStringList params = m_params;
    QString password;
    // The handler may change the user name, which is saved into m_params for later opens. A false
    // answer aborts with a Connection error.
    if (m_loginPrompt && m_loginHandler) {
        QString user = userName();
        if (!m_loginHandler(m_name, user, password))
            throw DatabaseError(QStringLiteral("ログインがキャンセルされました。"),
                                DatabaseError::Category::Connection);
        params = ParamBlock::withValue(params, QStringLiteral("user_name"), user);
        m_params = params;
    }
    // The password is passed only while prompting and is never stored in m_params.
    const std::vector<unsigned char> dpb =
        ParamBlock::database(params, m_loginPrompt ? password : QString());
    const QByteArray name = m_name.toUtf8();
    return fbCall([&] {
        FbStatus st;
        FbRef<Firebird::IProvider> provider(fbMaster()->getDispatcher());
        return provider->attachDatabase(&st, name.constData(), static_cast<unsigned>(dpb.size()),
                                        dpb.data());
    });
}

void Database::close()
{
    if (!isConnected())
        return;
    announceClose(nullptr);
    m_schemaFacts.forget();
}

void Database::announceClose(Firebird::IAttachment* next)
{
    try {
        // m_closing is true only while the two signals run, and it is reset even when a handler
        // throws.
        const QScopedValueRollback<bool> markClosing(m_closing, true);
        emit aboutToClose();
        emit closing();
    } catch (...) {
        // Some of those bound to the attachment may not have let it go: it
        // stays, and a new one made for its place goes.
        if (next) {
            try {
                detachOrRelease(next);
            } catch (const DatabaseError& e) {
                qWarning("Detaching the new attachment failed: %s", e.what());
            }
        }
        throw;
    }
    // std::exchange installs next (null on close) and hands the old pointer to detachOrRelease.
    detachOrRelease(std::exchange(m_attachment, next));
}

bool Database::isAlive() const
{
    if (!m_attachment)
        return false;
    try {
        FbStatus st;
        m_attachment->ping(&st);
        return true;
    } catch (const Firebird::FbException& e) {
        qInfo("the attachment does not answer: %s",
              DatabaseError::fromStatus(e.getStatus()).what());
        return false;
    }
}

void Database::drop(const QString& name, const QStringList& params)
{
    const std::vector<unsigned char> dpb = ParamBlock::database(params);
    const QByteArray file = name.toUtf8();
    fbCall([&] {
        FbStatus st;
        FbRef<Firebird::IProvider> provider(fbMaster()->getDispatcher());
        FbRef<Firebird::IAttachment> att(provider->attachDatabase(
            &st, file.constData(), static_cast<unsigned>(dpb.size()), dpb.data()));
        att->dropDatabase(&st); // releases the attachment on success
        // This is reached only when dropDatabase succeeded. The reference is given up so the
        // attachment the drop already released is not released again.
        att.release();
    });
}

void Database::create(const QString& name, const QStringList& params)
{
    const std::vector<unsigned char> dpb = ParamBlock::database(params);
    const QByteArray file = name.toUtf8();
    fbCall([&] {
        FbStatus st;
        FbRef<Firebird::IProvider> provider(fbMaster()->getDispatcher());
        FbRef<Firebird::IAttachment> att(provider->createDatabase(
            &st, file.constData(), static_cast<unsigned>(dpb.size()), dpb.data()));
        att->detach(&st);
        // detach also ends the attachment on success, so the reference gives it up the same way.
        att.release();
    });
}
