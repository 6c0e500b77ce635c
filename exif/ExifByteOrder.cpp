/*
 * Reads and writes 16-, 32- and 64-bit values in a TIFF header's byte order. Each reader takes
 * exactly its bytes from the stream, which raises on short data, and decodes them in memory. Each
 * writer lays out the bytes and writes them in one call.
 */
#include "exif/ExifByteOrder.h"

#include <bit>
#include <cstring>

namespace ExifByteOrder {

quint16 DecodeUShort(const uchar* b, quint16 Order)
{
    return Order == Intel ? quint16(b[0] | (b[1] << 8)) : quint16((b[0] << 8) | b[1]);
}

quint32 DecodeULong(const uchar* b, quint16 Order)
{
    if (Order == Intel)
        return quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

// E.g. Intel bytes 01 00 00 00 02 00 00 00 give first 1 and second 2, so the result is (2 << 32) |
// 1.
quint64 DecodeUInt64(const uchar* b, quint16 Order)
{
    const quint64 first = DecodeULong(b, Order);
    const quint64 second = DecodeULong(b + 4, Order);
    return Order == Intel ? (second << 32) | first : (first << 32) | second;
}

quint16 ReadUShort(ExifStream& Stream, quint16 Order)
{
    uchar b[2];
    Stream.ReadBuffer(b, 2);
    return DecodeUShort(b, Order);
}

qint16 ReadSShort(ExifStream& Stream, quint16 Order)
{
    // The cast reinterprets the value as two's complement, so 0xFFFF reads as -1.
    return qint16(ReadUShort(Stream, Order));
}

quint32 ReadULong(ExifStream& Stream, quint16 Order)
{
    uchar b[4];
    Stream.ReadBuffer(b, 4);
    return DecodeULong(b, Order);
}

qint32 ReadSLong(ExifStream& Stream, quint16 Order)
{
    return qint32(ReadULong(Stream, Order));
}

float ReadFloat(ExifStream& Stream, quint16 Order)
{
    // The 32 bits are taken as an IEEE single, so no numeric conversion is done.
    return std::bit_cast<float>(ReadULong(Stream, Order));
}

double ReadDouble(ExifStream& Stream, quint16 Order)
{
    uchar b[8];
    Stream.ReadBuffer(b, 8);
    return std::bit_cast<double>(DecodeUInt64(b, Order));
}

void WriteUShort(ExifStream& Stream, quint16 Value, quint16 Order)
{
    const uchar lo = uchar(Value & 0xFF), hi = uchar(Value >> 8);
    const uchar b[2] = {Order == Intel ? lo : hi, Order == Intel ? hi : lo};
    Stream.Write(b, 2);
}

void WriteULong(ExifStream& Stream, quint32 Value, quint16 Order)
{
    uchar b[4];
    for (int i = 0; i < 4; ++i) {
        const uchar byte = uchar(Value >> (8 * i));
        // Only "MM" puts the high byte first here; any other mark, "II" or not, writes the low
        // byte first.
        b[Order == Motorola ? 3 - i : i] = byte;
    }
    Stream.Write(b, 4);
}

void WriteDouble(ExifStream& Stream, double Value, quint16 Order)
{
    const quint64 bits = std::bit_cast<quint64>(Value);
    uchar b[8];
    for (int i = 0; i < 8; ++i)
        b[Order == Intel ? i : 7 - i] = uchar(bits >> (8 * i));
    Stream.Write(b, 8);
}

} // namespace ExifByteOrder
