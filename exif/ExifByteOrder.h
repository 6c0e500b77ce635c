#pragma once

#include "exif/ExifStream.h"

#include <QtGlobal>

// The byte-order codec. A byte order is the raw 16-bit mark of a TIFF header:
// 0x4949 ("II") is little-endian, every other mark reads as big-endian.
namespace ExifByteOrder {

constexpr quint16 Intel = 0x4949;    // "II"
constexpr quint16 Motorola = 0x4D4D; // "MM"

quint16 ReadUShort(ExifStream& Stream, quint16 Order);
qint16 ReadSShort(ExifStream& Stream, quint16 Order);
quint32 ReadULong(ExifStream& Stream, quint16 Order);
qint32 ReadSLong(ExifStream& Stream, quint16 Order);
float ReadFloat(ExifStream& Stream, quint16 Order);
double ReadDouble(ExifStream& Stream, quint16 Order);
// Low byte first for "II", else high byte first.
void WriteUShort(ExifStream& Stream, quint16 Value, quint16 Order);
// Most significant byte first for "MM", else least significant first.
void WriteULong(ExifStream& Stream, quint32 Value, quint16 Order);
void WriteDouble(ExifStream& Stream, double Value, quint16 Order);

// Decoding from bytes already in memory, same rules as the stream readers.
quint16 DecodeUShort(const uchar* Bytes, quint16 Order);
quint32 DecodeULong(const uchar* Bytes, quint16 Order);
quint64 DecodeUInt64(const uchar* Bytes, quint16 Order);

} // namespace ExifByteOrder
