#pragma once

#include "imaging/PixelAllocator.h"

#include <QImage>
#include <QtGlobal>
#include <cstdint>
#include <vector>

// A 24-bit picture: three bytes a pixel in the order blue, green, red,
// rows from the top, columns from the left, rows packed (stride = width*3).
class Bitmap24
{
public:
    // The most pixels a picture may have (a 360 MB bitmap); larger sizes are refused.
    static constexpr qint64 MaxPixels = 120'000'000;

    Bitmap24() = default;
    // Zero-filled; throws EImageError on a negative or over-limit size.
    Bitmap24(int width, int height);
    // The same, but the pixels are left unset, for code that writes every one of them at once.
    static Bitmap24 forOverwrite(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }

    uint8_t* row(int y);
    const uint8_t* row(int y) const;
    uint8_t* bits() { return m_pixels.data(); }
    const uint8_t* bits() const { return m_pixels.data(); }
    qsizetype byteCount() const { return qsizetype(m_pixels.size()); }

    // A QImage::Format_RGB888 copy (blue and red swapped).
    QImage toQImage() const;
    // Any format; a null image gives an empty bitmap.
    static Bitmap24 fromQImage(const QImage& image);

    bool operator==(const Bitmap24&) const = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t, PixelAllocator<uint8_t>> m_pixels;
};
