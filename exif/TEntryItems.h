#pragma once

#include "exif/TEntryItem.h"

#include <vector>

class TExifInfo;

// The entries of one image (main image or thumbnail) over all its directory kinds.
// References returned by Add, AddTag and Items stay valid until the next Add or Clear.
class TEntryItems
{
public:
    explicit TEntryItems(TExifInfo* AOwner = nullptr) : FOwner(AOwner) {}

    // The owner's byte order, or "II" for a list without owner.
    quint16 ByteOrder() const;
    qint64 CardinalPoint() const { return FCardinalPoint; }
    void SetCardinalPoint(qint64 Value) { FCardinalPoint = Value; }

    // Copies the cardinal point and every entry (deep copies); the owner stays.
    void Assign(const TEntryItems& Source);
    int Count() const { return int(FItems.size()); }
    TEntryItem& Items(int Index) { return FItems.at(size_t(Index)); }
    const TEntryItem& Items(int Index) const { return FItems.at(size_t(Index)); }
    TEntryItem& Add();
    TEntryItem& AddTag(quint16 ATag);
    void Delete(int Index);
    void Clear() { FItems.clear(); }
    void Reserve(int Count) { FItems.reserve(size_t(Count)); }

    int IndexOfTag(quint16 ATag, TExifIFD AIFD) const;
    const TEntryItem* Find(quint16 ATag, TExifIFD AIFD) const;
    TEntryItem* Find(quint16 ATag, TExifIFD AIFD);
    int IFDEntryCount(TExifIFD AIFD) const;
    // 0 without entries, else 6 + the entry sizes (count word and next offset).
    quint16 IFDDataSize(TExifIFD AIFD) const { return quint16(IFDByteSize(AIFD)); }
    qint64 IFDByteSize(TExifIFD AIFD) const;
    // Bytes the list occupies when written, in 16-bit arithmetic; ByteSize is the true sum.
    quint16 DataSize() const { return quint16(ByteSize()); }
    qint64 ByteSize() const;

    void SetStringTag(quint16 ATag, TExifIFD AIFD, const QString& Value);
    // Lays out and writes the directories eiTIFF, eiExif, eiGPS, eiInteroperability with
    // their data at the stream's position, fixing the pointer tags, and leaves the stream
    // after everything written. With LinkNext, IFD0's next offset points there. With
    // KeepMakerNoteOffset, a maker note read from a file stays at its offset when it can.
    void WriteIFDs(ExifStream& Stream, bool LinkNext, bool KeepMakerNoteOffset = true);

private:
    void PreparePointers();

    TExifInfo* FOwner = nullptr;
    qint64 FCardinalPoint = 0;
    std::vector<TEntryItem> FItems;
};
