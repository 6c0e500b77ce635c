#pragma once

#include "data/BlobId.h"

#include <QByteArray>
#include <optional>

class Transaction;
namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

// Reading and writing blob contents within a transaction.
namespace BlobIo {

QByteArray read(Transaction& transaction, const BlobId& id);
// The same through bare handles (safe on any thread: the client library
// serialises calls on one attachment).
QByteArray read(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                const BlobId& id);
// The contents when they are no longer than limit; nothing when they are
// longer (having read a little past limit). Over a slow link a short blob
// comes in the round trips that asking its length alone would cost.
std::optional<QByteArray> readAtMost(Transaction& transaction, const BlobId& id, qint64 limit);
BlobId write(Transaction& transaction, const QByteArray& bytes);

} // namespace BlobIo
