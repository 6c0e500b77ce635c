/*
 * Builds exact reads and a chunked copy on top of the abstract stream's Read, Write, Size and
 * Position.
 */
#include "exif/ExifStream.h"

#include "exif/EStreamReadError.h"

#include <algorithm>

void ExifStream::ReadBuffer(void* Buffer, qint64 Count)
{
    if (Count < 0 || Read(Buffer, Count) != Count)
        throw EStreamReadError("Stream read error");
}

quint8 ExifStream::ReadByte()
{
    quint8 b = 0;
    ReadBuffer(&b, 1);
    return b;
}

qint64 ExifStream::Remaining() const
{
    // Clamped to 0 because the position may be past the end.
    return std::max<qint64>(0, Size() - Position());
}

void ExifStream::CopyFrom(ExifStream& Source, qint64 Count)
{
    // Checked first so that nothing is written when the source is too short.
    if (Count > Source.Remaining())
        throw EStreamReadError("Stream read error");
    char buffer[16384];
    while (Count > 0) {
        // The copy runs in 16 KiB chunks, so the memory it uses stays fixed whatever the count.
        const qint64 n = std::min<qint64>(Count, sizeof buffer);
        Source.ReadBuffer(buffer, n);
        Write(buffer, n);
        Count -= n;
    }
}
