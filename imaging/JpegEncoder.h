#pragma once

#include "imaging/Bitmap24.h"

#include <QByteArray>

// Writes pictures as JPEG files with libjpeg.
class JpegEncoder
{
public:
    // Baseline (not progressive), colour (YCbCr, 3 components), 8 bits per component, the given
    // quality (1 to 100), no Exif or other APPn except the JFIF APP0. Throws EImageError.
    static QByteArray encode(const Bitmap24& bitmap, int quality = 90);
};
