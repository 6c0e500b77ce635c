#pragma once

#include <QMetaType>
#include <QtGlobal>

// The id of a blob in the database. Rows are fetched with blob ids only; the
// contents are read when somebody asks for them.
struct BlobId
{
    qint32 high = 0;
    quint32 low = 0;

    bool isNull() const { return high == 0 && low == 0; }
    quint64 key() const { return (quint64(quint32(high)) << 32) | low; }
    friend bool operator==(const BlobId&, const BlobId&) = default;
};
Q_DECLARE_METATYPE(BlobId)
