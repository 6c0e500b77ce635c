/*
 * Reads one row of integers with a single execute call. It builds its own output layout of
 * nullable 64-bit columns, lets the engine convert each selected column into that layout, then
 * unpacks each column's null flag and value from the message buffer into an optional. It runs in
 * the given transaction, starting it if needed, and inside fbCall.
 */
#include "data/IntegerRow.h"

#include "data/Database.h"
#include "data/FbClient.h"
#include "data/Transaction.h"

#include <cstring>

std::vector<std::optional<qint64>> IntegerRow::read(Transaction& transaction, const QString& sql,
                                                    unsigned columns)
{
    // Execute needs a live transaction handle, so the transaction is started before anything else.
    transaction.ensureStarted();
    const QByteArray text = sql.toUtf8();
    return fbCall([&] {
        FbStatus st;
        // The row's layout is ours: the engine converts each column to a
        // nullable BIGINT as it sends it.
        FbRef<Firebird::IMetadataBuilder> builder(fbMaster()->getMetadataBuilder(&st, columns));
        for (unsigned i = 0; i < columns; ++i) {
            // Adding 1 sets the type's low bit, which marks the column as nullable, so each column
            // gets a null indicator in the message.
            builder->setType(&st, i, SQL_INT64 + 1);
            builder->setLength(&st, i, sizeof(qint64));
            builder->setScale(&st, i, 0);
        }
        FbRef<Firebird::IMessageMetadata> layout(builder->getMetadata(&st));
        // One buffer sized by the layout holds every column's value and null flag, at the offsets
        // the layout reports.
        std::vector<unsigned char> message(layout->getMessageLength(&st));
        transaction.database().attachment()->execute(&st, transaction.handle(), 0, text.constData(),
                                                     SQL_DIALECT_V6, nullptr, nullptr, layout.get(),
                                                     message.data());
        std::vector<std::optional<qint64>> row(columns);
        for (unsigned i = 0; i < columns; ++i) {
            qint16 isNull = 0;
            std::memcpy(&isNull, message.data() + layout->getNullOffset(&st, i), sizeof isNull);
            // A nonzero indicator leaves the entry empty rather than zero.
            if (isNull)
                continue;
            qint64 value = 0;
            std::memcpy(&value, message.data() + layout->getOffset(&st, i), sizeof value);
            row[i] = value;
        }
        return row;
    });
}
