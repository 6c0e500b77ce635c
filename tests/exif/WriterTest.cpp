// Setters, WriteExif and files checked against exiftool.
#include "ExifTestUtil.h"
#include "Exiftool.h"
#include "TiffBuilder.h"

#include "exif/EExifError.h"
#include "exif/ExifByteOrder.h"
#include "exif/FileStream.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using D = TiffBuilder;

namespace {

QString Save(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Bytes)
{
    return writeTestFile(Dir.filePath(Name), Bytes);
}

QByteArray Contents(const QString& Path)
{
    // An unreadable file yields an empty array, which then fails the comparisons that use it.
    QFile f(Path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The APP1 segments of a JPEG: offset of each FF E1.
QList<qint64> App1Offsets(const QByteArray& Jpeg)
{
    QList<qint64> out;
    // Walks the segment chain from just after SOI, and needs 4 bytes to read a marker and its
    // length; a byte other than FF ends the walk.
    for (qint64 at = 2; at + 4 <= Jpeg.size() && uchar(Jpeg[at]) == 0xFF;) {
        const uchar m = uchar(Jpeg[at + 1]);
        // Scan data (SOS) and EOI end the header segments, so no marker-like bytes after them are
        // counted.
        if (m == 0xDA || m == 0xD9)
            break;
        if (m == 0xE1)
            out.append(at);
        // Each step skips the two marker bytes plus the big-endian length, which already includes
        // its own two bytes.
        at += 2 + ((uchar(Jpeg[at + 2]) << 8) | uchar(Jpeg[at + 3]));
    }
    return out;
}

QByteArray CameraTiff(bool BigEndian)
{
    // Fills all five directories, so Build adds every pointer record and the IFD1 link. The
    // 300-byte Undefined value lands far into the Exif data area, and the signed rational -1/3 is
    // stored as FFFFFFFF over 3.
    TiffBuilder b(BigEndian);
    b.Ascii(D::Ifd0, 0x10F, "Luxcam").Ascii(D::Ifd0, 0x110, "EOS 5D").Short(D::Ifd0, 0x112, {6});
    b.Rational(D::Ifd0, 0x11A, {{300, 1}}).Ascii(D::Ifd0, 0x132, "2012:03:04 05:06:07");
    b.Rational(D::Exif, 0x829D, {{28, 10}}).Short(D::Exif, 0x8827, {400});
    b.Ascii(D::Exif, 0x9003, "2012:03:04 05:06:07").Undefined(D::Exif, 0x9000, "0230");
    b.Rational(D::Exif, 0x9204, {{-1, 3}}, true).Undefined(D::Exif, 0x927C, QByteArray(300, 'M'));
    b.Ascii(D::Gps, 0x1, "N").Rational(D::Gps, 0x2, {{35, 1}, {40, 1}, {30, 1}});
    b.Ascii(D::Interop, 0x1, "R98").Short(D::Ifd1, 0x103, {6});
    return b.Build();
}

} // namespace

TEST(ExifSetters, CharacterTestAndDates)
{
    TExifInfo info;
    ErrorLog log;
    log.Attach(info);
    info.SetMake(QString::fromUtf8("Caf\u00e9"));
    EXPECT_EQ(info.Make(), QString::fromUtf8("Caf\u00e9"));
    info.SetMake(QString::fromUtf8("漢字"));
    // Text outside the accepted character set leaves Make at its previous value and logs one -4,
    // while Model accepts the same text.
    EXPECT_EQ(info.Make(), QString::fromUtf8("Caf\u00e9"));
    EXPECT_EQ(log.Codes, QList<int>{-4});
    info.SetModel(QString::fromUtf8("漢字"));
    EXPECT_EQ(info.Model(), QString::fromUtf8("漢字"));
    info.SetThmModel(QString::fromUtf8("漢字"));
    EXPECT_EQ(log.Codes, (QList<int>{-4, -4}));

    info.SetDateTimeText("2012:01:02 03:04:05+0900xx");
    // Anything past the 19 characters of the date-time form is cut off.
    EXPECT_EQ(info.DateTimeText(), "2012:01:02 03:04:05");
    info.SetDateTimeOriginalText("2012:01:02");
    // A date alone is padded with spaces to the full 19 characters.
    EXPECT_EQ(info.DateTimeOriginalText(), "2012:01:02         ");
    info.SetThmDateTime(QDateTime(QDate(2012, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(info.ThmDateTimeText(), "2012:01:02 03:04:05");
    EXPECT_EQ(info.ThmEntrys().Items(0).EntrySize(), 32);
    info.SetSubsecTime(42);
    EXPECT_EQ(info.SubsecTime(), 42);
    info.SetFileSource(0x103);
    // Only the low byte of the value is kept, so 0x103 reads back as 3.
    EXPECT_EQ(info.FileSource(), 3);
}

TEST(ExifSetters, UserCommentBytesAndStyles)
{
    TExifInfo info;
    info.WriteUserComment("AB", ucUnicode);
    const TEntryItem* c = info.Entrys().Find(0x9286, eiExif);
    ASSERT_NE(c, nullptr);
    // 14 bytes: the 8-byte UNICODE prefix, the FF FE pair, then "AB" in two-byte little-endian
    // units.
    EXPECT_EQ(c->DataStream()->Bytes(), QByteArray("UNICODE\0\xFF\xFE"
                                                   "A\0B\0",
                                                   14));
    EXPECT_EQ(info.UserComment(), "AB");
    info.SetUserComment(QString::fromUtf8("日本"));
    EXPECT_EQ(info.UserCommentStyle(), ucUnicode);
    EXPECT_EQ(info.UserComment(), QString::fromUtf8("日本"));
    info.WriteUserComment(QString::fromUtf8("日本語"), ucJIS);
    // The same entry pointer c is reused after each rewrite, so these checks also require the
    // entry to be updated in place. The JIS text starts right after the 8-byte prefix.
    EXPECT_EQ(c->DataStream()->Bytes().mid(8, 3), QByteArray("\x1B$B"));
    EXPECT_EQ(info.UserComment(), QString::fromUtf8("日本語"));
    info.WriteUserComment("x", ucUnknown);
    // The unknown style writes 8 zero bytes as its prefix.
    EXPECT_EQ(c->DataStream()->Bytes(), QByteArray(8, '\0') + "x");
    ErrorLog log;
    log.Attach(info);
    info.WriteUserComment(QString::fromUtf8("漢"), ucAscii);
    EXPECT_EQ(log.Codes, QList<int>{-4});
    // The rejected ASCII write logs -4 and leaves the earlier comment untouched.
    EXPECT_EQ(info.UserComment(), "x");
}

TEST(ExifSetters, WriteToMakerNoteReplaces)
{
    TExifInfo info;
    MemoryStream fifty(QByteArray(50, 'a')), ten(QByteArray("0123456789"));
    EXPECT_EQ(info.WriteToMakerNote(fifty, 0), 50);
    // The second write replaces the 50 bytes instead of adding to them, as the 10-byte copy below
    // shows.
    EXPECT_EQ(info.WriteToMakerNote(ten, 0), 10);
    MemoryStream copy;
    EXPECT_EQ(info.CopyFromMakerNote(copy), 10);
    EXPECT_EQ(copy.Bytes(), "0123456789");
}

// The parameter selects the byte order of the source TIFF; Dir and the files in it are removed
// when each test ends.
class WriteExifTest : public testing::TestWithParam<bool>
{
protected:
    QTemporaryDir Dir;
};

// Read a camera-like file, write its Exif data into a real JPEG (with APP0 and an old APP1),
// and check the splice, the thumbnail links and the values as exiftool reads them.
TEST_P(WriteExifTest, SpliceThumbnailAndOracle)
{
    const bool bigEndian = GetParam();
    TExifInfo info;
    info.SetImageFileName(Save(Dir, "src.jpg", TestJpeg::Wrap(CameraTiff(bigEndian))));
    info.SetArtist("Tavrin");
    TiffBuilder old;
    old.Ascii(D::Ifd0, 0x10F, "OldMaker");
    const QByteArray realJpeg = TestJpeg::Real(640, 480);
    // The destination already carries an APP1 after its APP0, so the checks below prove it is
    // replaced and not kept beside the new one.
    const QString dest = Save(Dir, "dest.jpg", TestJpeg::WithExif(realJpeg, old.Build()));

    ASSERT_TRUE(info.WriteExif(dest, true));
    const QByteArray out = Contents(dest);
    ASSERT_EQ(App1Offsets(out).size(), 1);
    EXPECT_EQ(out.mid(2, 4), QByteArray("\xFF\xE0\x00\x10", 4)) << "APP0 stays first";
    const qint64 app1 = App1Offsets(out)[0];
    const int length = (uchar(out[app1 + 2]) << 8) | uchar(out[app1 + 3]);
    // The TIFF header follows the marker (2), the length word (2) and "Exif\0\0" (6).
    const qint64 header = app1 + 10;
    const quint16 order = bigEndian ? 0x4D4D : 0x4949;
    auto u32 = [&](qint64 at) {
        return ExifByteOrder::DecodeULong(reinterpret_cast<const uchar*>(out.constData()) + at,
                                          order);
    };
    const quint32 ifd0 = u32(header + 4);
    const quint16 count = ExifByteOrder::DecodeUShort(
        reinterpret_cast<const uchar*>(out.constData()) + header + ifd0, order);
    // IFD0's next-directory word follows its 2-byte count and the 12-byte records, and gives
    // IFD1's offset.
    const quint32 ifd1 = u32(header + ifd0 + 2 + 12 * count);

    TExifInfo back;
    back.SetImageFileName(dest);
    // IFD1 follows the main data (which keeps the maker note at its offset).
    EXPECT_GE(ifd1, 8u + info.Entrys().DataSize());
    // info's first thumbnail record position, minus IFD1's 2-byte count, must equal the IFD1
    // offset that was written.
    EXPECT_EQ(ifd1, info.ThmEntrys().Items(0).Position() - 2);
    EXPECT_EQ(back.ThmCompression(), 6);
    const quint32 thumbAt = back.ThmJPEGInterchangeFormat();
    const quint32 thumbLength = back.ThmJPEGInterchangeFormatLength();
    EXPECT_EQ(out.mid(header + thumbAt, 2), QByteArray("\xFF\xD8", 2));
    // The segment length is counted from just after the marker, so the thumbnail must end exactly
    // at the last byte of APP1.
    EXPECT_EQ(header + thumbAt + thumbLength, app1 + 2 + length)
        << "length word covers the thumbnail";
    // The real JPEG's SOI plus its 18-byte APP0 (16-byte length and marker) make 20 bytes, so
    // everything after the new APP1 must be the untouched remainder of the original.
    EXPECT_EQ(out.mid(app1 + 2 + length), realJpeg.mid(20))
        << "the rest is the old file after APP1";
    QImage thumb;
    back.GetThumbnail(thumb);
    // A 640 x 480 image yields a 160 x 120 thumbnail.
    EXPECT_EQ(thumb.size(), QSize(160, 120));

    const QJsonObject tags = Exiftool::Read(dest);
    EXPECT_EQ(tags["Make"].toString(), "Luxcam");
    EXPECT_EQ(tags["Model"].toString(), "EOS 5D");
    EXPECT_EQ(tags["Artist"].toString(), "Tavrin");
    EXPECT_EQ(tags["Orientation"].toInt(), 6);
    EXPECT_EQ(tags["XResolution"].toInt(), 300);
    EXPECT_DOUBLE_EQ(tags["FNumber"].toDouble(), 2.8);
    EXPECT_EQ(tags["ISO"].toInt(), 400);
    EXPECT_EQ(tags["DateTimeOriginal"].toString(), "2012:03:04 05:06:07");
    EXPECT_NEAR(tags["ExposureCompensation"].toDouble(), -1.0 / 3, 1e-6);
    EXPECT_NEAR(tags["GPSLatitude"].toDouble(), 35 + 40 / 60.0 + 30 / 3600.0, 1e-6);
    EXPECT_EQ(tags["InteropIndex"].toString(), "R98");
    EXPECT_EQ(tags["ExifByteOrder"].toString(), bigEndian ? "MM" : "II");
    EXPECT_EQ(tags["ThumbnailLength"].toInt(), int(thumbLength));
    EXPECT_FALSE(tags.contains("Warning")) << tags["Warning"].toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, WriteExifTest, testing::Values(false, true),
                         [](const auto& i) { return i.param ? "MM" : "II"; });

TEST_F(WriteExifTest, WithoutApp1FollowsSoiAndWithoutThumbnailNoIfd1)
{
    TExifInfo info;
    Load(info, TestJpeg::Wrap(CameraTiff(false)));
    QByteArray bare = TestJpeg::Real(64, 48);
    // Removes APP0's marker and its length-counted bytes, leaving SOI directly followed by the
    // quantization and frame segments.
    bare.remove(2, 2 + ((uchar(bare[4]) << 8) | uchar(bare[5]))); // drop APP0
    const QString dest = Save(Dir, "bare.jpg", bare);
    ASSERT_TRUE(info.WriteExif(dest, false));
    const QByteArray out = Contents(dest);
    EXPECT_EQ(App1Offsets(out), QList<qint64>{2});
    const int length = (uchar(out[4]) << 8) | uchar(out[5]);
    // With no thumbnail, the segment holds the length word (2), "Exif\0\0" (6), the TIFF header
    // (8) and the main entry data.
    EXPECT_EQ(length, 16 + info.Entrys().DataSize());
    EXPECT_EQ(out.mid(4 + length), bare.mid(2));
    TExifInfo back;
    back.SetImageFileName(dest);
    EXPECT_EQ(back.ThmEntrys().Count(), 0);
    EXPECT_EQ(back.Model(), "EOS 5D");
}

TEST_F(WriteExifTest, RefusalsLeaveTheFileAlone)
{
    TExifInfo info;
    Load(info, TestJpeg::Wrap(CameraTiff(false)));
    // A missing target gives false, and WriteExif must not create the file.
    EXPECT_FALSE(info.WriteExif(Dir.filePath("missing.jpg"), false));
    EXPECT_FALSE(QFile::exists(Dir.filePath("missing.jpg")));

    const QString text = Save(Dir, "text.jpg", "not a jpeg");
    // A target that is not a JPEG throws, and its bytes must stay as they were.
    EXPECT_THROW(info.WriteExif(text, false), EExifError);
    EXPECT_EQ(Contents(text), "not a jpeg");

    const QByteArray real = TestJpeg::Real(64, 48);
    const QString dest = Save(Dir, "big.jpg", real);
    // A maker note of 65535 bytes alone exceeds what APP1's 16-bit length word can describe, so
    // the write must throw before touching the file.
    MemoryStream big(QByteArray(65535, 'x'));
    info.WriteToMakerNote(big, 0);
    try {
        info.WriteExif(dest, false);
        ADD_FAILURE() << "a segment over 65535 bytes was written";
    } catch (const EExifError& e) {
        EXPECT_TRUE(e.Message().startsWith("TExifInfo: "));
    }
    EXPECT_EQ(Contents(dest), real);
}

// Files written by exiftool, read by this reader.
TEST_F(WriteExifTest, ReadsFilesWrittenByExiftool)
{
    for (const char* order : {"II", "MM"}) {
        const QString path = Save(Dir, QString("et_%1.jpg").arg(order), TestJpeg::Real(320, 240));
        // Exiftool writes the file in place, in each byte order; the arguments with # give numeric
        // values.
        ASSERT_TRUE(Exiftool::Run(
            {"-q", "-overwrite_original", QString("-ExifByteOrder=%1").arg(order), "-Make=Nikon",
             "-Model=D850", "-Orientation#=8", "-DateTimeOriginal=2020:05:06 07:08:09",
             "-FNumber=5.6", "-ExposureTime=1/250", "-ISO=800", "-GPSLatitude=12.5",
             "-GPSLatitudeRef=S", "-GPSAltitude=100", "-UserComment=hello", "-ExposureProgram#=3",
             "-MeteringMode#=5", "-ColorSpace#=1", path}));
        TExifInfo info;
        info.SetImageFileName(path);
        EXPECT_EQ(info.ByteOrder(), order == QString("II") ? 0x4949 : 0x4D4D);
        EXPECT_EQ(info.Make(), "Nikon");
        EXPECT_EQ(info.Model(), "D850");
        // Orientation value 8, written numerically, reads back as eoLeftBottom.
        EXPECT_EQ(info.Orientation(), eoLeftBottom);
        EXPECT_EQ(info.DateTimeOriginal(), QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)));
        EXPECT_DOUBLE_EQ(info.FNumber().Value(), 5.6);
        EXPECT_EQ(info.ExposureTime().Text(), "1/250");
        EXPECT_EQ(info.ISOSpeedRatings(0), 800);
        EXPECT_EQ(info.GPSLatitudeRef(), QChar('S'));
        // Only degrees and minutes are summed, so any seconds part must be zero for 12.5 to match.
        EXPECT_DOUBLE_EQ(info.GPSLatitude(0).Value() + info.GPSLatitude(1).Value() / 60, 12.5);
        EXPECT_DOUBLE_EQ(info.GPSAltitude().Value(), 100);
        EXPECT_EQ(info.UserComment(), "hello");
        // The numeric ExposureProgram 3 and MeteringMode 5 are compared against the reader's own
        // Japanese label texts.
        EXPECT_EQ(info.ExposureProgramText(), "露出優先");
        EXPECT_EQ(info.MeteringModeText(), "分割測光");
        EXPECT_EQ(info.ColorSpaceText(), "sRGB");
        EXPECT_EQ(info.ImageWidth(), 320);
        EXPECT_EQ(info.ImageLength(), 240);
    }
}
