// Locating the APP1 segment and reading the TIFF structure inside it.
#include "exif/TExifInfo.h"

#include "exif/EStreamReadError.h"
#include "exif/ExifByteOrder.h"
#include "exif/FileStream.h"

#include <QFileInfo>

using ExifByteOrder::Motorola;

namespace {

constexpr quint16 ExifPointerTag = 0x8769;
constexpr quint16 GpsPointerTag = 0x8825;
constexpr quint16 InteropPointerTag = 0xA005;

bool IsStartOfFrame(quint16 M)
{
    return (M >= 0xFFC0 && M <= 0xFFCF) && M != 0xFFC4 && M != 0xFFC8 && M != 0xFFCC;
}

// Restores a stream's position when it goes out of scope (also on an exception).
class PositionKeeper
{
public:
    explicit PositionKeeper(ExifStream& Stream) : FStream(Stream), FPosition(Stream.Position()) {}
    ~PositionKeeper() { FStream.Seek(FPosition); }
    PositionKeeper(const PositionKeeper&) = delete;
    PositionKeeper& operator=(const PositionKeeper&) = delete;

private:
    ExifStream& FStream;
    qint64 FPosition;
};

} // namespace

// Walks the markers up to the first start-of-frame and takes its height and width.
// A JPEG without one raises the stream's read error at its end.
void TExifInfo::ReadJpegSize(ExifStream& Stream)
{
    FJpegHeight = 0;
    FJpegWidth = 0;
    PositionKeeper keep(Stream);
    if (ExifByteOrder::ReadUShort(Stream, Motorola) != 0xFFD8)
        return;
    for (;;) {
        const quint16 marker = ExifByteOrder::ReadUShort(Stream, Motorola);
        const quint16 length = ExifByteOrder::ReadUShort(Stream, Motorola);
        if (!IsStartOfFrame(marker)) {
            // A length below 2 steps back, but each round still advances by at least 2.
            Stream.Skip(qint64(length) - 2);
            continue;
        }
        Stream.Skip(1);
        FJpegHeight = ExifByteOrder::ReadUShort(Stream, Motorola);
        FJpegWidth = ExifByteOrder::ReadUShort(Stream, Motorola);
        return;
    }
}

qint64 TExifInfo::FindApp1Position(ExifStream& Stream) const
{
    PositionKeeper keep(Stream);
    try {
        if (ExifByteOrder::ReadUShort(Stream, Motorola) != 0xFFD8)
            return -1;
        quint16 marker = ExifByteOrder::ReadUShort(Stream, Motorola);
        bool found = false;
        if ((marker & 0xFFF0) == 0xFFE0) {
            while (marker != 0xFFE1 && (marker >> 8) == 0xFF) {
                const quint16 length = ExifByteOrder::ReadUShort(Stream, Motorola);
                Stream.Skip(qint64(length) - 2);
                marker = ExifByteOrder::ReadUShort(Stream, Motorola);
            }
            found = marker == 0xFFE1;
        } else {
            // Not a segment: look for FF E1 among the next SearchBytes + 1 bytes.
            for (qint64 count = 0; !found && count <= FSearchBytes;) {
                const quint8 b = Stream.ReadByte();
                ++count;
                if (b != 0xFF)
                    continue;
                if (Stream.ReadByte() == 0xE1)
                    found = true;
                else
                    Stream.Skip(-1);
            }
        }
        return found ? Stream.Position() - 2 : -1;
    } catch (const EStreamReadError&) {
        return -1;
    }
}

bool TExifInfo::IsExif(const QString& FileName) const
{
    FileStream stream(FileName);
    return FindApp1Position(stream) > 0;
}

bool TExifInfo::IsExif(ExifStream& Stream) const
{
    return FindApp1Position(Stream) > 0;
}

// From the APP1 length field: past the length, "Exif" and its two zero bytes, to the
// first byte of the TIFF header, whatever the length bytes are.
void TExifInfo::SkipExifHeader(ExifStream& Stream) const
{
    int zeros = 0;
    for (;;) {
        const quint8 b = Stream.ReadByte();
        if (b == 0) {
            ++zeros;
        } else if (zeros >= 2) {
            Stream.Skip(-1);
            return;
        }
    }
}

quint32 TExifInfo::ReadTiffHeader(ExifStream& Stream)
{
    uchar mark[2];
    Stream.ReadBuffer(mark, 2);
    FByteOrder = quint16(mark[0] | (mark[1] << 8));
    Stream.Skip(2); // the magic number 42 is not checked
    return ExifByteOrder::ReadULong(Stream, FByteOrder);
}

// Reads one directory into List. An entry that cannot be read completely is not kept.
// The values of one directory may not add up to more than the bytes behind the header.
quint32 TExifInfo::ReadIFD(ExifStream& Stream, TEntryItems& List, TExifIFD Kind)
{
    const quint16 count = ExifByteOrder::ReadUShort(Stream, FByteOrder);
    qint64 budget = Stream.Size() - List.CardinalPoint();
    if (qint64(count) * 12 <= Stream.Remaining())
        List.Reserve(List.Count() + count);
    for (int i = 0; i < count; ++i) {
        TEntryItem& item = List.Add();
        item.SetIFDNumber(Kind);
        try {
            item.LoadFromStream(Stream, FByteOrder, List.CardinalPoint(), &budget);
        } catch (...) {
            List.Delete(List.Count() - 1);
            throw;
        }
    }
    return ExifByteOrder::ReadULong(Stream, FByteOrder);
}

bool TExifInfo::ReadExifStructure(ExifStream& Stream)
{
    try {
        Stream.Seek(FApp1Position + 2);
        SkipExifHeader(Stream);
        FOffsetCardinalPoint = Stream.Position();
        FEntrys.SetCardinalPoint(FOffsetCardinalPoint);
        FThmEntrys.SetCardinalPoint(FOffsetCardinalPoint);
        const qint64 header = FOffsetCardinalPoint;
        Stream.Seek(header + ReadTiffHeader(Stream));

        const quint32 next = ReadIFD(Stream, FEntrys, eiTIFF);
        if (const quint32 p = LongTag(FEntrys, ExifPointerTag, 0, eiTIFF, false)) {
            Stream.Seek(header + p);
            ReadIFD(Stream, FEntrys, eiExif);
        }
        if (const quint32 p = LongTag(FEntrys, GpsPointerTag, 0, eiTIFF, false)) {
            Stream.Seek(header + p);
            ReadIFD(Stream, FEntrys, eiGPS);
        }
        if (const quint32 p = LongTag(FEntrys, InteropPointerTag, 0, eiExif, false)) {
            Stream.Seek(header + p);
            ReadIFD(Stream, FEntrys, eiInteroperability);
        }
        if (next != 0) {
            Stream.Seek(header + next);
            ReadIFD(Stream, FThmEntrys, eiTIFF);
            if (const quint32 p = LongTag(FThmEntrys, ExifPointerTag, 0, eiTIFF, false)) {
                Stream.Seek(header + p);
                ReadIFD(Stream, FThmEntrys, eiExif);
            }
            if (const quint32 p = LongTag(FThmEntrys, InteropPointerTag, 0, eiExif, false)) {
                Stream.Seek(header + p);
                ReadIFD(Stream, FThmEntrys, eiInteroperability);
            }
        }
    } catch (const EStreamReadError&) {
        return false;
    }
    DoUpdate();
    return true;
}

void TExifInfo::ReadContainer(ExifStream& Stream)
{
    ReadJpegSize(Stream);
    FApp1Position = FindApp1Position(Stream);
    if (FApp1Position == -1)
        DoError(ExifErrorCode::NotExif);
    else if (!ReadExifStructure(Stream))
        DoError(ExifErrorCode::InvalidStream);
}

void TExifInfo::SetImageFileName(const QString& Value)
{
    FImageFileName = Value;
    if (Value.isEmpty())
        return;
    FEntrys.Clear();
    FThmEntrys.Clear();
    if (!QFileInfo(Value).isFile()) {
        FJpegWidth = 0;
        FJpegHeight = 0;
        DoUpdate();
        DoError(ExifErrorCode::FileNotFound);
        return;
    }
    FileStream stream(Value);
    ReadContainer(stream);
}

void TExifInfo::ReadExifData(ExifStream& Stream)
{
    FEntrys.Clear();
    FThmEntrys.Clear();
    DoUpdate();
    ReadContainer(Stream);
}
