/*
 * Builds the fuzzer's seed files from one camera-like TIFF: fuzzCamera fills every directory
 * through TiffBuilder's chained setters, and fuzzSeeds wraps the built bytes in two JPEG layouts
 * for each byte order, plus one more layout that puts a broken segment before the APP1 segment.
 */
#include "tests/exif/fuzz/FuzzSeeds.h"

#include "tests/exif/TiffBuilder.h"

using D = TiffBuilder;

TiffBuilder fuzzCamera(bool BigEndian)
{
    TiffBuilder b(BigEndian);
    b.Ascii(D::Ifd0, 0x10F, "Canon").Ascii(D::Ifd0, 0x110, "EOS").Short(D::Ifd0, 0x112, {6});
    b.Rational(D::Ifd0, 0x11A, {{72, 1}}).Ascii(D::Ifd0, 0x132, "2012:03:04 05:06:07");
    b.Rational(D::Exif, 0x829D, {{28, 10}}).Short(D::Exif, 0x8827, {400, 800});
    b.Rational(D::Exif, 0x9204, {{-1, 3}}, true).Undefined(D::Exif, 0x9000, "0230");
    // The literal is split so that A is not read as part of the \xFE escape, and the explicit size
    // of 12 keeps the embedded NUL bytes.
    b.Undefined(D::Exif, 0x9286,
                QByteArray("UNICODE\0\xFF\xFE"
                           "A\0",
                           12));
    b.Undefined(D::Exif, 0x927C, QByteArray(64, 'N')).Undefined(D::Exif, 0x9101, "\1\2\3\0");
    b.Add(D::Exif, 0x9999, 12, 1, QByteArray(8, '\x40')).Add(D::Exif, 0x999A, 11, 1, b.U32(1));
    b.Ascii(D::Gps, 0x1, "N").Rational(D::Gps, 0x2, {{1, 1}, {2, 1}, {3, 1}}).Byte(D::Gps, 5, {1});
    b.Ascii(D::Interop, 0x1, "R98").Short(D::Ifd1, 0x103, {6}).Long(D::Ifd1, 0x201, {0});
    b.Long(D::Ifd1, 0x202, {0});
    return b;
}

QList<QPair<QString, QByteArray>> fuzzSeeds()
{
    QList<QPair<QString, QByteArray>> seeds;
    // Two seeds for each byte order, then the byte_search seed: five in all.
    for (bool big : {false, true}) {
        const QByteArray tiff = fuzzCamera(big).Build();
        const QString order = big ? QStringLiteral("mm") : QStringLiteral("ii");
        seeds.append({QStringLiteral("camera_") + order, TestJpeg::Wrap(tiff, true)});
        seeds.append({QStringLiteral("frame_first_") + order, TestJpeg::FrameFirst(tiff)});
    }
    // SOI, then a segment header whose length field is zero, placed just before the APP1 segment.
    const QByteArray search("\xFF\xD8\xFF\xDB\x00\x00\x00", 7);
    seeds.append(
        {QStringLiteral("byte_search"), search + TestJpeg::App1(fuzzCamera(false).Build())});
    return seeds;
}
