/*
 * Produces the named seed inputs for the Exif fuzzer. Most are built with TiffBuilder in both byte
 * orders and then damaged through the record, directory and next-offset positions that Build
 * reports: offsets out of range, pointers looping back into earlier directories, oversized counts
 * and broken segment lengths. Other seeds copy shapes seen in camera files, such as XMP beside
 * Exif or maker notes with absolute offsets, plus a file rewritten by the Exif writer with a
 * thumbnail. craftedInputs collects them all; each name is unique so a seed can be traced back.
 */
#include "tests/exif/fuzz/FuzzSeeds.h"

#include "exif/TExifInfo.h"
#include "tests/exif/JpegSegments.h"
#include "tests/exif/TiffBuilder.h"

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

using D = TiffBuilder;

namespace {

using Inputs = QList<QPair<QString, QByteArray>>;

const QByteArray XmpPacket = "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
                             "<x:xmpmeta xmlns:x='adobe:ns:meta/'/><?xpacket end='w'?>";

// A small real JPEG with Segments right after its APP0.
QByteArray RealWith(const QByteArray& Segments)
{
    QByteArray jpeg = TestJpeg::Real(16, 8);
    // Real starts with a JFIF APP0, so the insertion point is 4 plus that segment's length.
    jpeg.insert(4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5])), Segments);
    return jpeg;
}

// Offsets, counts and pointers patched to lie outside the data or back into it.
void AddPatched(Inputs& Out, bool BigEndian, const QString& Order)
{
    struct Patch
    {
        const char* Name;
        // Captureless lambdas convert to this plain function pointer, so the table needs no
        // std::function.
        void (*Apply)(const TiffBuilder&, QByteArray&);
    };
    const Patch patches[] = {
        {"ifd0_offset", [](const D& b, QByteArray& t) { b.Patch32(t, 4, 0xFFFFFFF0); }},
        {"exif_pointer",
         [](const D& b, QByteArray& t) {
             // A record's value or offset field sits 8 bytes in, after tag, type and count.
             b.Patch32(t, b.RecordOffset(D::Ifd0, 0x8769) + 8, 0x7FFFFFFF);
         }},
        {"value_past_end",
         [](const D& b, QByteArray& t) {
             b.Patch32(t, b.RecordOffset(D::Exif, 0x927C) + 8, quint32(t.size() + 100));
         }},
        {"value_ends_past_end",
         [](const D& b, QByteArray& t) {
             // The value starts inside the data but runs past the end for any length over 10
             // bytes.
             b.Patch32(t, b.RecordOffset(D::Exif, 0x927C) + 8, quint32(t.size() - 10));
         }},
        {"next_offset",
         [](const D& b, QByteArray& t) { b.Patch32(t, b.NextOffsetAt(D::Ifd0), 0xFFFFFFFF); }},
        {"gps_count", [](const D& b, QByteArray& t) { b.Patch16(t, b.DirOffset(D::Gps), 0xFFFF); }},
        {"exif_into_ifd0",
         [](const D& b, QByteArray& t) {
             // These four pointers lead back to a directory already being read, making loops.
             b.Patch32(t, b.RecordOffset(D::Ifd0, 0x8769) + 8, quint32(b.DirOffset(D::Ifd0)));
         }},
        {"gps_into_ifd0",
         [](const D& b, QByteArray& t) {
             b.Patch32(t, b.RecordOffset(D::Ifd0, 0x8825) + 8, quint32(b.DirOffset(D::Ifd0)));
         }},
        {"interop_into_exif",
         [](const D& b, QByteArray& t) {
             b.Patch32(t, b.RecordOffset(D::Exif, 0xA005) + 8, quint32(b.DirOffset(D::Exif)));
         }},
        {"next_into_ifd0",
         [](const D& b, QByteArray& t) {
             b.Patch32(t, b.NextOffsetAt(D::Ifd0), quint32(b.DirOffset(D::Ifd0)));
         }},
    };
    for (const Patch& p : patches) {
        // A fresh builder per patch gives each patch the record offsets of exactly the bytes it
        // modifies.
        TiffBuilder b = fuzzCamera(BigEndian);
        QByteArray tiff = b.Build();
        p.Apply(b, tiff);
        Out.append({QStringLiteral("hostile_%1_%2").arg(QLatin1String(p.Name), Order),
                    TestJpeg::Wrap(tiff)});
    }
}

// The cases met in camera files: XMP beside Exif, maker notes at their own offsets,
// empty directories, offset tags of another type, text in every encoding.
void AddRealFileShapes(Inputs& Out, bool BigEndian, const QString& Order)
{
    const auto add = [&](const char* Name, const QByteArray& Bytes) {
        Out.append({QStringLiteral("%1_%2").arg(QLatin1String(Name), Order), Bytes});
    };
    TiffBuilder camera(BigEndian);
    camera.Ascii(D::Ifd0, 0x10F, "Luxcam").Short(D::Ifd0, 0x112, {6});
    camera.Ascii(D::Exif, 0x9003, "2016:11:26 16:21:58").Rational(D::Exif, 0x829D, {{28, 10}});
    camera.Ascii(D::Gps, 0x1, "N").Rational(D::Gps, 0x2, {{35, 1}, {39, 1}, {2913, 100}});
    camera.Ascii(D::Interop, 0x1, "R98");
    const QByteArray app1 = TestJpeg::App1(camera.Build());
    add("xmp_then_exif", RealWith(XmpSegment(XmpPacket) + app1));
    // SOI followed by APP1 and nothing else: there is no frame header and no EOI.
    add("frame_error", QByteArray("\xFF\xD8", 2) + app1);
    add("frame_error_short_segment",
        QByteArray("\xFF\xD8", 2) + app1 + QByteArray("\xFF\xE2\x00\x01\x00\x00", 6));

    {
        TiffBuilder b(BigEndian);
        b.Undefined(D::Ifd0, 0x00FF, QByteArray(40, 'x')).Ascii(D::Ifd0, 0x10F, "Luxcam");
        b.Ascii(D::Exif, 0x9003, "2016:11:26 16:21:58").Short(D::Ifd1, 0x103, {6});
        b.Long(D::Ifd1, 0x201, {0});
        QByteArray tiff = b.Build();
        // Only this record's offset is broken; the records after it stay valid.
        b.Patch32(tiff, b.RecordOffset(D::Ifd0, 0x00FF) + 8, 0x7FFFFFF0);
        add("bad_entry_skipped", TestJpeg::Wrap(tiff));
    }
    {
        TiffBuilder b(BigEndian);
        // With no GPS records, Build adds no GPS placeholder, and setPointer writes the GPS offset
        // of 0 into this record, leaving it zero until the patch below.
        b.Ascii(D::Ifd0, 0x10F, "Luxcam").Long(D::Ifd0, 0x8825, {0});
        b.Ascii(D::Exif, 0x9003, "2016:11:26 16:21:58").Ascii(D::Interop, 0x1, "R98");
        QByteArray tiff = b.Build();
        b.Patch32(tiff, b.RecordOffset(D::Ifd0, 0x8825) + 8, quint32(tiff.size()));
        // The six zero bytes at the patched offset form an empty directory: a count of 0 and a
        // next offset of 0.
        add("empty_gps", TestJpeg::Wrap(tiff + QByteArray(6, '\0')));
    }
    {
        TiffBuilder b(BigEndian);
        b.Ascii(D::Ifd0, 0x10F, "Luxcam").Short(D::Ifd0, 0x201, {1, 2, 3});
        b.Ascii(D::Exif, 0x9003, "2016:11:26 16:21:58").Ascii(D::Interop, 0x1, "R98");
        add("offset_tag_as_shorts", TestJpeg::Wrap(b.Build()));
    }
    {
        // A maker note without a header whose value offsets count from the TIFF header.
        TiffBuilder b(BigEndian);
        b.Ascii(D::Ifd0, 0x10F, "Canon").Ascii(D::Exif, 0x9003, "2016:11:26 16:21:58");
        b.Undefined(D::Exif, 0x927C, QByteArray(78, '\0'));
        QByteArray tiff = b.Build();
        // The note starts after 8 padding bytes past the TIFF end, and its offsets are absolute
        // from the TIFF header.
        const quint32 at = quint32(tiff.size() + 8);
        b.Patch32(tiff, b.RecordOffset(D::Exif, 0x927C) + 8, at);
        QByteArray note = b.U16(2);
        // The directory takes 2 + 2 * 12 + 4 = 30 bytes, so the 16-byte text starts at at + 30 and
        // the 32-byte text at at + 46, ending at 78, the size reserved in the Exif record.
        note += b.U16(0x6) + b.U16(2) + b.U32(16) + b.U32(at + 30);
        note += b.U16(0x9) + b.U16(2) + b.U32(32) + b.U32(at + 46) + b.U32(0);
        note += QByteArray("Luxcam LX-1 raw\0", 16) + QByteArray("Tavrin").leftJustified(32, '\0');
        add("maker_note_offset", TestJpeg::Wrap(tiff + QByteArray(8, '\0') + note));
    }
    {
        TiffBuilder b(BigEndian);
        // 0xFFFFFFFF is the largest unsigned numerator; read as signed, the second rational's
        // numerator is -1.
        b.Rational(D::Exif, 0x9206, {{0xFFFFFFFF, 1}});
        b.Rational(D::Exif, 0x9204, {{0xFFFFFFFF, 3}}, true);
        // ASCII type holding two zero-separated strings in one count.
        b.Add(D::Ifd0, 0x13B, 2, 4, QByteArray("A\0B\0", 4));
        // Two strings in 12 bytes with no final zero byte.
        b.Add(D::Ifd0, 0x10E, 2, 12, QByteArray("first\0second", 12));
        // Dropping the last UTF-8 byte leaves the text ending in the middle of a character.
        b.Ascii(D::Ifd0, 0x110, QString::fromUtf8("日本語").toUtf8().chopped(1));
        b.Ascii(D::Ifd0, 0x131, "\x83\x65\x83\x58\x83\x67");
        add("rationals_and_texts", TestJpeg::Wrap(b.Build()));
    }
    const QByteArray utf16 =
        BigEndian ? QByteArray("\x30\x42\x00\x41", 4) : QByteArray("\x42\x30\x41\x00", 4);
    // Each comment starts with an 8-byte prefix; the last one has a single odd byte after it.
    const QByteArray comments[] = {
        QByteArray("UNICODE\0", 8) + utf16 + QByteArray(6, '\0'),
        QByteArray("ASCII\0\0\0", 8) + "hello" + QByteArray(11, '\0'),
        QByteArray(8, '\0') + "x" + QByteArray(3, '\0'),
        QByteArray("JIS\0\0\0\0\0", 8) +
            QByteArray("\x1B$B\x2D\x21$\"\x1B(I\x31\x36\x1B(BA\0\0", 17),
        QByteArray("UNICODE\0\xFF", 9),
    };
    for (int i = 0; i < int(std::size(comments)); ++i) {
        TiffBuilder b(BigEndian);
        b.Undefined(D::Exif, 0x9286, comments[i]);
        Out.append({QStringLiteral("comment%1_%2").arg(i).arg(Order), TestJpeg::Wrap(b.Build())});
    }
}

// A real JPEG whose Exif and thumbnail the writer made.
QByteArray WrittenWithThumbnail()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.jpg"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the thumbnail input");
        f.write(TestJpeg::WithExif(TestJpeg::Real(64, 48), fuzzCamera(false).Build()));
    }
    TExifInfo writer;
    writer.SetImageFileName(path);
    // Failures throw, so a broken seed set stops the run instead of silently shrinking.
    if (!writer.WriteExif(path, true))
        throw std::runtime_error("the writer made no thumbnail input");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the thumbnail input");
    return f.readAll();
}

} // namespace

QList<QPair<QString, QByteArray>> craftedInputs()
{
    Inputs out;
    for (bool big : {false, true}) {
        const QString order = big ? QStringLiteral("mm") : QStringLiteral("ii");
        AddPatched(out, big, order);
        AddRealFileShapes(out, big, order);
    }
    out.append({QStringLiteral("written_thumbnail"), WrittenWithThumbnail()});

    // An APP1 whose 6-byte identifier is not the Exif one, even though TIFF-like bytes follow.
    const QByteArray other("Luxn\0\0II*\0\x08\0\0\0", 14);
    out.append({QStringLiteral("xmp_only"), RealWith(XmpSegment(XmpPacket))});
    out.append({QStringLiteral("app1_not_exif"), RealWith(Segment(0xE1, other))});
    out.append({QStringLiteral("byte_search_xmp"),
                QByteArray("\xFF\xD8\xFF\xDB\x00\xFF\xE1\x00\x08XMP\0\0\0", 16)});

    // A count whose byte size cannot be in the file, for every type.
    for (quint16 type = 1; type <= 12; ++type) {
        TiffBuilder b;
        // Multiplying the count by the type's size leaves 32 bits for wide types: with type 5 (8
        // bytes), 0x20000000 * 8 = 2^32. The 4-byte value is still stored inline.
        b.Ascii(D::Ifd0, 0x10F, "Canon").Add(D::Exif, 0x9999, type, 0x20000000u, b.U32(8));
        out.append({QStringLiteral("huge_count_type%1").arg(type), TestJpeg::Wrap(b.Build())});
    }

    // Many records pointing at one large value.
    {
        TiffBuilder b;
        b.Undefined(D::Ifd0, 0x9000, QByteArray(8000, 'x'));
        // 399 records after the 8000-byte one, all inline, so the large value is the whole data
        // area and ends the TIFF.
        for (quint16 tag = 1; tag < 400; ++tag)
            b.Add(D::Ifd0, tag, 7, 8000, b.U32(0));
        QByteArray tiff = b.Build();
        for (quint16 tag = 1; tag < 400; ++tag)
            b.Patch32(tiff, b.RecordOffset(D::Ifd0, tag) + 8, quint32(tiff.size() - 8000));
        // FrameFirst puts the frame header first, so the image size is read before the overlapping
        // values.
        out.append({QStringLiteral("overlapping_values"), TestJpeg::FrameFirst(tiff)});
    }

    // Segment lengths below 2, marker words without FF, cuts before the frame header.
    const QByteArray segments[] = {
        QByteArray("\xFF\xD8\xFF\xE0\x00\x00\xFF\xE2\x00\x01\x00\x00", 12),
        QByteArray("\xFF\xD8\xFF\xE0\x00\x00", 6),
        QByteArray("\xFF\xD8\x12\x34\x00\x00", 6),
        QByteArray("\xFF\xD8", 2),
    };
    for (int i = 0; i < int(std::size(segments)); ++i)
        out.append({QStringLiteral("short_segment%1").arg(i), segments[i]});
    return out;
}
