#pragma once

#include "data/BlobId.h"

#include <QByteArray>
#include <QHash>
#include <list>

// Blob contents by id, least recently used first out, bounded by the total
// number of bytes held. A blob larger than the whole limit is not kept.
class BlobCache
{
public:
    explicit BlobCache(qint64 limitBytes = 32 * 1024 * 1024) : m_limit(limitBytes) {}

    void setLimit(qint64 bytes);
    qint64 limit() const { return m_limit; }
    qint64 bytes() const { return m_bytes; }
    int count() const { return int(m_index.size()); }

    // The contents if held (and marks them recently used).
    const QByteArray* find(const BlobId& id);
    void insert(const BlobId& id, const QByteArray& contents);
    void clear();

private:
    struct Entry
    {
        quint64 key;
        QByteArray contents;
    };
    void trim();

    qint64 m_limit;
    qint64 m_bytes = 0;
    std::list<Entry> m_entries; // most recently used at the front
    QHash<quint64, std::list<Entry>::iterator> m_index;
};
