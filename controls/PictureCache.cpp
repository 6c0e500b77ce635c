/*
 * Keeps decoded pictures in a list ordered from most to least recently used. A lookup moves a hit
 * to the front, and each key is held at most once.
 */
#include "controls/PictureCache.h"

#include "controls/PictureLoader.h"

const QImage* PictureCache::find(const QVariant& key)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->first == key) {
            m_items.splice(m_items.begin(), m_items, it);
            return &m_items.front().second;
        }
    }
    return nullptr;
}

const QImage& PictureCache::decode(const QVariant& key, const QByteArray& bytes, QSize box)
{
    // Empty bytes are kept as a null image, without counting a decode.
    if (bytes.isEmpty()) {
        remove(key);
        m_items.emplace_front(key, QImage());
        return m_items.front().second;
    }
    return insert(key, PictureLoader::decodeToFit(bytes, box));
}

const QImage& PictureCache::insert(const QVariant& key, const QImage& image)
{
    remove(key);
    ++m_decodes;
    m_items.emplace_front(key, image);
    // With capacity 8, a ninth key drops the least recently used entry.
    while (int(m_items.size()) > m_capacity)
        m_items.pop_back();
    return m_items.front().second;
}

void PictureCache::remove(const QVariant& key)
{
    m_items.remove_if([&key](const auto& item) { return item.first == key; });
}
