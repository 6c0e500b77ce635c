/*
 * Holds one directory entry's values and moves them between the 12-byte record format and memory.
 * LoadFromStream reads a record, and ReadData takes the value either from the record's last 4
 * bytes or from CardinalPoint plus the offset. Numbers are decoded into host order by
 * DecodeValues, while ASCII bytes and UNDEFINED streams are kept raw. WriteEntry first calls
 * EntryByteSize to refresh FExifDataCount, then writes either a small value in place or the
 * FDataOffset set by the layout. WriteData writes the values in the given byte order. Copies
 * duplicate the UNDEFINED stream, and moves take it over.
 */
#include "exif/TEntryItem.h"

#include "exif/EStreamReadError.h"
#include "exif/ExifByteOrder.h"
#include "exif/ExifTextCodec.h"

#include <cstring>
#include <stdexcept>

using namespace TiffFormat;
using namespace ExifByteOrder;

namespace {
constexpr quint16 UserCommentTag = 0x9286;

// Only these formats keep FormatSize bytes per item in FValues, so DeleteData can remove a single
// item by slicing.
bool IsNumeric(quint8 Format)
{
    return IsKnown(Format) && Format != Ascii && Format != Undefined;
}
} // namespace

TEntryItem& TEntryItem::operator=(const TEntryItem& Source)
{
    if (this != &Source)
        Assign(Source);
    return *this;
}

TEntryItem& TEntryItem::operator=(TEntryItem&& Source) noexcept
{
    if (this == &Source)
        return *this;
    // QVarLengthArray's move assignment (Qt 6.4) takes over a source's heap buffer without
    // freeing the one it holds: back to the inline buffer first, so nothing is dropped.
    FValues.clear();
    FValues.squeeze();
    FValues = std::move(Source.FValues);
    FStream = std::move(Source.FStream);
    AssignPlace(Source);
    return *this;
}

void TEntryItem::Assign(const TEntryItem& Source)
{
    FValues = Source.FValues;
    // The copied stream starts at position 0, not at the source's position.
    FStream = Source.FStream ? std::make_unique<MemoryStream>(Source.FStream->Bytes()) : nullptr;
    AssignPlace(Source);
}

void TEntryItem::AssignPlace(const TEntryItem& Source)
{
    FDataCount = Source.FDataCount;
    FDataOffset = Source.FDataOffset;
    FExifDataCount = Source.FExifDataCount;
    FFormat = Source.FFormat;
    FIFD = Source.FIFD;
    FOffset = Source.FOffset;
    FPosition = Source.FPosition;
    FTag = Source.FTag;
}

// ASCII keeps every stored byte (a second string after a zero, padding) and ends in a zero.
bool TEntryItem::AsciiNeedsTerminator() const
{
    // Empty bytes also need one, so an ASCII entry with FDataCount 1 and no bytes is written as a
    // single zero byte.
    return FValues.isEmpty() || FValues.back() != '\0';
}

quint32 TEntryItem::CurrentCount() const
{
    if (FFormat == Ascii)
        return FDataCount > 0 ? quint32(FValues.size() + (AsciiNeedsTerminator() ? 1 : 0)) : 0;
    if (FFormat == Undefined)
        return FStream ? quint32(FStream->Size()) : 0;
    return quint32(FDataCount);
}

qint64 TEntryItem::EntryByteSize() const
{
    FExifDataCount = CurrentCount();
    // An unknown format counts 8 bytes a value, but with FDataCount 0, as LoadFromStream leaves
    // such an entry, the record is still 12 bytes.
    const int perValue = IsKnown(FFormat) ? FormatSize(FFormat) : 8;
    const qint64 bytes = qint64(FExifDataCount) * perValue;
    // Up to 4 bytes fit the record's offset field: 2 SHORTs give 12, and 3 SHORTs give 12 + 6 =
    // 18.
    return bytes <= 4 ? 12 : 12 + bytes;
}

void TEntryItem::Clear()
{
    // Only the values go; tag, format, IFD and layout fields stay, so callers set FFormat
    // themselves afterwards.
    FValues.clear();
    FStream.reset();
    FDataCount = 0;
}

void TEntryItem::DeleteData(int Index)
{
    if (Index < 0 || Index >= FDataCount)
        throw std::out_of_range("List index out of bounds");
    // For SHORT, Index 1 removes bytes 2..3 and the count is recomputed from what is left. ASCII
    // and UNDEFINED hold one item, so any valid index clears the whole value.
    if (IsNumeric(FFormat)) {
        const int size = FormatSize(FFormat);
        FValues.erase(FValues.begin() + Index * size, FValues.begin() + (Index + 1) * size);
        FDataCount = int(FValues.size() / size);
    } else {
        FValues.clear();
        FStream.reset();
        FDataCount = 0;
    }
}

QByteArrayView TEntryItem::GetStringBytes() const
{
    if (FFormat != Ascii || FDataCount == 0)
        return {};
    // This stops at the first zero, so a second string stored after it is not returned, though
    // WriteData still writes it.
    const qsizetype zero = QByteArrayView(FValues.data(), FValues.size()).indexOf('\0');
    return QByteArrayView(FValues.data(), zero < 0 ? FValues.size() : zero);
}

QString TEntryItem::GetStringData() const
{
    if (FFormat != Ascii)
        return {};
    return ExifTextCodec::Decode(GetStringBytes());
}

quint8 TEntryItem::GetUByteData(int Index) const
{
    if (FFormat != Byte || Index < 0 || Index >= FDataCount)
        return 0;
    // Values are stored in host order, so they are read directly; the wider getters copy with
    // memcpy because FValues has only char alignment.
    return quint8(FValues[Index]);
}

quint16 TEntryItem::GetUShortData(int Index) const
{
    if (FFormat != Short || Index < 0 || Index >= FDataCount)
        return 0;
    quint16 v;
    std::memcpy(&v, FValues.data() + 2 * Index, 2);
    return v;
}

quint32 TEntryItem::GetULongData(int Index) const
{
    if (FFormat != Long || Index < 0 || Index >= FDataCount)
        return 0;
    quint32 v;
    std::memcpy(&v, FValues.data() + 4 * Index, 4);
    return v;
}

QByteArrayView TEntryItem::GetData(int Index) const
{
    if (Index < 0 || Index >= FDataCount)
        throw std::out_of_range("List index out of bounds");
    // ASCII and UNDEFINED hold a single item, so only Index 0 passes the check above and the whole
    // value is returned.
    if (FFormat == Undefined)
        return FStream ? QByteArrayView(FStream->Bytes()) : QByteArrayView();
    if (FFormat == Ascii)
        return QByteArrayView(FValues.data(), FValues.size());
    const int size = FormatSize(FFormat);
    // Index 2 of an 8-byte format returns bytes 16..23.
    return QByteArrayView(FValues.data() + Index * size, size);
}

void TEntryItem::SetStringData(const QString& Value)
{
    SetStringBytes(ExifTextCodec::Encode(Value));
}

void TEntryItem::SetStringBytes(QByteArrayView Bytes)
{
    Clear();
    FFormat = Ascii;
    FValues.append(Bytes.data(), Bytes.size());
    // The stored zero makes AsciiNeedsTerminator false, so "ab" is written as 3 bytes with count
    // 3.
    FValues.append('\0');
    FDataCount = 1;
}

void TEntryItem::AddData(QByteArrayView Item, quint8 AFormat)
{
    if (AFormat == Ascii) {
        Clear();
        FFormat = Ascii;
        // Unlike SetStringBytes, no zero is appended here; WriteData adds one unless the bytes
        // already end in zero.
        FValues.append(Item.data(), Item.size());
        FDataCount = 1;
        return;
    }
    if (AFormat == Undefined) {
        // NewDataStream replaces any earlier stream, and the rewind lets readers of DataStream
        // start at the first byte.
        NewDataStream().Write(Item.data(), Item.size());
        FStream->Seek(0);
        return;
    }
    // A numeric item must be exactly one value's bytes, for example 4 for LONG.
    if (!IsKnown(AFormat) || Item.size() != FormatSize(AFormat))
        throw std::invalid_argument("TEntryItem::AddData: the item does not fit the type");
    if (FFormat != AFormat)
        Clear();
    FFormat = AFormat;
    FValues.append(Item.data(), Item.size());
    // A third LONG makes 12 bytes / 4 = 3 items.
    FDataCount = int(FValues.size() / Item.size());
}

MemoryStream& TEntryItem::NewDataStream()
{
    Clear();
    FFormat = Undefined;
    FStream = std::make_unique<MemoryStream>();
    FDataCount = 1;
    return *FStream;
}

void TEntryItem::SetULongData(int Index, quint32 Value)
{
    if (Index < 0)
        throw std::out_of_range("List index out of bounds");
    // Another format is dropped, not converted; PreparePointers relies on this to turn a pointer
    // entry into one LONG.
    if (FFormat != Long) {
        Clear();
        FFormat = Long;
    }
    if (Index >= FDataCount) {
        // Growing zero-fills, so SetULongData(2, v) on an empty entry makes 12 bytes, with items 0
        // and 1 set to 0.
        FValues.resize(4 * (Index + 1), '\0');
        FDataCount = Index + 1;
    }
    std::memcpy(FValues.data() + 4 * Index, &Value, 4);
}

void TEntryItem::DecodeValues(const uchar* b, quint32 Count, quint16 Order)
{
    const int size = FormatSize(FFormat);
    FValues.resize(qsizetype(Count) * size);
    char* out = FValues.data();
    for (quint32 i = 0; i < Count; ++i, b += size, out += size) {
        switch (size) {
        case 1:
            *out = char(*b);
            break;
        case 2: {
            const quint16 v = DecodeUShort(b, Order);
            std::memcpy(out, &v, 2);
            break;
        }
        case 4: {
            const quint32 v = DecodeULong(b, Order);
            std::memcpy(out, &v, 4);
            break;
        }
        default:
            // A DOUBLE is swapped as one 64-bit value, while any other 8-byte format is swapped as
            // two 32-bit values, each on its own.
            if (FFormat == Double) {
                const quint64 v = DecodeUInt64(b, Order);
                std::memcpy(out, &v, 8);
            } else {
                const quint32 n = DecodeULong(b, Order), d = DecodeULong(b + 4, Order);
                std::memcpy(out, &n, 4);
                std::memcpy(out + 4, &d, 4);
            }
        }
    }
    FDataCount = int(Count);
}

void TEntryItem::ReadData(ExifStream& Stream, qint64 ByteCount, quint16 Order)
{
    if (FFormat == Ascii && FTag == UserCommentTag && FIFD == eiExif)
        FFormat = Undefined; // a comment stored as ASCII is kept with its code header
    if (FFormat == Undefined) {
        MemoryStream& s = NewDataStream();
        // The stream is sized first so that ReadBuffer fills its bytes in place.
        s.SetSize(ByteCount);
        Stream.ReadBuffer(s.Data(), ByteCount);
        return;
    }
    if (FFormat == Ascii) {
        FValues.resize(ByteCount);
        Stream.ReadBuffer(FValues.data(), ByteCount);
        // Zero bytes mean no string, so CurrentCount and WriteData then give 0.
        FDataCount = ByteCount > 0 ? 1 : 0;
        return;
    }
    // The bytes arrive in file order. ByteCount was computed from FExifDataCount, so it holds
    // exactly FExifDataCount values for DecodeValues to swap.
    QVarLengthArray<uchar, 256> raw(ByteCount);
    Stream.ReadBuffer(raw.data(), ByteCount);
    DecodeValues(raw.data(), FExifDataCount, Order);
}

bool TEntryItem::LoadFromStream(ExifStream& Stream, quint16 Order, qint64 CardinalPoint,
                                qint64* Budget)
{
    uchar record[12];
    Stream.ReadBuffer(record, 12);
    Clear();
    FTag = DecodeUShort(record, Order);
    FFormat = quint8(DecodeUShort(record + 2, Order));
    FExifDataCount = DecodeULong(record + 4, Order);
    FOffset = 0;
    if (!IsKnown(FFormat))
        return true; // no value; the stream is already right after the record
    // The product is taken in 64 bits, so a huge count cannot wrap before the checks below.
    const qint64 n = qint64(FormatSize(FFormat)) * FExifDataCount;
    if (n <= 4) {
        // A view over the offset field lets ReadData treat an in-record value like any stream; two
        // SHORTs, for example, come from bytes 8..11.
        MemoryStream inRecord(QByteArray::fromRawData(reinterpret_cast<char*>(record + 8), 4));
        ReadData(inRecord, n, Order);
        return true;
    }
    FOffset = DecodeULong(record + 8, Order);
    const qint64 start = CardinalPoint + FOffset;
    // Comparing with Size - start avoids overflowing start + n. Nothing has been seeked yet, so
    // the stream still stands right after the record.
    if (n > Stream.Size() - start)
        return false;
    // The budget is shared by the caller across entries, so several large values together can
    // exceed it.
    if (Budget && n > *Budget)
        throw EStreamReadError("Stream read error: the values exceed the data");
    if (Budget)
        *Budget -= n;
    // Restoring the position after the record lets the caller's next LoadFromStream read the
    // following record.
    const qint64 recordEnd = Stream.Position();
    Stream.Seek(start);
    ReadData(Stream, n, Order);
    Stream.Seek(recordEnd);
    return true;
}

void TEntryItem::WriteEntry(ExifStream& Stream, quint16 Order) const
{
    const qint64 size = EntryByteSize();
    WriteUShort(Stream, FTag, Order);
    WriteUShort(Stream, FFormat, Order);
    WriteULong(Stream, FExifDataCount, Order);
    if (size > 12) {
        // The value lies outside the record, so only its offset goes here; WriteData is called
        // later at that offset.
        WriteULong(Stream, FDataOffset, Order);
        return;
    }
    // An in-record value is written, then padded with zeros to 4 bytes; one SHORT writes 2 bytes
    // plus 2 zeros.
    const qint64 written = WriteData(Stream, Order);
    static const char zeros[4] = {};
    Stream.Write(zeros, 4 - written);
}

qint64 TEntryItem::WriteData(ExifStream& Stream, quint16 Order) const
{
    if (FFormat == Undefined) {
        if (!FStream)
            return 0;
        Stream.Write(FStream->Bytes().constData(), FStream->Size());
        return FStream->Size();
    }
    if (FFormat == Ascii) {
        if (FDataCount == 0)
            return 0;
        Stream.Write(FValues.data(), FValues.size());
        if (!AsciiNeedsTerminator())
            return FValues.size();
        // This writes the terminator that the stored bytes lack.
        Stream.Write("", 1);
        return FValues.size() + 1;
    }
    if (!IsKnown(FFormat))
        return 0;
    const int size = FormatSize(FFormat);
    for (int i = 0; i < FDataCount; ++i) {
        const char* v = FValues.data() + i * size;
        if (size == 1) {
            Stream.Write(v, 1);
        } else if (size == 2) {
            quint16 x;
            std::memcpy(&x, v, 2);
            WriteUShort(Stream, x, Order);
        } else if (size == 4) {
            quint32 x;
            std::memcpy(&x, v, 4);
            WriteULong(Stream, x, Order);
        } else if (FFormat == Double) {
            double x;
            std::memcpy(&x, v, 8);
            WriteDouble(Stream, x, Order);
        } else {
            quint32 n, d;
            std::memcpy(&n, v, 4);
            std::memcpy(&d, v + 4, 4);
            WriteULong(Stream, n, Order);
            WriteULong(Stream, d, Order);
        }
    }
    // This is the number of bytes written, which WriteEntry uses to pad the offset field.
    return qint64(FDataCount) * size;
}
