#pragma once

#include <QImage>
#include <QSize>
#include <QVariant>
#include <list>
#include <utility>

// A few decoded pictures, the most recently used kept, keyed by what the
// picture is (see GridRows::pictureKey).
// Counts the decodes it makes, so a caller can tell what was decoded.
class PictureCache
{
public:
    explicit PictureCache(int capacity = 8) : m_capacity(capacity) {}

    // The picture held for key, or null.
    const QImage* find(const QVariant& key);
    // Decodes the bytes at the scale that fits box (a null image when they
    // do not decode) and keeps the picture.
    const QImage& decode(const QVariant& key, const QByteArray& bytes, QSize box);
    // Keeps a picture decoded elsewhere (counted as a decode).
    const QImage& insert(const QVariant& key, const QImage& image);
    void remove(const QVariant& key);
    void clear() { m_items.clear(); }
    int decodeCount() const { return m_decodes; }
    int capacity() const { return m_capacity; }

private:
    int m_capacity;
    int m_decodes = 0;
    std::list<std::pair<QVariant, QImage>> m_items; // most recent first
};
