#include "JpegBytes.h"

#include <stdexcept>

namespace {

int byteAt(const QByteArray& bytes, qsizetype at)
{
    return uchar(bytes.at(at));
}

int segmentLength(const QByteArray& bytes, qsizetype marker)
{
    return (byteAt(bytes, marker + 2) << 8) | byteAt(bytes, marker + 3);
}

// Offsets of the markers before the first scan and of the scan itself. Every segment there
// is FF, marker, and a big-endian length that counts itself.
QList<qsizetype> headerSegments(const QByteArray& jpeg)
{
    if (jpeg.size() < 4 || byteAt(jpeg, 0) != 0xFF || byteAt(jpeg, 1) != 0xD8)
        throw std::invalid_argument("not a JPEG");
    QList<qsizetype> out;
    for (qsizetype at = 2; at + 4 <= jpeg.size(); at += 2 + segmentLength(jpeg, at)) {
        if (byteAt(jpeg, at) != 0xFF)
            throw std::invalid_argument("lost in the JPEG headers");
        out.append(at);
        if (byteAt(jpeg, at + 1) == 0xDA)
            break;
    }
    return out;
}

// Scans start at FF DA; inside entropy-coded data FF is followed only by 00 or a restart
// marker, so no FF DA there is anything but a scan.
QList<qsizetype> scanOffsets(const QByteArray& jpeg)
{
    QList<qsizetype> out;
    for (qsizetype at = jpeg.indexOf("\xFF\xDA"); at >= 0; at = jpeg.indexOf("\xFF\xDA", at + 2))
        out.append(at);
    return out;
}

} // namespace

QList<int> JpegBytes::markersBeforeScan(const QByteArray& jpeg)
{
    QList<int> out;
    for (const qsizetype at : headerSegments(jpeg))
        out.append(byteAt(jpeg, at + 1));
    return out;
}

QByteArray JpegBytes::withFrameSize(QByteArray jpeg, int width, int height)
{
    // SOFn: FF Cn, length (2), precision (1), height (2), width (2), ...
    for (const qsizetype at : headerSegments(jpeg)) {
        const int marker = byteAt(jpeg, at + 1);
        if (marker == 0xC0 || marker == 0xC2) {
            jpeg[at + 5] = char(height >> 8);
            jpeg[at + 6] = char(height & 0xFF);
            jpeg[at + 7] = char(width >> 8);
            jpeg[at + 8] = char(width & 0xFF);
            return jpeg;
        }
    }
    throw std::invalid_argument("no SOF0 or SOF2");
}

QByteArray JpegBytes::withExif(const QByteArray& jpeg)
{
    // APP1: FF E1, length, "Exif\0\0", then a little-endian TIFF header with an empty IFD0.
    const QByteArray body = QByteArray("Exif\0\0II*\0\x08\0\0\0\0\0\0\0\0\0", 20);
    QByteArray app1("\xFF\xE1", 2);
    app1.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xFF)).append(body);
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

QByteArray JpegBytes::withScans(const QByteArray& progressive, int scans)
{
    const QList<qsizetype> offsets = scanOffsets(progressive);
    if (offsets.isEmpty() || !progressive.endsWith("\xFF\xD9"))
        throw std::invalid_argument("no scan, or no EOI at the end");
    const qsizetype lastScan = offsets.last();
    const QByteArray scan = progressive.mid(lastScan, progressive.size() - 2 - lastScan);
    QByteArray out = progressive.left(progressive.size() - 2);
    for (qsizetype n = offsets.size(); n < scans; ++n)
        out += scan;
    return out + QByteArray("\xFF\xD9", 2);
}

int JpegBytes::scanCount(const QByteArray& jpeg)
{
    return int(scanOffsets(jpeg).size());
}
