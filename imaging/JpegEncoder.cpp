/*
 * Rejects an empty bitmap, then hands JpegCompression one row pointer per line.
 */
#include "imaging/JpegEncoder.h"

#include "imaging/EImageError.h"
#include "imaging/JpegCompression.h"

#include <algorithm>
#include <vector>

QByteArray JpegEncoder::encode(const Bitmap24& bitmap, int quality)
{
    if (bitmap.isEmpty())
        throw EImageError::zeroSize();
    std::vector<const uint8_t*> rows(size_t(bitmap.height()));
    for (int y = 0; y < bitmap.height(); ++y)
        rows[size_t(y)] = bitmap.row(y);
    JpegCompression compression;
    // Out-of-range quality is clamped rather than refused; 0 becomes 1 and 150 becomes 100.
    compression.start(bitmap.width(), bitmap.height(), std::clamp(quality, 1, 100));
    compression.writeRows(rows.data());
    return compression.finish();
}
