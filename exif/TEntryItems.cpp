#include "exif/TEntryItems.h"

#include "exif/ExifByteOrder.h"
#include "exif/TExifInfo.h"

#include <QByteArray>
#include <algorithm>
#include <stdexcept>

namespace {
constexpr TExifIFD Kinds[] = {eiTIFF, eiExif, eiGPS, eiInteroperability};

// Pointer and offset tags that the layout fills in: tag, kind of its entry, and the kind
// of the directory it points to (eiTIFF standing for "the end of the written data").
struct PointerTag
{
    quint16 Tag;
    TExifIFD Kind;
    TExifIFD Target;
    bool ToEnd;
};
constexpr PointerTag PointerTags[] = {
    {0x0201, eiTIFF, eiTIFF, true},
    {0x8769, eiTIFF, eiExif, false},
    {0x8825, eiTIFF, eiGPS, false},
    {0xA005, eiExif, eiInteroperability, false},
};
} // namespace

quint16 TEntryItems::ByteOrder() const
{
    return FOwner ? FOwner->ByteOrder() : ExifByteOrder::Intel;
}

void TEntryItems::Assign(const TEntryItems& Source)
{
    if (this == &Source)
        return;
    FCardinalPoint = Source.FCardinalPoint;
    FItems = Source.FItems;
}

TEntryItem& TEntryItems::Add()
{
    return FItems.emplace_back();
}

TEntryItem& TEntryItems::AddTag(quint16 ATag)
{
    TEntryItem& item = Add();
    item.SetTag(ATag);
    return item;
}

void TEntryItems::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("List index out of bounds");
    FItems.erase(FItems.begin() + Index);
}

int TEntryItems::IndexOfTag(quint16 ATag, TExifIFD AIFD) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Tag() == ATag && FItems[i].IFDNumber() == AIFD)
            return int(i);
    return -1;
}

const TEntryItem* TEntryItems::Find(quint16 ATag, TExifIFD AIFD) const
{
    const int i = IndexOfTag(ATag, AIFD);
    return i < 0 ? nullptr : &FItems[size_t(i)];
}

TEntryItem* TEntryItems::Find(quint16 ATag, TExifIFD AIFD)
{
    const int i = IndexOfTag(ATag, AIFD);
    return i < 0 ? nullptr : &FItems[size_t(i)];
}

int TEntryItems::IFDEntryCount(TExifIFD AIFD) const
{
    int n = 0;
    for (const TEntryItem& item : FItems)
        n += item.IFDNumber() == AIFD;
    return n;
}

qint64 TEntryItems::IFDByteSize(TExifIFD AIFD) const
{
    qint64 size = 0;
    bool any = false;
    for (const TEntryItem& item : FItems)
        if (item.IFDNumber() == AIFD) {
            size += item.EntryByteSize();
            any = true;
        }
    return any ? size + 6 : 0;
}

qint64 TEntryItems::ByteSize() const
{
    qint64 size = 0;
    for (TExifIFD kind : Kinds)
        size += IFDByteSize(kind);
    return size;
}

void TEntryItems::SetStringTag(quint16 ATag, TExifIFD AIFD, const QString& Value)
{
    TEntryItem* item = Find(ATag, AIFD);
    if (!item) {
        item = &AddTag(ATag);
        item->SetIFDNumber(AIFD);
    }
    item->SetStringData(Value);
}

// Pointer entries follow the directories: a directory without entries gets no pointer (it
// would point at whatever comes next), a directory with entries gets one when it has none.
// A pointer of another type becomes one LONG before the layout, so its size is final.
void TEntryItems::PreparePointers()
{
    for (const PointerTag& p : PointerTags) {
        if (p.ToEnd)
            continue;
        if (IFDEntryCount(p.Target) == 0) {
            for (int i = IndexOfTag(p.Tag, p.Kind); i >= 0; i = IndexOfTag(p.Tag, p.Kind))
                Delete(i);
        }
    }
    for (const PointerTag& p : PointerTags) {
        if (!p.ToEnd && IFDEntryCount(p.Target) > 0 && !Find(p.Tag, p.Kind))
            AddTag(p.Tag).SetIFDNumber(p.Kind);
        if (TEntryItem* item = Find(p.Tag, p.Kind); item && item->Format() != TiffFormat::Long)
            item->SetULongData(0, 0);
    }
}

namespace {
// Hands out consecutive byte ranges from a start offset, stepping over one reserved range.
class LayoutCursor
{
public:
    LayoutCursor(qint64 Start, qint64 ReservedStart, qint64 ReservedEnd)
        : FNext(Start), FReservedStart(ReservedStart), FReservedEnd(ReservedEnd)
    {
    }
    qint64 Take(qint64 Size)
    {
        if (FNext < FReservedEnd && FNext + Size > FReservedStart)
            FNext = FReservedEnd;
        const qint64 at = FNext;
        FNext += Size;
        return at;
    }
    qint64 End() const { return std::max(FNext, FReservedEnd); }

private:
    qint64 FNext;
    qint64 FReservedStart, FReservedEnd;
};

constexpr quint16 MakerNoteTag = 0x927C;
// The Exif data of a JPEG lives in one segment of at most 65535 bytes.
constexpr qint64 SegmentLimit = 0xFFFF - 8;
} // namespace

// Layout of one list, offsets relative to the TIFF header:
//   for each kind with entries: count (2) | records (12 each) | next offset (4) | data
// IFD0 (eiTIFF) is always written, also without entries, since the header points at it.
// A record whose value needs more than 4 bytes points into the data. A maker note read from
// a file keeps its offset when it lies after the start of this layout, because many maker
// notes count their own offsets from the TIFF header; the rest is placed around it.
void TEntryItems::WriteIFDs(ExifStream& Stream, bool LinkNext, bool KeepMakerNoteOffset)
{
    const quint16 order = ByteOrder();
    PreparePointers();

    const qint64 start = Stream.Position() - FCardinalPoint;
    const TEntryItem* pinned = KeepMakerNoteOffset ? Find(MakerNoteTag, eiExif) : nullptr;
    qint64 pinStart = 0, pinEnd = 0;
    if (pinned && pinned->Offset() >= start && pinned->EntryByteSize() > 12 &&
        pinned->Offset() + pinned->EntryByteSize() - 12 <= SegmentLimit) {
        pinStart = pinned->Offset();
        pinEnd = pinStart + pinned->EntryByteSize() - 12;
    } else {
        pinned = nullptr;
    }
    LayoutCursor cursor(start, pinStart, pinEnd);
    qint64 directoryOffset[4] = {};
    for (TExifIFD kind : Kinds) {
        const int c = IFDEntryCount(kind);
        if (c == 0 && kind != eiTIFF)
            continue;
        directoryOffset[kind] = cursor.Take(2 + 12 * qint64(c) + 4);
        qint64 record = directoryOffset[kind] + 2;
        for (TEntryItem& item : FItems) {
            if (item.IFDNumber() != kind)
                continue;
            item.SetPosition(quint32(record));
            record += 12;
            const qint64 extra = item.EntryByteSize() - 12;
            if (extra <= 0)
                item.SetDataOffset(0);
            else if (&item == pinned)
                item.SetDataOffset(quint32(pinStart));
            else
                item.SetDataOffset(quint32(cursor.Take(extra)));
        }
    }
    const qint64 end = cursor.End();

    for (const PointerTag& p : PointerTags)
        if (TEntryItem* item = Find(p.Tag, p.Kind))
            item->SetULongData(0, quint32(p.ToEnd ? end : directoryOffset[p.Target]));

    for (TExifIFD kind : Kinds) {
        const int c = IFDEntryCount(kind);
        if (c == 0 && kind != eiTIFF)
            continue;
        Stream.Seek(FCardinalPoint + directoryOffset[kind]);
        ExifByteOrder::WriteUShort(Stream, quint16(c), order);
        for (const TEntryItem& item : FItems)
            if (item.IFDNumber() == kind)
                item.WriteEntry(Stream, order);
        ExifByteOrder::WriteULong(Stream, LinkNext && kind == eiTIFF ? quint32(end) : 0, order);
        for (const TEntryItem& item : FItems)
            if (item.IFDNumber() == kind && item.DataOffset() != 0) {
                Stream.Seek(FCardinalPoint + item.DataOffset());
                item.WriteData(Stream, order);
            }
    }
    // Gaps left before a kept maker note are zero bytes.
    if (Stream.Size() < FCardinalPoint + end) {
        Stream.Seek(Stream.Size());
        const QByteArray zeros(FCardinalPoint + end - Stream.Size(), '\0');
        Stream.Write(zeros.constData(), zeros.size());
    }
    Stream.Seek(FCardinalPoint + end);
}
