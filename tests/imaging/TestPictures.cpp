/*
 * Builds the pictures and measurements that the imaging tests share, all generated in code rather
 * than read from disk. The gradient is the base for most of them: it is returned as a bitmap, and
 * its JPEG forms come from the project encoder, from Qt's progressive writer and, for the grey
 * ramp, from Qt's plain writer. The four-component JPEG is written directly with TurboJPEG. The
 * two difference functions compare bitmaps byte by byte and reject bitmaps of different sizes, so
 * a size mismatch never yields a number.
 */
#include "TestPictures.h"

#include "imaging/JpegEncoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <turbojpeg.h>
#include <vector>

Bitmap24 TestPictures::gradient(int width, int height)
{
    Bitmap24 out(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* p = out.row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            // Dividing by width-1 makes the last column reach exactly 255 (width 301: x=300 gives
            // 255); the max(1, …) keeps a one-pixel-wide bitmap from dividing by zero.
            p[0] = uint8_t(x * 255 / std::max(1, width - 1));
            p[1] = uint8_t(y * 255 / std::max(1, height - 1));
            // x+y reaches at most width+height-2 at the bottom-right corner, so the diagonal
            // channel also ends at 255 there.
            p[2] = uint8_t((x + y) * 255 / std::max(1, width + height - 2));
        }
    }
    return out;
}

Bitmap24 TestPictures::twoColours(int width, int height)
{
    Bitmap24 out(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* p = out.row(y);
        for (int x = 0; x < width; ++x, p += 3)
            p[x < width / 2 ? 2 : 0] = 255;
    }
    return out;
}

QByteArray TestPictures::jpeg(int width, int height)
{
    return JpegEncoder::encode(gradient(width, height), 90);
}

QByteArray TestPictures::greyJpeg(int width, int height)
{
    QImage grey(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grey.scanLine(y)[x] = uchar((x + y) * 255 / (width + height - 2));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!grey.save(&buffer, "JPEG", 95))
        throw std::runtime_error("Qt could not write a grey JPEG");
    return bytes;
}

QByteArray TestPictures::progressiveJpeg(int width, int height)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(true);
    // The gradient goes through a QImage because QImageWriter is what offers the progressive-scan
    // option.
    if (!writer.write(gradient(width, height).toQImage()))
        throw std::runtime_error(writer.errorString().toStdString());
    return bytes;
}

QByteArray TestPictures::cmykJpeg(int width, int height)
{
    // The handle is owned by a unique_ptr with tjDestroy, so it is released when the error below
    // throws.
    const std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitCompress(), tjDestroy);
    // Four bytes per pixel, all set to the same value, to match the TJPF_CMYK pixel format passed
    // below.
    std::vector<unsigned char> cmyk(size_t(width) * size_t(height) * 4, 0x40);
    unsigned char* raw = nullptr;
    unsigned long size = 0;
    // A pitch of 0 tells TurboJPEG that the rows are tightly packed, width times four bytes each.
    const int result = tjCompress2(handle.get(), cmyk.data(), width, 0, height, TJPF_CMYK, &raw,
                                   &size, TJSAMP_444, 90, 0);
    // The output buffer is taken into ownership before the result is checked, so tjFree runs on
    // the failure path as well.
    const std::unique_ptr<unsigned char, void (*)(unsigned char*)> output(raw, tjFree);
    if (result != 0)
        throw std::runtime_error(tjGetErrorStr2(handle.get()));
    return QByteArray(reinterpret_cast<const char*>(output.get()), qsizetype(size));
}

int TestPictures::maxDifference(const Bitmap24& a, const Bitmap24& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        throw std::invalid_argument("maxDifference: sizes differ");
    int worst = 0;
    for (qsizetype i = 0; i < a.byteCount(); ++i)
        worst = std::max(worst, std::abs(int(a.bits()[i]) - int(b.bits()[i])));
    return worst;
}

double TestPictures::meanDifference(const Bitmap24& a, const Bitmap24& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        throw std::invalid_argument("meanDifference: sizes differ");
    double total = 0;
    for (qsizetype i = 0; i < a.byteCount(); ++i)
        total += std::abs(int(a.bits()[i]) - int(b.bits()[i]));
    // An empty bitmap gives 0 rather than a division by zero.
    return a.byteCount() == 0 ? 0 : total / double(a.byteCount());
}
