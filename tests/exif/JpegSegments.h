#pragma once

#include <QByteArray>

// A JPEG marker segment: FF, the marker, the big-endian length (which counts
// itself), then the data.
inline QByteArray Segment(uchar Marker, const QByteArray& Data)
{
    const int length = int(Data.size()) + 2;
    QByteArray s(2, '\xFF');
    s[1] = char(Marker);
    s += char(length >> 8);
    s += char(length & 0xFF);
    return s + Data;
}

// An APP1 segment holding an XMP packet, as editors write it beside Exif.
inline QByteArray XmpSegment(const QByteArray& Packet)
{
    return Segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + Packet);
}
