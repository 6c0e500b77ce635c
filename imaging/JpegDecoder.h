#pragma once

#include "imaging/Bitmap24.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

struct JpegHeader
{
    int width = 0;
    int height = 0;
    bool progressive = false;
    int components = 0;
};

// Reads JPEG pictures from memory with libjpeg, at full size or reduced in the DCT. Every failure
// (broken or cut data, zero or too many pixels, too many scans, CMYK) is an EImageError.
class JpegDecoder
{
public:
    static constexpr qint64 MaxPixels = Bitmap24::MaxPixels;

    static JpegHeader readHeader(const QByteArray& jpeg);
    static Bitmap24 decode(const QByteArray& jpeg);
    // Decodes at the smallest DCT scale (1/1, 1/2, 1/4, 1/8) whose output is still at least
    // targetWidth wide and targetHeight high, then resamples (area average) to exactly
    // targetWidth x targetHeight. Never makes a full-size bitmap when a smaller scale fits.
    static Bitmap24 decodeScaled(const QByteArray& jpeg, int targetWidth, int targetHeight);
    // For display: the picture decoded at the smallest DCT scale whose output still covers the
    // box's fitted size (keeping the aspect ratio), returned as a QImage (RGB888) at that scale;
    // the caller draws it scaled.
    static QImage decodeForDisplay(const QByteArray& jpeg, QSize box);
};
