/*
 * Allocates 24-bit BGR pixel buffers and converts them to and from QImage. forOverwrite checks the
 * size against MaxPixels and sizes the byte vector, and the constructor adds zero-filling; the
 * conversions go through Format_BGR888, which matches this byte order.
 */
#include "imaging/Bitmap24.h"

#include "imaging/EImageError.h"

#include <cstring>
#include <new>

Bitmap24::Bitmap24(int width, int height) : Bitmap24(forOverwrite(width, height))
{
    // A zero-sized bitmap has no bytes to clear.
    if (!m_pixels.empty())
        std::memset(m_pixels.data(), 0, m_pixels.size());
}

Bitmap24 Bitmap24::forOverwrite(int width, int height)
{
    // The product is taken in 64 bits; 20000×7000 gives 140,000,000, over the limit.
    if (width < 0 || height < 0 || qint64(width) * height > MaxPixels)
        throw EImageError::tooLarge(width, height);
    Bitmap24 out;
    out.m_pixels.resize(size_t(width) * size_t(height) * 3);
    out.m_width = width;
    out.m_height = height;
    return out;
}

uint8_t* Bitmap24::row(int y)
{
    Q_ASSERT(y >= 0 && y < m_height);
    // Width 100 and y 2 give byte offset 600.
    return m_pixels.data() + qsizetype(y) * m_width * 3;
}

const uint8_t* Bitmap24::row(int y) const
{
    Q_ASSERT(y >= 0 && y < m_height);
    return m_pixels.data() + qsizetype(y) * m_width * 3;
}

QImage Bitmap24::toQImage() const
{
    if (isEmpty())
        return QImage();
    // Qt swaps the channels in its own optimised conversion; the wrapper only borrows our rows.
    const QImage borrowed(bits(), m_width, m_height, qsizetype(m_width) * 3, QImage::Format_BGR888);
    // The copy owns its pixels, unlike borrowed, which points into m_pixels.
    QImage copy = borrowed.convertToFormat(QImage::Format_RGB888);
    if (copy.isNull())
        throw std::bad_alloc();
    return copy;
}

Bitmap24 Bitmap24::fromQImage(const QImage& image)
{
    if (image.isNull())
        return Bitmap24();
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    if (bgr.isNull())
        throw std::bad_alloc();
    Bitmap24 out = forOverwrite(bgr.width(), bgr.height());
    const size_t rowBytes = size_t(out.width()) * 3;
    // Copied row by row because QImage pads each scanline to 4 bytes: a 5-pixel row holds 15 bytes
    // here, 16 there.
    for (int y = 0; y < out.height(); ++y)
        std::memcpy(out.row(y), bgr.constScanLine(y), rowBytes);
    return out;
}
