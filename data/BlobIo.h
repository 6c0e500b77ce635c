#pragma once

#include "data/BlobId.h"

#include <QByteArray>

class Transaction;

// Reading and writing blob contents within a transaction.
namespace BlobIo {

QByteArray read(Transaction& transaction, const BlobId& id);
BlobId write(Transaction& transaction, const QByteArray& bytes);

} // namespace BlobIo
