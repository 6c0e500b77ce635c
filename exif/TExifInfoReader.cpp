// Locating the APP1 segment and reading the TIFF structure inside it.
#include "exif/TExifInfo.h"

#include "exif/EStreamReadError.h"
#include "exif/ExifByteOrder.h"
#include "exif/FileStream.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

using ExifByteOrder::Motorola;

namespace {

constexpr quint16 ExifPointerTag = 0x8769;
constexpr quint16 GpsPointerTag = 0x8825;
constexpr quint16 InteropPointerTag = 0xA005;
constexpr quint16 MakerNoteTag = 0x927C;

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
// False when the walk fails: the data ends before a start-of-frame marker, or a segment
// length below 2 would step backwards. A stream that does not start with SOI is no error.
bool TExifInfo::ReadJpegSize(ExifStream& Stream)
{
    FJpegHeight = 0;
    FJpegWidth = 0;
    PositionKeeper keep(Stream);
    try {
        if (ExifByteOrder::ReadUShort(Stream, Motorola) != 0xFFD8)
            return true;
        for (;;) {
            const quint16 marker = ExifByteOrder::ReadUShort(Stream, Motorola);
            const quint16 length = ExifByteOrder::ReadUShort(Stream, Motorola);
            if (length < 2)
                return false;
            if (!IsStartOfFrame(marker)) {
                Stream.Skip(qint64(length) - 2);
                continue;
            }
            Stream.Skip(1);
            const int height = ExifByteOrder::ReadUShort(Stream, Motorola);
            FJpegWidth = ExifByteOrder::ReadUShort(Stream, Motorola);
            FJpegHeight = height;
            return true;
        }
    } catch (const EStreamReadError&) {
        FJpegWidth = 0;
        return false;
    }
}

// At the two bytes after an FF E1 marker: true when the segment's data starts with
// "Exif" and two zero bytes. The stream's position is kept.
static bool HoldsExifHeader(ExifStream& Stream)
{
    PositionKeeper keep(Stream);
    char header[8];
    if (Stream.Read(header, 8) != 8)
        return false;
    return std::memcmp(header + 2, "Exif\0\0", 6) == 0;
}

qint64 TExifInfo::FindApp1Position(ExifStream& Stream) const
{
    PositionKeeper keep(Stream);
    try {
        if (ExifByteOrder::ReadUShort(Stream, Motorola) != 0xFFD8)
            return -1;
        quint16 marker = ExifByteOrder::ReadUShort(Stream, Motorola);
        if ((marker & 0xFFF0) == 0xFFE0) {
            // The segment walk: the first APP1 that holds Exif data; others are skipped.
            while ((marker >> 8) == 0xFF) {
                if (marker == 0xFFE1 && HoldsExifHeader(Stream))
                    return Stream.Position() - 2;
                const quint16 length = ExifByteOrder::ReadUShort(Stream, Motorola);
                if (length < 2)
                    return -1;
                Stream.Skip(qint64(length) - 2);
                marker = ExifByteOrder::ReadUShort(Stream, Motorola);
            }
            return -1;
        }
        // Not a segment: look for an Exif FF E1 among the next SearchBytes + 1 bytes.
        for (qint64 count = 0; count <= FSearchBytes;) {
            const quint8 b = Stream.ReadByte();
            ++count;
            if (b != 0xFF)
                continue;
            if (Stream.ReadByte() == 0xE1 && HoldsExifHeader(Stream))
                return Stream.Position() - 2;
            Stream.Skip(-1);
        }
        return -1;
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

// Reads one directory into List. An entry whose value lies outside the data is left out
// with a warning and the others are read; a record that is not inside the data ends the
// directory with the stream's read error. The values of one directory may not add up to
// more than the bytes behind the header.
quint32 TExifInfo::ReadIFD(ExifStream& Stream, TEntryItems& List, TExifIFD Kind)
{
    const quint16 count = ExifByteOrder::ReadUShort(Stream, FByteOrder);
    qint64 budget = Stream.Size() - List.CardinalPoint();
    if (qint64(count) * 12 <= Stream.Remaining())
        List.Reserve(List.Count() + count);
    for (int i = 0; i < count; ++i) {
        TEntryItem& item = List.Add();
        item.SetIFDNumber(Kind);
        bool loaded = false;
        try {
            loaded = item.LoadFromStream(Stream, FByteOrder, List.CardinalPoint(), &budget);
        } catch (const EStreamReadError&) {
            List.Delete(List.Count() - 1);
            throw;
        }
        if (!loaded) {
            List.Delete(List.Count() - 1);
            DoWarning(ExifErrorCode::InvalidStream);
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
        ReadMakerNoteLayout(Stream);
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

// Where the maker note's values lie, within the bytes the APP1 segment's length covers.
void TExifInfo::ReadMakerNoteLayout(ExifStream& Stream)
{
    const TEntryItem* note = FEntrys.Find(MakerNoteTag, eiExif);
    if (!note || !note->DataStream() || note->Offset() == 0)
        return;
    Stream.Seek(FApp1Position + 2);
    const qint64 segmentEnd = FApp1Position + 2 + ExifByteOrder::ReadUShort(Stream, Motorola);
    const qint64 tiffSize = std::min(segmentEnd, Stream.Size()) - FOffsetCardinalPoint;
    FMakerNote = MakerNoteLayout::Find(Stream, FOffsetCardinalPoint, tiffSize, note->Offset(),
                                       note->DataStream()->Bytes(), FByteOrder);
}

// The frame size is looked for first, but a failed walk is reported only after the Exif
// data has been read, so that the data stays available.
void TExifInfo::ReadContainer(ExifStream& Stream)
{
    const bool sized = ReadJpegSize(Stream);
    FApp1Position = FindApp1Position(Stream);
    if (FApp1Position == -1)
        DoError(ExifErrorCode::NotExif);
    else if (!ReadExifStructure(Stream))
        DoError(ExifErrorCode::InvalidStream);
    if (!sized)
        DoError(ExifErrorCode::InvalidStream);
}

void TExifInfo::SetImageFileName(const QString& Value)
{
    FImageFileName = Value;
    if (Value.isEmpty())
        return;
    FEntrys.Clear();
    FThmEntrys.Clear();
    FMakerNote.reset();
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
    FMakerNote.reset();
    DoUpdate();
    ReadContainer(Stream);
}
