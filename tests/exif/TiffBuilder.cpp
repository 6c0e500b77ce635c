/*
 * Assembles TIFF byte streams in two passes. The typed adders only queue records for each
 * directory, with values already encoded in the chosen byte order by U16 and U32. Build works on a
 * copy of those queues: it adds the pointer records, computes every directory's offset from record
 * and value sizes, then writes the bytes. It also remembers where each record and each
 * next-directory word landed, so tests can patch them afterwards. The offset accessors reflect
 * only the most recent Build. The TestJpeg functions wrap such bytes in an APP1 segment inside
 * minimal or Qt-made JPEG files.
 */
#include "TiffBuilder.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

QByteArray TiffBuilder::U16(quint16 V) const
{
    QByteArray b(2, '\0');
    // The high byte goes first in big-endian order, so 0x1234 becomes 12 34 for "MM" and 34 12 for
    // "II".
    b[FBigEndian ? 0 : 1] = char(V >> 8);
    b[FBigEndian ? 1 : 0] = char(V);
    return b;
}

QByteArray TiffBuilder::U32(quint32 V) const
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[FBigEndian ? 3 - i : i] = char(V >> (8 * i));
    return b;
}

TiffBuilder& TiffBuilder::Add(Dir D, quint16 Tag, quint16 Type, quint32 Count,
                              const QByteArray& Value)
{
    FDirs[D].append({Tag, Type, Count, Value});
    return *this;
}

TiffBuilder& TiffBuilder::Ascii(Dir D, quint16 Tag, const QByteArray& Text)
{
    // The count includes the appended zero byte, so "N" is stored with count 2 and fits in the
    // 4-byte record field.
    return Add(D, Tag, 2, quint32(Text.size() + 1), Text + QByteArray(1, '\0'));
}

TiffBuilder& TiffBuilder::Short(Dir D, quint16 Tag, std::initializer_list<quint16> Values)
{
    QByteArray v;
    for (quint16 x : Values)
        v += U16(x);
    return Add(D, Tag, 3, quint32(Values.size()), v);
}

TiffBuilder& TiffBuilder::Long(Dir D, quint16 Tag, std::initializer_list<quint32> Values)
{
    QByteArray v;
    for (quint32 x : Values)
        v += U32(x);
    return Add(D, Tag, 4, quint32(Values.size()), v);
}

TiffBuilder& TiffBuilder::Rational(Dir D, quint16 Tag,
                                   std::initializer_list<QPair<qint64, qint64>> Values, bool Signed)
{
    QByteArray v;
    for (const auto& [n, d] : Values)
        v += U32(quint32(n)) + U32(quint32(d));
    return Add(D, Tag, Signed ? 10 : 5, quint32(Values.size()), v);
}

TiffBuilder& TiffBuilder::Undefined(Dir D, quint16 Tag, const QByteArray& Bytes)
{
    return Add(D, Tag, 7, quint32(Bytes.size()), Bytes);
}

TiffBuilder& TiffBuilder::Byte(Dir D, quint16 Tag, std::initializer_list<quint8> Values)
{
    QByteArray v;
    for (quint8 x : Values)
        v += char(x);
    return Add(D, Tag, 1, quint32(Values.size()), v);
}

QByteArray TiffBuilder::Build()
{
    // Build works on a copy, so calling it twice does not stack up pointer records in FDirs.
    QList<Entry> dirs[DirCount];
    for (int d = 0; d < DirCount; ++d)
        dirs[d] = FDirs[d];
    // Pointer records, values filled in once the offsets are known.
    if (!dirs[Exif].isEmpty() || !dirs[Interop].isEmpty())
        dirs[Ifd0].append({0x8769, 4, 1, U32(0)});
    if (!dirs[Gps].isEmpty())
        dirs[Ifd0].append({0x8825, 4, 1, U32(0)});
    if (!dirs[Interop].isEmpty())
        dirs[Exif].append({0xA005, 4, 1, U32(0)});

    // Values of up to 4 bytes sit inside the 12-byte record; only longer ones take space in the
    // data area.
    auto dataSize = [](const Entry& e) { return e.Value.size() > 4 ? e.Value.size() : 0; };
    qint64 at = 8;
    for (int d = 0; d < DirCount; ++d) {
        FDirOffsets[d] = dirs[d].isEmpty() ? 0 : at;
        if (dirs[d].isEmpty())
            continue;
        // Each directory takes a 2-byte count, 12 bytes per record, a 4-byte next offset, then its
        // long values. For example, IFD0 with one 2-byte Short and one 7-byte Ascii takes 2 + 24 +
        // 4 + 7 = 37 bytes, so the next directory starts at 45.
        at += 2 + 12 * dirs[d].size() + 4;
        for (const Entry& e : dirs[d])
            at += dataSize(e);
    }
    auto setPointer = [&](int d, quint16 tag, quint32 value) {
        for (Entry& e : dirs[d])
            if (e.Tag == tag && e.Type == 4 && e.Count == 1 && e.Value == U32(0))
                e.Value = U32(value);
    };
    setPointer(Ifd0, 0x8769, quint32(FDirOffsets[Exif]));
    setPointer(Ifd0, 0x8825, quint32(FDirOffsets[Gps]));
    setPointer(Exif, 0xA005, quint32(FDirOffsets[Interop]));

    QByteArray out = FBigEndian ? QByteArray("MM") : QByteArray("II");
    // IFD0 comes first, so its offset is 8 whenever it has records; an empty IFD0 also yields 8,
    // which then points at the first directory that does have records.
    out += U16(42) + U32(FDirOffsets[Ifd0] ? quint32(FDirOffsets[Ifd0]) : 8);
    FRecordOffsets.clear();
    for (int d = 0; d < DirCount; ++d) {
        if (dirs[d].isEmpty())
            continue;
        out += U16(quint16(dirs[d].size()));
        // Positions in out already count the 8-byte header, so they are offsets from the TIFF
        // start and match the offsets computed in the first pass.
        qint64 data = out.size() + 12 * dirs[d].size() + 4;
        QByteArray area;
        for (const Entry& e : dirs[d]) {
            // Keyed by directory and tag, so a repeated tag keeps only its last record's position;
            // tests add 8 to reach the value or offset field.
            FRecordOffsets[{d, e.Tag}] = out.size();
            out += U16(e.Tag) + U16(e.Type) + U32(e.Count);
            if (e.Value.size() > 4) {
                out += U32(quint32(data));
                data += e.Value.size();
                area += e.Value;
            } else {
                // Short values are left-aligned and zero-padded to the 4 bytes of the field.
                out += e.Value + QByteArray(4 - e.Value.size(), '\0');
            }
        }
        FNextOffsets[d] = out.size();
        // Only IFD0 links onward, to IFD1; every other directory ends its chain with zero.
        out += U32(d == Ifd0 && !dirs[Ifd1].isEmpty() ? quint32(FDirOffsets[Ifd1]) : 0);
        out += area;
    }
    return out;
}

namespace TestJpeg {

QByteArray App1(const QByteArray& Tiff)
{
    // The length word counts itself (2), the "Exif\0\0" identifier (6) and the TIFF bytes, so a
    // 100-byte TIFF gives 108, written high byte first.
    const int length = 2 + 6 + Tiff.size();
    QByteArray seg("\xFF\xE1", 2);
    seg += char(length >> 8);
    seg += char(length & 0xFF);
    seg += QByteArray("Exif\0\0", 6) + Tiff;
    return seg;
}

namespace {
const QByteArray App0("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);

QByteArray Sof(int Width, int Height)
{
    QByteArray sof("\xFF\xC0\x00\x11\x08", 5);
    sof += char(Height >> 8);
    sof += char(Height & 0xFF);
    sof += char(Width >> 8);
    sof += char(Width & 0xFF);
    return sof + QByteArray("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
}
} // namespace

QByteArray Wrap(const QByteArray& Tiff, bool WithApp0, int Width, int Height)
{
    QByteArray jpeg("\xFF\xD8", 2);
    if (WithApp0)
        jpeg += App0;
    return jpeg + App1(Tiff) + Sof(Width, Height) + QByteArray("\xFF\xD9", 2);
}

QByteArray FrameFirst(const QByteArray& Tiff, int Width, int Height)
{
    return QByteArray("\xFF\xD8", 2) + App0 + Sof(Width, Height) + App1(Tiff);
}

QByteArray Real(int Width, int Height)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // The yellow top-left quarter gives the image content that survives JPEG compression and
    // scaling.
    QPainter(&image).fillRect(0, 0, Width / 2, Height / 2, Qt::yellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

QByteArray WithExif(const QByteArray& Jpeg, const QByteArray& Tiff)
{
    qsizetype at = 2;
    // An APP0 starting at byte 2 is skipped by adding its big-endian length, which counts its own
    // two bytes, to the 4 bytes of SOI and marker; otherwise the segment goes right after SOI.
    if (uchar(Jpeg[2]) == 0xFF && uchar(Jpeg[3]) == 0xE0)
        at = 4 + ((uchar(Jpeg[4]) << 8) | uchar(Jpeg[5]));
    QByteArray out = Jpeg;
    out.insert(at, App1(Tiff));
    return out;
}

} // namespace TestJpeg
