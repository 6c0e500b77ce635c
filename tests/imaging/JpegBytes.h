#pragma once

#include <QByteArray>
#include <QList>

// Surgery on the bytes of a JPEG file, for the files no encoder writes.
class JpegBytes
{
public:
    // The marker bytes of the segments before the first scan (0xE0 for APP0, 0xC0 for SOF0...),
    // the scan's own 0xDA last.
    static QList<int> markersBeforeScan(const QByteArray& jpeg);
    // The file with its frame header (SOF0 or SOF2) saying width x height.
    static QByteArray withFrameSize(QByteArray jpeg, int width, int height);
    // The file with an Exif APP1 segment right after SOI.
    static QByteArray withExif(const QByteArray& jpeg);
    // A progressive file with its last scan repeated until it has the given number of scans.
    static QByteArray withScans(const QByteArray& progressive, int scans);
    // The number of scans (SOS markers) of a file.
    static int scanCount(const QByteArray& jpeg);
};
