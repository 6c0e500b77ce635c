// Faults that real camera files and crafted files showed in the reader and the writer:
// each case is built byte by byte in both byte orders.
#include "ExifTestUtil.h"
#include "Exiftool.h"
#include "JpegSegments.h"
#include "TiffBuilder.h"

#include "exif/EExifError.h"
#include "exif/ExifByteOrder.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using D = TiffBuilder;

namespace {

const QByteArray XmpPacket =
    "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
    "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
    "xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:title><rdf:Alt><rdf:li "
    "xml:lang='x-default'>Harbour at dawn</rdf:li></rdf:Alt></dc:title><dc:creator><rdf:Seq>"
    "<rdf:li>Tavrin</rdf:li></rdf:Seq></dc:creator></rdf:Description></rdf:RDF></x:xmpmeta>"
    "<?xpacket end='w'?>";

// A real JPEG with Segments inserted right after its APP0.
QByteArray RealWith(const QByteArray& Segments, int Width = 320, int Height = 240)
{
    QByteArray jpeg = TestJpeg::Real(Width, Height);
    const qsizetype at = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
    jpeg.insert(at, Segments);
    return jpeg;
}

// Offsets of the APP1 segments of a JPEG whose data starts with Prefix.
QList<qint64> App1With(const QByteArray& Jpeg, const QByteArray& Prefix)
{
    QList<qint64> out;
    for (qint64 at = 2; at + 4 <= Jpeg.size() && uchar(Jpeg[at]) == 0xFF;) {
        const uchar m = uchar(Jpeg[at + 1]);
        if (m == 0xDA || m == 0xD9)
            break;
        if (m == 0xE1 && Jpeg.mid(at + 4, Prefix.size()) == Prefix)
            out.append(at);
        at += 2 + ((uchar(Jpeg[at + 2]) << 8) | uchar(Jpeg[at + 3]));
    }
    return out;
}

QByteArray CameraTiff(bool BigEndian)
{
    TiffBuilder b(BigEndian);
    b.Ascii(D::Ifd0, 0x10F, "Luxcam").Ascii(D::Ifd0, 0x110, "LX-1").Short(D::Ifd0, 0x112, {6});
    b.Ascii(D::Exif, 0x9003, "2016:11:26 16:21:58").Rational(D::Exif, 0x829D, {{28, 10}});
    b.Ascii(D::Gps, 0x1, "N").Rational(D::Gps, 0x2, {{35, 1}, {39, 1}, {2913, 100}});
    b.Ascii(D::Interop, 0x1, "R98");
    return b.Build();
}

class ByteOrders : public testing::TestWithParam<bool>
{
protected:
    bool BigEndian() const { return GetParam(); }
    quint16 Order() const { return BigEndian() ? ExifByteOrder::Motorola : ExifByteOrder::Intel; }
    QTemporaryDir Dir;
};

} // namespace

// An APP1 that holds XMP (or anything but Exif) is not the Exif segment.
TEST_P(ByteOrders, OnlyAnApp1StartingWithExifIsExif)
{
    const QByteArray exif = TestJpeg::App1(CameraTiff(BigEndian()));
    TExifInfo info;
    ErrorLog log;
    log.Attach(info);
    const QString xmpFirst =
        SaveFile(Dir.filePath("xmp.jpg"), RealWith(XmpSegment(XmpPacket) + exif));
    EXPECT_TRUE(info.IsExif(xmpFirst));
    info.SetImageFileName(xmpFirst);
    EXPECT_TRUE(log.Codes.isEmpty());
    EXPECT_EQ(info.Make(), "Luxcam");
    EXPECT_EQ(info.DateTimeOriginalText(), "2016:11:26 16:21:58");

    const QByteArray other = Segment(0xE1, QByteArray("Luxn\0\0II*\0\x08\0\0\0", 14));
    for (const QByteArray& jpeg : {RealWith(XmpSegment(XmpPacket)), RealWith(other)}) {
        const QString path = SaveFile(Dir.filePath("noexif.jpg"), jpeg);
        EXPECT_FALSE(info.IsExif(path));
        log.Codes.clear();
        info.SetImageFileName(path);
        EXPECT_EQ(log.Codes, QList<int>{ExifErrorCode::NotExif});
        EXPECT_EQ(info.Entrys().Count(), 0);
    }
    // The byte search after a non-APPn marker takes only an Exif APP1 too.
    MemoryStream search(QByteArray("\xFF\xD8\xFF\xDB\x00\xFF\xE1\x00\x08XMP\0\0\0", 16));
    EXPECT_EQ(info.FindApp1Position(search), -1);
}

// The writer replaces the Exif APP1 only; XMP before it stays byte for byte.
TEST_P(ByteOrders, WriterKeepsXmpAndWritesOneExifSegment)
{
    const QString path =
        SaveFile(Dir.filePath("xmp.jpg"),
                 RealWith(XmpSegment(XmpPacket) + TestJpeg::App1(CameraTiff(BigEndian()))));
    const QJsonObject before = Exiftool::Read(path);
    ASSERT_EQ(before["Title"].toString(), "Harbour at dawn");
    TExifInfo info;
    info.SetImageFileName(path);
    info.SetArtist("Tavrin");
    ASSERT_TRUE(info.WriteExif(path, false));

    const QByteArray out = FileBytes(path);
    EXPECT_EQ(App1With(out, QByteArray("Exif\0\0", 6)).size(), 1);
    ASSERT_EQ(App1With(out, "http://ns.adobe.com/xap/1.0/").size(), 1);
    EXPECT_TRUE(out.contains(XmpSegment(XmpPacket)));
    const QJsonObject after = Exiftool::Read(path);
    EXPECT_EQ(after["Title"], before["Title"]);
    EXPECT_EQ(after["Creator"], before["Creator"]);
    EXPECT_EQ(after["Artist"].toString(), "Tavrin");
    EXPECT_EQ(after["Make"].toString(), "Luxcam");
    EXPECT_FALSE(after.contains("Warning")) << after["Warning"].toString().toStdString();

    // Without an Exif APP1 the new one goes right after APP0, before the XMP.
    const QString bare = SaveFile(Dir.filePath("bare.jpg"), RealWith(XmpSegment(XmpPacket)));
    ASSERT_TRUE(info.WriteExif(bare, false));
    const QByteArray written = FileBytes(bare);
    EXPECT_EQ(written.mid(2, 2), QByteArray("\xFF\xE0", 2));
    EXPECT_EQ(App1With(written, QByteArray("Exif\0\0", 6)), QList<qint64>{20});
    EXPECT_TRUE(written.contains(XmpSegment(XmpPacket)));
    EXPECT_EQ(Exiftool::Read(bare)["Title"].toString(), "Harbour at dawn");
}

// One entry whose value lies outside the data is skipped with a warning; the entries after
// it, the other directories and the thumbnail are still read.
TEST_P(ByteOrders, BadEntrySkippedAndTheRestRead)
{
    TiffBuilder b(BigEndian());
    b.Undefined(D::Ifd0, 0x0100 - 1, QByteArray(40, 'x')); // first record, patched below
    b.Ascii(D::Ifd0, 0x10F, "Luxcam");
    b.Ascii(D::Exif, 0x9003, "2016:11:26 16:21:58");
    b.Ascii(D::Gps, 0x1, "N").Rational(D::Gps, 0x2, {{35, 1}, {39, 1}, {2913, 100}});
    b.Short(D::Ifd1, 0x103, {6}).Long(D::Ifd1, 0x201, {0});
    QByteArray tiff = b.Build();
    b.Patch32(tiff, b.RecordOffset(D::Ifd0, 0x00FF) + 8, 0x7FFFFFF0);

    TExifInfo info;
    QList<int> codes;
    info.SetOnError([&](TExifInfo*, int Code, bool&) { codes.append(Code); });
    Load(info, TestJpeg::Wrap(tiff)); // the warning does not raise
    EXPECT_EQ(codes, QList<int>{ExifErrorCode::InvalidStream});
    EXPECT_FALSE(info.TagExists(0x00FF, eiTIFF));
    EXPECT_EQ(info.Make(), "Luxcam");
    EXPECT_EQ(info.DateTimeOriginalText(), "2016:11:26 16:21:58");
    EXPECT_EQ(info.GPSLatitude(2).Text(), "2913/100");
    EXPECT_EQ(info.ThmCompression(), 6);

    info.SetOnError(nullptr);
    EXPECT_NO_THROW(Load(info, TestJpeg::Wrap(tiff)));
    EXPECT_EQ(info.GPSLatitudeRef(), QChar('N'));
}

// An empty GPS directory written back: no pointer is left on the next directory.
TEST_P(ByteOrders, EmptyDirectoryPointerIsNotWritten)
{
    TiffBuilder b(BigEndian());
    b.Ascii(D::Ifd0, 0x10F, "Luxcam").Long(D::Ifd0, 0x8825, {0});
    b.Ascii(D::Exif, 0x9003, "2016:11:26 16:21:58").Ascii(D::Interop, 0x1, "R98");
    QByteArray tiff = b.Build();
    b.Patch32(tiff, b.RecordOffset(D::Ifd0, 0x8825) + 8, quint32(tiff.size()));
    tiff += QByteArray(6, '\0'); // count 0, next 0

    const QString path = SaveFile(Dir.filePath("gps.jpg"), RealWith(TestJpeg::App1(tiff)));
    TExifInfo info;
    info.SetImageFileName(path);
    ASSERT_EQ(info.GPSInfoIFDPointer(), quint32(tiff.size() - 6));
    ASSERT_TRUE(info.WriteExif(path, false));

    TExifInfo back;
    ErrorLog log;
    log.Attach(back);
    back.SetImageFileName(path);
    EXPECT_EQ(back.InteroperabilityIndex(), "R98");
    EXPECT_FALSE(back.TagExists(0x1, eiGPS));
    EXPECT_EQ(back.GPSInfoIFDPointer(), 0u);
    EXPECT_TRUE(log.Codes.isEmpty());
    const QJsonObject tags = Exiftool::Read(path);
    EXPECT_EQ(tags["InteropIndex"].toString(), "R98");
    EXPECT_FALSE(tags.contains("GPSLatitudeRef"));
    EXPECT_FALSE(tags.contains("Warning")) << tags["Warning"].toString().toStdString();
}

// A value set on a file without an Exif directory creates the directory and its pointer.
TEST_P(ByteOrders, ValueNeedingAMissingDirectoryCreatesIt)
{
    TiffBuilder b(BigEndian());
    b.Ascii(D::Ifd0, 0x10F, "Luxcam");
    const QString path = SaveFile(Dir.filePath("ifd0.jpg"), RealWith(TestJpeg::App1(b.Build())));
    TExifInfo info;
    info.SetImageFileName(path);
    info.SetDateTimeOriginalText("2016:11:26 16:21:58");
    info.WriteUserComment("hello", ucAscii);
    ASSERT_TRUE(info.WriteExif(path, false));

    TExifInfo back;
    back.SetImageFileName(path);
    EXPECT_EQ(back.DateTimeOriginalText(), "2016:11:26 16:21:58");
    EXPECT_EQ(back.UserComment(), "hello");
    const QJsonObject tags = Exiftool::Read(path);
    EXPECT_EQ(tags["DateTimeOriginal"].toString(), "2016:11:26 16:21:58");
    EXPECT_EQ(tags["UserComment"].toString(), "hello");
}

// Nothing read: IFD0 is written empty rather than pointed at and missing; with a thumbnail
// it links IFD1.
TEST_P(ByteOrders, EmptyListWritesAValidIfd0)
{
    for (bool thumbnail : {false, true}) {
        const QString path = SaveFile(Dir.filePath("empty.jpg"), TestJpeg::Real(320, 240));
        TExifInfo info;
        if (BigEndian()) {
            TiffBuilder b(true);
            b.Ascii(D::Ifd0, 0x9999, "x");
            Load(info, TestJpeg::Wrap(b.Build()));
            info.Entrys().Clear();
        }
        ASSERT_TRUE(info.WriteExif(path, thumbnail));
        const QJsonObject tags = Exiftool::Read(path);
        EXPECT_FALSE(tags.contains("Warning")) << tags["Warning"].toString().toStdString();
        EXPECT_EQ(tags.contains("ThumbnailLength"), thumbnail);
        TExifInfo back;
        ErrorLog log;
        log.Attach(back);
        back.SetImageFileName(path);
        EXPECT_TRUE(log.Codes.isEmpty());
        EXPECT_EQ(back.ThmTagExists(0x201, eiTIFF), thumbnail);
    }
}

// The APP1 length word counts the bytes really written, also when a pointer tag of
// another type shrinks to one LONG in the layout.
TEST_P(ByteOrders, App1LengthMeasuredAfterTheLayout)
{
    TiffBuilder b(BigEndian());
    b.Ascii(D::Ifd0, 0x10F, "Luxcam").Ascii(D::Exif, 0x9003, "2016:11:26 16:21:58");
    b.Short(D::Ifd0, 0x201, {1, 2, 3}); // an offset tag stored as three SHORTs
    b.Ascii(D::Interop, 0x1, "R98");
    const QString path = SaveFile(Dir.filePath("len.jpg"), RealWith(TestJpeg::App1(b.Build())));
    const QByteArray before = FileBytes(path);
    TExifInfo info;
    info.SetImageFileName(path);
    ASSERT_TRUE(info.WriteExif(path, false));
    const QByteArray out = FileBytes(path);
    const qint64 app1 = App1With(out, QByteArray("Exif\0\0", 6)).value(0, -1);
    ASSERT_GT(app1, 0);
    const int length = (uchar(out[app1 + 2]) << 8) | uchar(out[app1 + 3]);
    const qint64 oldApp1 = App1With(before, QByteArray("Exif\0\0", 6))[0];
    const int oldLength = (uchar(before[oldApp1 + 2]) << 8) | uchar(before[oldApp1 + 3]);
    EXPECT_EQ(out.mid(app1 + 2 + length), before.mid(oldApp1 + 2 + oldLength));
    EXPECT_EQ(Exiftool::Read(path)["InteropIndex"].toString(), "R98");
}

namespace {

// A maker note in the manner of several makers: a directory without a header whose value
// offsets count from the TIFF header, so it is only readable at the offset At.
QByteArray MakerNoteAt(const TiffBuilder& B, quint32 At)
{
    QByteArray n = B.U16(2);
    n += B.U16(0x6) + B.U16(2) + B.U32(16) + B.U32(At + 30);
    n += B.U16(0x9) + B.U16(2) + B.U32(32) + B.U32(At + 46);
    n += B.U32(0);
    n += QByteArray("Luxcam LX-1 raw\0", 16);
    n += QByteArray("Tavrin Photographer").leftJustified(32, '\0');
    return n;
}

// Everything exiftool reads, without what belongs to the file system.
QJsonObject Tags(const QString& Path)
{
    QJsonObject tags = Exiftool::Read(Path);
    for (const char* key : {"SourceFile", "FileName", "Directory", "FileSize", "FileModifyDate",
                            "FileAccessDate", "FileInodeChangeDate", "FilePermissions"})
        tags.remove(key);
    return tags;
}

} // namespace

// A write without edits keeps the maker note where its offsets expect it, so exiftool reads
// the same maker-note values before and after.
TEST_P(ByteOrders, MakerNoteStaysAtItsOffset)
{
    TiffBuilder b(BigEndian());
    b.Ascii(D::Ifd0, 0x10F, "Canon").Ascii(D::Ifd0, 0x110, "Canon EOS 5D");
    b.Ascii(D::Exif, 0x9003, "2016:11:26 16:21:58").Rational(D::Exif, 0x829D, {{28, 10}});
    b.Undefined(D::Exif, 0x927C, QByteArray(78, '\0'));
    b.Ascii(D::Gps, 0x1, "N");
    QByteArray tiff = b.Build();
    // Cameras put the maker note where they like: here after everything else and a gap.
    const quint32 at = quint32(tiff.size() + 40);
    b.Patch32(tiff, b.RecordOffset(D::Exif, 0x927C) + 8, at);
    tiff += QByteArray(40, '\0') + MakerNoteAt(b, at);

    const QString path = SaveFile(Dir.filePath("mn.jpg"), RealWith(TestJpeg::App1(tiff)));
    const QJsonObject before = Tags(path);
    ASSERT_EQ(before["OwnerName"].toString(), "Tavrin Photographer");
    TExifInfo info;
    info.SetImageFileName(path);
    ASSERT_TRUE(info.WriteExif(path, false));

    TExifInfo back;
    back.SetImageFileName(path);
    EXPECT_EQ(back.Entrys().Find(0x927C, eiExif)->Offset(), at);
    const QJsonObject after = Tags(path);
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value())
            << it.key().toStdString() << ": " << it.value().toVariant().toString().toStdString()
            << " became " << after.value(it.key()).toVariant().toString().toStdString();
    EXPECT_FALSE(after.contains("Warning")) << after["Warning"].toString().toStdString();
}

// An unsigned rational is unsigned; a signed one stays signed.
TEST_P(ByteOrders, RationalSignedness)
{
    TiffBuilder b(BigEndian());
    b.Rational(D::Exif, 0x9206, {{0xFFFFFFFF, 1}});
    b.Rational(D::Exif, 0x9204, {{0xFFFFFFFF, 3}}, true);
    TExifInfo info;
    Load(info, TestJpeg::Wrap(b.Build()));
    EXPECT_EQ(info.SubjectDistance().Text(), "4294967295/1");
    EXPECT_DOUBLE_EQ(info.SubjectDistance().Value(), 4294967295.0);
    EXPECT_EQ(info.ExposureBiasValue().Text(), "-1/3");
    EXPECT_DOUBLE_EQ(info.ExposureBiasValue().Value(), -1.0 / 3);
}

// A frame-size walk that fails reports through the error hook and keeps the Exif data.
TEST_P(ByteOrders, FrameSizeErrorKeepsTheExif)
{
    const QByteArray app1 = TestJpeg::App1(CameraTiff(BigEndian()));
    const QByteArray soi("\xFF\xD8", 2);
    for (const QByteArray& jpeg :
         {soi + app1, soi + app1 + QByteArray("\xFF\xE2\x00\x01\x00\x00", 6)}) {
        TExifInfo info;
        ErrorLog log;
        log.Attach(info);
        EXPECT_NO_THROW(Load(info, jpeg));
        EXPECT_EQ(log.Codes, QList<int>{ExifErrorCode::InvalidStream});
        EXPECT_EQ(info.Make(), "Luxcam");
        EXPECT_EQ(info.DateTimeOriginalText(), "2016:11:26 16:21:58");
        EXPECT_EQ(info.JpegWidth(), 0);

        info.SetOnError(nullptr);
        try {
            Load(info, jpeg);
            ADD_FAILURE() << "no error";
        } catch (const EExifError& e) {
            EXPECT_EQ(e.Message(), "TExifInfo: 不正なストリーム");
        }
        EXPECT_EQ(info.Model(), "LX-1");
    }
}

// ASCII values keep all their bytes (two NUL-separated strings, padding) on a round trip.
TEST_P(ByteOrders, AsciiWithTwoStringsRoundTrips)
{
    TiffBuilder b(BigEndian());
    b.Add(D::Ifd0, 0x13B, 2, 4, QByteArray("A\0B\0", 4));
    b.Add(D::Ifd0, 0x10E, 2, 12, QByteArray("first\0second", 12));
    b.Add(D::Ifd0, 0x10F, 2, 10, QByteArray("Luxcam\0\0\0\0", 10));
    const QString path = SaveFile(Dir.filePath("ascii.jpg"), RealWith(TestJpeg::App1(b.Build())));
    TExifInfo info;
    info.SetImageFileName(path);
    EXPECT_EQ(info.Artist(), "A");
    EXPECT_EQ(info.Make(), "Luxcam");
    ASSERT_TRUE(info.WriteExif(path, false));
    TExifInfo back;
    back.SetImageFileName(path);
    EXPECT_EQ(back.Entrys().Find(0x13B, eiTIFF)->GetData(0), QByteArray("A\0B\0", 4));
    EXPECT_EQ(back.Entrys().Find(0x10E, eiTIFF)->GetData(0), QByteArray("first\0second\0", 13));
    EXPECT_EQ(back.Entrys().Find(0x10F, eiTIFF)->GetData(0), QByteArray("Luxcam\0\0\0\0", 10));
    EXPECT_EQ(back.Make(), "Luxcam");
}

// A UNICODE comment without a byte-order mark follows the file's byte order; zero padding
// at the end of a comment is not text.
TEST_P(ByteOrders, UserCommentByteOrderAndPadding)
{
    struct Case
    {
        QByteArray Bytes;
        QString Text;
    };
    const auto utf16 = [&](const QString& s) {
        QByteArray out;
        for (QChar c : s) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode());
            out.append(BigEndian() ? high : low).append(BigEndian() ? low : high);
        }
        return out;
    };
    const Case cases[] = {
        {QByteArray("UNICODE\0", 8) + utf16(QString::fromUtf8("あA")), QString::fromUtf8("あA")},
        {QByteArray("UNICODE\0", 8) + utf16("AB") + QByteArray(6, '\0'), "AB"},
        {QByteArray("ASCII\0\0\0", 8) + "hello" + QByteArray(11, '\0'), "hello"},
        {QByteArray(8, '\0') + "x" + QByteArray(3, '\0'), "x"},
    };
    for (const Case& c : cases) {
        TiffBuilder b(BigEndian());
        b.Undefined(D::Exif, 0x9286, c.Bytes);
        TExifInfo info;
        Load(info, TestJpeg::Wrap(b.Build()));
        EXPECT_EQ(info.UserComment(), c.Text) << c.Bytes.toHex().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Both, ByteOrders, testing::Values(false, true),
                         [](const auto& i) { return i.param ? "MM" : "II"; });

// JIS comments in the Windows variant of ISO-2022-JP: NEC specials and half-width kana.
TEST(TextDecoding, JisCommentWithWindowsCharacters)
{
    TiffBuilder b;
    b.Undefined(D::Exif, 0x9286,
                QByteArray("JIS\0\0\0\0\0", 8) +
                    QByteArray("\x1B$B\x2D\x21$\"\x1B(I\x31\x36\x1B(BA\0\0", 17));
    TExifInfo info;
    Load(info, TestJpeg::Wrap(b.Build()));
    EXPECT_EQ(info.UserComment(), QString::fromUtf8("①あｱｶA"));

    info.WriteUserComment(QString::fromUtf8("①ｱ漢字"), ucJIS);
    EXPECT_EQ(info.UserComment(), QString::fromUtf8("①ｱ漢字"));
}

// ASCII values: a UTF-8 text cut inside its last character is UTF-8, not CP932;
// CP932 without any UTF-8 sequence is CP932.
TEST(TextDecoding, AsciiUtf8BeforeCp932)
{
    struct Case
    {
        QByteArray Bytes;
        QString Text;
    };
    const QByteArray nihongo = QString::fromUtf8("日本語").toUtf8();
    const Case cases[] = {
        {nihongo, QString::fromUtf8("日本語")},
        {nihongo.left(nihongo.size() - 1), QString::fromUtf8("日本")},
        {QByteArray("\x83\x65\x83\x58\x83\x67"), QString::fromUtf8("テスト")},
        {QByteArray("\xE9\xFF"), QString::fromLatin1("\xE9\xFF")},
    };
    for (const Case& c : cases) {
        TiffBuilder b;
        b.Ascii(D::Ifd0, 0x110, c.Bytes);
        TExifInfo info;
        Load(info, TestJpeg::Wrap(b.Build()));
        EXPECT_EQ(info.Model(), c.Text) << c.Bytes.toHex().toStdString();
    }
}
