#pragma once

#include "data/BlobId.h"

#include <QByteArray>
#include <memory>
#include <optional>

class Transaction;
namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

// The contents of one blob value: known already (cached, or not yet posted),
// or to be read later, on any thread. A source to be read holds its own
// references to the attachment and the transaction, so it stays safe to use
// after the dataset has moved on; once that transaction or connection has
// ended, read() throws a DatabaseError instead of reading.
class BlobSource
{
public:
    BlobSource() = default;
    static BlobSource known(const QByteArray& bytes);
    // Takes references to both handles.
    static BlobSource unread(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                             const BlobId& id);
    // The same for a blob of a statement's row, read in `transaction`, which
    // must still be active when read() runs.
    static BlobSource unread(Transaction& transaction, const BlobId& id);

    bool isKnown() const { return m_bytes.has_value(); }
    // The known contents' length; -1 for contents not read yet.
    qint64 size() const { return m_bytes ? m_bytes->size() : -1; }
    // The contents, read from the database unless known.
    QByteArray read() const;

private:
    struct Handles;
    std::optional<QByteArray> m_bytes;
    std::shared_ptr<const Handles> m_handles;
    BlobId m_id;
};
