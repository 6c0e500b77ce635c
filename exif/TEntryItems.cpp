#include "exif/TEntryItems.h"

#include "exif/ExifByteOrder.h"
#include "exif/TExifInfo.h"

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

// Layout of one list, offsets relative to the TIFF header:
//   for each kind with entries: count (2) | records (12 each) | next offset (4) | data
// A record whose value needs more than 4 bytes points into its directory's data area.
void TEntryItems::WriteIFDs(ExifStream& Stream, bool LinkNext)
{
    const quint16 order = ByteOrder();
    // Pointer entries become one LONG before the layout, so their sizes are final.
    for (const PointerTag& p : PointerTags)
        if (TEntryItem* item = Find(p.Tag, p.Kind); item && item->Format() != TiffFormat::Long)
            item->SetULongData(0, 0);

    qint64 directoryOffset[4] = {};
    qint64 o = (Stream.Position() - FCardinalPoint) + 2;
    for (TExifIFD kind : Kinds) {
        const int c = IFDEntryCount(kind);
        qint64 d = o + 12 * qint64(c) + 4;
        directoryOffset[kind] = o - 2;
        if (c == 0)
            continue;
        for (TEntryItem& item : FItems) {
            if (item.IFDNumber() != kind)
                continue;
            item.SetPosition(quint32(o));
            const qint64 extra = item.EntryByteSize() - 12;
            item.SetDataOffset(extra > 0 ? quint32(d) : 0);
            d += extra > 0 ? extra : 0;
            o += 12;
        }
        o = d + 2;
    }
    const qint64 end = o - 2;

    for (const PointerTag& p : PointerTags)
        if (TEntryItem* item = Find(p.Tag, p.Kind))
            item->SetULongData(0, quint32(p.ToEnd ? end : directoryOffset[p.Target]));

    for (TExifIFD kind : Kinds) {
        const int c = IFDEntryCount(kind);
        if (c == 0)
            continue;
        ExifByteOrder::WriteUShort(Stream, quint16(c), order);
        for (const TEntryItem& item : FItems)
            if (item.IFDNumber() == kind)
                item.WriteEntry(Stream, order);
        ExifByteOrder::WriteULong(Stream, LinkNext && kind == eiTIFF ? quint32(end) : 0, order);
        for (const TEntryItem& item : FItems)
            if (item.IFDNumber() == kind && item.DataOffset() != 0)
                item.WriteData(Stream, order);
    }
}
