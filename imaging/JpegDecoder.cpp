/*
 * Each entry point builds a JpegDecompression over the caller's bytes and calls readHeader first,
 * which refuses empty or oversized frames. Only then may the output size be asked at a scale,
 * decoding started and the rows read. denominatorFor picks the scale by trying 1/8, 1/4 and 1/2 in
 * turn. decodeScaled resamples the reduced bitmap when its size is not already exact, while
 * decodeForDisplay decodes straight into a QImage and leaves scaling to the caller.
 */
#include "imaging/JpegDecoder.h"

#include "imaging/EImageError.h"
#include "imaging/JpegDecompression.h"
#include "imaging/ResizeBitmap.h"

#include <new>
#include <vector>

namespace {

// The largest reduction whose output still has at least the needed size.
int denominatorFor(JpegDecompression& jpeg, QSize needed)
{
    // Example: a 4000 x 3000 frame with 600 x 400 needed. At 1/8 the output is 500 x 375, which is
    // too small. At 1/4 it is 1000 x 750, so 4 is returned.
    for (const int denominator : {8, 4, 2}) {
        const QSize out = jpeg.scaledSize(denominator);
        if (out.width() >= needed.width() && out.height() >= needed.height())
            return denominator;
    }
    // No reduction covers the needed size, so the picture is decoded at full size.
    return 1;
}

Bitmap24 decodeAt(JpegDecompression& jpeg, int denominator)
{
    const QSize size = jpeg.scaledSize(denominator);
    Bitmap24 out = Bitmap24::forOverwrite(size.width(), size.height());
    std::vector<uint8_t*> rows(size_t(out.height()));
    for (int y = 0; y < out.height(); ++y)
        rows[size_t(y)] = out.row(y);
    // The row pointers are taken before decoding, so each scanline lands in its place in the
    // bitmap.
    jpeg.start(denominator, JCS_EXT_BGR);
    jpeg.readRows(rows.data());
    return out;
}

} // namespace

JpegHeader JpegDecoder::readHeader(const QByteArray& jpeg)
{
    JpegDecompression decompression(jpeg);
    return decompression.readHeader();
}

Bitmap24 JpegDecoder::decode(const QByteArray& jpeg)
{
    JpegDecompression decompression(jpeg);
    decompression.readHeader();
    return decodeAt(decompression, 1);
}

Bitmap24 JpegDecoder::decodeScaled(const QByteArray& jpeg, int targetWidth, int targetHeight)
{
    if (targetWidth <= 0 || targetHeight <= 0)
        throw EImageError::badTargetSize(targetWidth, targetHeight);
    JpegDecompression decompression(jpeg);
    decompression.readHeader();
    const int denominator = denominatorFor(decompression, QSize(targetWidth, targetHeight));
    const Bitmap24 reduced = decodeAt(decompression, denominator);
    // When a DCT scale hits the target exactly, no resampling pass is made.
    if (reduced.width() == targetWidth && reduced.height() == targetHeight)
        return reduced;
    return ResizeBitmap(reduced, targetWidth, targetHeight);
}

QImage JpegDecoder::decodeForDisplay(const QByteArray& jpeg, QSize box)
{
    if (box.isEmpty())
        throw EImageError::badTargetSize(box.width(), box.height());
    JpegDecompression decompression(jpeg);
    const JpegHeader header = decompression.readHeader();
    // Example: a 4000 x 3000 frame in an 800 x 800 box fits to 800 x 600.
    const QSize fitted = QSize(header.width, header.height).scaled(box, Qt::KeepAspectRatio);
    const int denominator = denominatorFor(decompression, fitted);
    const QSize size = decompression.scaledSize(denominator);
    // Decoded straight into the image's own rows, in its byte order.
    QImage out(size, QImage::Format_RGB888);
    // A null image means the pixel buffer could not be allocated.
    if (out.isNull())
        throw std::bad_alloc();
    std::vector<uint8_t*> rows(size_t(size.height()));
    for (int y = 0; y < size.height(); ++y)
        rows[size_t(y)] = out.scanLine(y);
    // A picture reduced this far for the screen shows no difference between
    // the exact and the fast transform.
    decompression.start(denominator, JCS_EXT_RGB,
                        denominator >= 4 ? JpegDecompression::Quality::Preview
                                         : JpegDecompression::Quality::Best);
    decompression.readRows(rows.data());
    return out;
}
