/*
 * Implements the in-memory stream over FBytes, where the position may lie past the end: there Read
 * gives 0, and Write grows the bytes with zeros before copying. For example, writing 3 bytes at
 * position 10 into 4 bytes makes the array 13 bytes long.
 */
#include "exif/MemoryStream.h"

#include "exif/EStreamReadError.h"

#include <cstring>

void MemoryStream::Seek(qint64 Pos)
{
    if (Pos < 0)
        throw EStreamReadError("Stream seek error");
    FPosition = Pos;
}

qint64 MemoryStream::Read(void* Buffer, qint64 Count)
{
    const qint64 available = FBytes.size() - FPosition;
    if (Count <= 0 || available <= 0)
        return 0;
    const qint64 n = Count < available ? Count : available;
    std::memcpy(Buffer, FBytes.constData() + FPosition, size_t(n));
    FPosition += n;
    return n;
}

void MemoryStream::Write(const void* Buffer, qint64 Count)
{
    if (Count <= 0)
        return;
    const qint64 end = FPosition + Count;
    if (end > FBytes.size())
        FBytes.resize(end, '\0');
    std::memcpy(FBytes.data() + FPosition, Buffer, size_t(Count));
    FPosition = end;
}

void MemoryStream::SetSize(qint64 NewSize)
{
    // A negative size empties the bytes.
    FBytes.resize(NewSize < 0 ? 0 : NewSize, '\0');
}

void MemoryStream::Clear()
{
    FBytes.clear();
    FPosition = 0;
}
