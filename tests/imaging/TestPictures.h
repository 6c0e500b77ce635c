#pragma once

#include "imaging/Bitmap24.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <ostream>

// Pictures the imaging tests decode, turn and compare, all made here.
class TestPictures
{
public:
    // Blue rising to the right, green rising downwards, red across the diagonal: every pixel
    // differs from its neighbours, so a pixel in the wrong place shows.
    static Bitmap24 gradient(int width, int height);
    // Pure red on the left half, pure blue on the right half.
    static Bitmap24 twoColours(int width, int height);
    // gradient() encoded by JpegEncoder at quality 90 (baseline 4:2:0, 16x16 MCUs).
    static QByteArray jpeg(int width, int height);
    // A one-component (grey) JPEG of a diagonal ramp, written by Qt.
    static QByteArray greyJpeg(int width, int height);
    // A progressive JPEG of gradient(), written by Qt.
    static QByteArray progressiveJpeg(int width, int height);
    // A four-component (YCCK) JPEG, written by TurboJPEG.
    static QByteArray cmykJpeg(int width, int height);

    // The largest difference of any byte, and the mean difference, of two same-size bitmaps.
    static int maxDifference(const Bitmap24& a, const Bitmap24& b);
    static double meanDifference(const Bitmap24& a, const Bitmap24& b);
};

// How GoogleTest shows a QSize parameter: "640x480" rather than its bytes.
inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << "x" << size.height();
}
