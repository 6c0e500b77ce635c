/*
 * Implements an LRU cache: m_entries keeps entries with the most recently used at the front, and
 * m_index maps each key to its list node. trim evicts from the back until m_bytes fits m_limit.
 */
#include "data/BlobCache.h"

void BlobCache::setLimit(qint64 bytes)
{
    m_limit = bytes;
    trim();
}

const QByteArray* BlobCache::find(const BlobId& id)
{
    const auto it = m_index.constFind(id.key());
    if (it == m_index.cend())
        return nullptr;
    // Splicing moves the node without copying it, so the iterators stored in m_index stay valid.
    m_entries.splice(m_entries.begin(), m_entries, it.value());
    return &m_entries.front().contents;
}

void BlobCache::insert(const BlobId& id, const QByteArray& contents)
{
    const auto it = m_index.find(id.key());
    if (it != m_index.end()) {
        m_bytes -= it.value()->contents.size();
        m_entries.erase(it.value());
        m_index.erase(it);
    }
    // The old entry is removed even when the new contents are too large, so re-inserting an
    // oversized blob drops it from the cache.
    if (contents.size() > m_limit)
        return;
    m_entries.push_front({id.key(), contents});
    m_index.insert(id.key(), m_entries.begin());
    m_bytes += contents.size();
    trim();
}

void BlobCache::clear()
{
    m_entries.clear();
    m_index.clear();
    m_bytes = 0;
}

void BlobCache::trim()
{
    // With a limit of 100, cached entries of 60 and 30, and a new entry of 50, the total is 140,
    // so the back entries go until 100 or less remains.
    while (m_bytes > m_limit && !m_entries.empty()) {
        m_bytes -= m_entries.back().contents.size();
        m_index.remove(m_entries.back().key);
        m_entries.pop_back();
    }
}
