#pragma once

#include "data/BlobId.h"

#include <QByteArray>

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
// The contents' length, without reading them.
qint64 length(Transaction& transaction, const BlobId& id);
BlobId write(Transaction& transaction, const QByteArray& bytes);

} // namespace BlobIo
