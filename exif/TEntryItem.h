#pragma once

#include "exif/ExifTypes.h"
#include "exif/MemoryStream.h"

#include <QByteArrayView>
#include <QString>
#include <QVarLengthArray>
#include <memory>

// One directory entry (12-byte record) and its values.
// Numeric values are kept decoded, in host order, FormatSize bytes per value (a rational
// is two 32-bit values); ASCII keeps its bytes as stored; UNDEFINED keeps one byte stream.
class TEntryItem
{
public:
    TEntryItem() = default;
    TEntryItem(const TEntryItem& Source) { Assign(Source); }
    TEntryItem& operator=(const TEntryItem& Source);
    TEntryItem(TEntryItem&&) noexcept = default;
    TEntryItem& operator=(TEntryItem&& Source) noexcept;
    ~TEntryItem() = default;

    // Copies every field and makes a deep copy of the values.
    void Assign(const TEntryItem& Source);

    int DataCount() const { return FDataCount; }
    // Record size when written: 12, plus the out-of-record bytes when they exceed 4 (16-bit).
    quint16 EntrySize() const { return quint16(EntryByteSize()); }
    qint64 EntryByteSize() const;
    TExifIFD IFDNumber() const { return FIFD; }
    void SetIFDNumber(TExifIFD Value) { FIFD = Value; }
    quint16 Tag() const { return FTag; }
    void SetTag(quint16 Value) { FTag = Value; }
    quint8 Format() const { return FFormat; }
    quint32 ExifDataCount() const { return FExifDataCount; }
    quint32 Offset() const { return FOffset; }
    quint32 DataOffset() const { return FDataOffset; }
    void SetDataOffset(quint32 Value) { FDataOffset = Value; }
    quint32 Position() const { return FPosition; }
    void SetPosition(quint32 Value) { FPosition = Value; }

    void Clear();
    void DeleteData(int Index);

    // The typed getters never fail: another type or an index out of range gives 0 or "".
    QString GetStringData() const;
    // The ASCII bytes up to the first zero byte (or all of them).
    QByteArrayView GetStringBytes() const;
    quint8 GetUByteData(int Index) const;
    quint16 GetUShortData(int Index) const;
    quint32 GetULongData(int Index) const;
    // The raw item at Index: a value in host order, the ASCII bytes or the stream's bytes;
    // raises std::out_of_range when there is no such item.
    QByteArrayView GetData(int Index) const;
    // The byte stream of an UNDEFINED entry; nullptr for any other entry.
    MemoryStream* DataStream() const { return FStream.get(); }

    void SetStringData(const QString& Value);
    void SetStringBytes(QByteArrayView Bytes);
    // Appends one item of raw host-order bytes (FormatSize bytes; for ASCII and UNDEFINED
    // the whole value, which replaces the old one). Another type clears the values first.
    void AddData(QByteArrayView Item, quint8 AFormat);
    // Clears the values and makes the entry UNDEFINED with a new empty stream.
    MemoryStream& NewDataStream();
    void SetULongData(int Index, quint32 Value);

    // Reads one 12-byte record and its values. CardinalPoint is the TIFF header's offset;
    // Budget (may be null) is decremented by the out-of-record bytes and must not go below 0.
    // False, with the stream right after the record, when the value lies outside the
    // stream; raises EStreamReadError when the record itself is not inside the stream or
    // the values of the directory exceed the budget.
    bool LoadFromStream(ExifStream& Stream, quint16 Order, qint64 CardinalPoint,
                        qint64* Budget = nullptr);
    void WriteEntry(ExifStream& Stream, quint16 Order) const;
    qint64 WriteData(ExifStream& Stream, quint16 Order) const;

private:
    // Everything but the values: tag, format, counts and where it stands.
    void AssignPlace(const TEntryItem& Source);

    bool AsciiNeedsTerminator() const;
    quint32 CurrentCount() const;
    void DecodeValues(const uchar* Bytes, quint32 Count, quint16 Order);
    void ReadData(ExifStream& Stream, qint64 ByteCount, quint16 Order);

    int FDataCount = 0;
    quint32 FDataOffset = 0;
    QVarLengthArray<char, 16> FValues;
    std::unique_ptr<MemoryStream> FStream;
    mutable quint32 FExifDataCount = 0; // refreshed from the values by EntryByteSize
    quint8 FFormat = 0;
    TExifIFD FIFD = eiTIFF;
    quint32 FOffset = 0;
    quint32 FPosition = 0;
    quint16 FTag = 0;
};
