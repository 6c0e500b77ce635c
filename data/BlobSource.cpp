/*
 * Holds blob contents either as known bytes or as an id that is read later, through an attachment
 * and transaction kept alive together. Handles takes its own references to both interfaces, and
 * copies of a BlobSource share one Handles through a shared pointer. The release happens once,
 * when the last copy goes. read returns the known bytes or reads the blob again on each call.
 */
#include "data/BlobSource.h"

#include "data/BlobIo.h"
#include "data/Database.h"
#include "data/Transaction.h"

#include <firebird/Interface.h>

struct BlobSource::Handles
{
    Handles(Firebird::IAttachment* a, Firebird::ITransaction* t) : attachment(a), transaction(t)
    {
        attachment->addRef();
        transaction->addRef();
    }
    ~Handles()
    {
        // References are released in the reverse order of taking them, so the transaction goes
        // before its attachment.
        transaction->release();
        attachment->release();
    }
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;

    Firebird::IAttachment* attachment;
    Firebird::ITransaction* transaction;
};

BlobSource BlobSource::known(const QByteArray& bytes)
{
    BlobSource source;
    source.m_bytes = bytes;
    return source;
}

BlobSource BlobSource::unread(Firebird::IAttachment* attachment,
                              Firebird::ITransaction* transaction, const BlobId& id)
{
    BlobSource source;
    source.m_handles = std::make_shared<const Handles>(attachment, transaction);
    source.m_id = id;
    return source;
}

BlobSource BlobSource::unread(Transaction& transaction, const BlobId& id)
{
    // A null id needs no database, so it becomes known empty bytes and no handles are held.
    if (id.isNull())
        return known({});
    // The transaction is started first so that handle() gives a live transaction to keep.
    transaction.ensureStarted();
    return unread(transaction.database().attachment(), transaction.handle(), id);
}

QByteArray BlobSource::read() const
{
    if (m_bytes)
        return *m_bytes;
    // A default-constructed source, with neither bytes nor handles, reads as empty.
    if (!m_handles)
        return {};
    return BlobIo::read(m_handles->attachment, m_handles->transaction, m_id);
}
