// Locating APP1, the TIFF header and the directory walk.
#include "ExifTestUtil.h"
#include "TiffBuilder.h"

#include "exif/EExifError.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using D = TiffBuilder;

namespace {

// IFD0 holds Make "Canon" and orientation 6, and the Exif IFD holds FNumber 28/10 and
// DateTimeOriginal, in the byte order BigEndian picks.
QByteArray SmallTiff(bool BigEndian)
{
    TiffBuilder b(BigEndian);
    b.Ascii(D::Ifd0, 0x10F, "Canon").Short(D::Ifd0, 0x112, {6});
    b.Rational(D::Exif, 0x829D, {{28, 10}}).Ascii(D::Exif, 0x9003, "2012:03:04 05:06:07");
    return b.Build();
}

} // namespace

// The TIFF header lies 10 bytes past the APP1 marker: 2 marker bytes, 2 length bytes and the
// 6-byte Exif identifier, so 20 + 10 gives 30.
TEST(ExifReader, SegmentWalkFindsApp1AfterApp0)
{
    TExifInfo info;
    Load(info, TestJpeg::Wrap(SmallTiff(false), true, 320, 200));
    EXPECT_EQ(info.App1Position(), 20);
    EXPECT_EQ(info.OffsetCardinalPoint(), 30);
    EXPECT_EQ(info.Make(), "Canon");
    EXPECT_EQ(info.JpegWidth(), 320);
    EXPECT_EQ(info.JpegHeight(), 200);
    // IsExif on a stream must leave the stream at the position where it found it.
    MemoryStream s(TestJpeg::Wrap(SmallTiff(false), true));
    s.Seek(0);
    EXPECT_TRUE(info.IsExif(s));
    EXPECT_EQ(s.Position(), 0);
}

struct SearchCase
{
    const char* Name;
    int SearchBytes;
    // Zero bytes, so no FF can start a marker before the real one.
    int Junk; // bytes between the non-APPn marker and FF E1
    bool Found;
};

class ByteSearch : public testing::TestWithParam<SearchCase>
{
};

// After a second marker that is no APPn marker, FF E1 is found only when its FF byte is
// among the first SearchBytes + 1 bytes.
TEST_P(ByteSearch, FindsApp1WithinBudget)
{
    const SearchCase c = GetParam();
    // FF DB at offset 2 is not an APPn marker, so the walk falls back to a byte search from offset
    // 4, and the APP1 marker lands at 4 + Junk.
    QByteArray jpeg("\xFF\xD8\xFF\xDB", 4);
    jpeg += QByteArray(c.Junk, '\x00') + QByteArray("\xFF\xE1\x00\x08"
                                                    "Exif\0\0",
                                                    10);
    TExifInfo info;
    info.SetSearchBytes(c.SearchBytes);
    MemoryStream s(jpeg);
    EXPECT_EQ(info.FindApp1Position(s), c.Found ? 4 + c.Junk : -1);
}

// With a budget of 16, an FF E1 after 16 junk bytes is found and one after 17 is not. A budget of
// 0 finds only an FF E1 right at offset 4, and a negative budget acts like 0.
INSTANTIATE_TEST_SUITE_P(Cases, ByteSearch,
                         testing::Values(SearchCase{"Default16", 16, 16, true},
                                         SearchCase{"Default17", 16, 17, false},
                                         SearchCase{"Zero0", 0, 0, true},
                                         SearchCase{"Zero1", 0, 1, false},
                                         SearchCase{"NegativeIsZero", -5, 0, true},
                                         SearchCase{"NegativeIsZero1", -5, 1, false}),
                         [](const auto& i) { return std::string(i.param.Name); });

// The FF at offset 4 is followed by another FF, not E1. The search must test that second FF as a
// marker start, which finds APP1 at 5, and it must then restore the stream to 0.
TEST(ExifReader, SearchStepsBackAfterFfNotE1)
{
    TExifInfo info;
    MemoryStream s(QByteArray("\xFF\xD8\xFF\xDB\xFF\xFF\xE1\x00\x08"
                              "Exif\0\0",
                              15));
    EXPECT_EQ(info.FindApp1Position(s), 5);
    EXPECT_EQ(s.Position(), 0);
}

TEST(ExifReader, NonJpegReportsNotExifAndZeroSize)
{
    QTemporaryDir dir;
    const QString path = writeTestFile(dir.filePath("a.jpg"), "GIF89a not a jpeg at all");
    TExifInfo info;
    EXPECT_FALSE(info.IsExif(path));
    // The hook catches the -2 and suppresses it, so the load ends with zero dimensions instead of
    // an exception.
    ErrorLog log;
    log.Attach(info);
    info.SetImageFileName(path);
    EXPECT_EQ(log.Codes, QList<int>{-2});
    EXPECT_EQ(info.ImageWidth(), 0);
    EXPECT_EQ(info.ImageLength(), 0);
    // With no hook, the same error raises an EExifError with the component's message text.
    info.SetOnError(nullptr);
    try {
        info.SetImageFileName(path);
        FAIL();
    } catch (const EExifError& e) {
        EXPECT_EQ(e.Message(), "TExifInfo: Exif、またはDCF形式ではありません");
    }
}

TEST(ExifReader, MotorolaAndIntelGiveTheSameValues)
{
    TExifInfo ii, mm;
    Load(ii, TestJpeg::Wrap(SmallTiff(false)));
    Load(mm, TestJpeg::Wrap(SmallTiff(true)));
    // 0x4949 is "II" (Intel) and 0x4D4D is "MM" (Motorola).
    EXPECT_EQ(ii.ByteOrder(), 0x4949);
    EXPECT_EQ(mm.ByteOrder(), 0x4D4D);
    for (TExifInfo* i : {&ii, &mm}) {
        EXPECT_EQ(i->Make(), "Canon");
        EXPECT_EQ(i->Orientation(), eoRightTop);
        EXPECT_EQ(i->FNumber().Text(), "28/10");
        EXPECT_EQ(i->DateTimeOriginal(), QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7)));
    }
}

TEST(ExifReader, ExifPointerOfTypeShortIsNotFollowed)
{
    TiffBuilder b;
    b.Ascii(D::Ifd0, 0x10F, "Canon").Short(D::Ifd0, 0x112, {6});
    b.Rational(D::Exif, 0x829D, {{28, 10}}).Ascii(D::Exif, 0x9003, "2012:03:04 05:06:07");
    QByteArray tiff = b.Build();
    // Offset 2 in a 12-byte record is its type field. Setting it to 3 (SHORT) leaves the pointer
    // tag present but unfollowed, so no Exif IFD values are read.
    b.Patch16(tiff, b.RecordOffset(D::Ifd0, 0x8769) + 2, 3);
    TExifInfo info;
    Load(info, TestJpeg::Wrap(tiff));
    EXPECT_TRUE(info.TagExists(0x8769, eiTIFF));
    EXPECT_EQ(info.ExifIFDPointer(), 0u);
    EXPECT_FALSE(info.TagExists(0x829D, eiExif));
    EXPECT_EQ(info.DateTimeOriginalText(), "");
}

TEST(ExifReader, TruncationInsideExifIfdKeepsIfd0)
{
    TiffBuilder b;
    b.Ascii(D::Ifd0, 0x10F, "Canon").Short(D::Ifd0, 0x112, {6});
    b.Short(D::Exif, 0x8827, {100}).Rational(D::Exif, 0x829D, {{28, 10}});
    const QByteArray tiff = b.Build();
    // The frame header comes before the Exif data, so the TIFF data ends the file and jpeg.size()
    // - tiff.size() is the file offset of the TIFF header.
    const QByteArray jpeg = TestJpeg::FrameFirst(tiff);
    const qint64 header = jpeg.size() - tiff.size();
    TExifInfo info;
    ErrorLog log;
    log.Attach(info);
    // The cut keeps the Exif entry count, one whole 12-byte record and 5 bytes of the next. The
    // loss gives -5, but IFD0 and the first Exif record stay readable.
    Load(info, jpeg.left(header + b.DirOffset(D::Exif) + 2 + 12 + 5));
    EXPECT_EQ(log.Codes, QList<int>{-5});
    EXPECT_EQ(info.Make(), "Canon");
    EXPECT_EQ(info.Orientation(), eoRightTop);
    EXPECT_EQ(info.ISOSpeedRatings(0), 100);
    EXPECT_FALSE(info.TagExists(0x829D, eiExif));
}

TEST(ExifReader, FileNameAssignments)
{
    TExifInfo info;
    int updates = 0;
    info.SetOnUpdate([&](TExifInfo*) { ++updates; });
    Load(info, TestJpeg::Wrap(SmallTiff(false)));
    EXPECT_EQ(updates, 2); // lists cleared, structure read
    // An empty name leaves the loaded data in place.
    info.SetImageFileName("");
    EXPECT_EQ(info.Make(), "Canon");

    ErrorLog log;
    log.Attach(info);
    updates = 0;
    // A missing file reports -1 and fires one update, for the cleared lists.
    info.SetImageFileName("/nonexistent/x.jpg");
    EXPECT_EQ(log.Codes, QList<int>{-1});
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(info.Entrys().Count(), 0);
    EXPECT_EQ(info.JpegWidth(), 0);
    EXPECT_EQ(info.Make(), "");
}

TEST(ExifReader, Ifd1EntriesOnlyInThumbnailList)
{
    TiffBuilder b(true);
    b.Ascii(D::Ifd0, 0x10F, "Main").Ascii(D::Ifd1, 0x10F, "Thumb").Short(D::Ifd1, 0x103, {6});
    TExifInfo info;
    Load(info, TestJpeg::Wrap(b.Build()));
    EXPECT_EQ(info.Make(), "Main");
    EXPECT_EQ(info.ThmMake(), "Thumb");
    // Tag 0x103 was written only in IFD1, so it appears only in the thumbnail list.
    EXPECT_FALSE(info.TagExists(0x103, eiTIFF));
    EXPECT_TRUE(info.ThmTagExists(0x103, eiTIFF));
    EXPECT_EQ(info.ThmCompressionText(), "JPEG");
}

TEST(ExifReader, ErrorHookSeesCodeAndCanLetItRaise)
{
    TExifInfo info;
    QList<int> seen;
    // This hook never clears the Allow flag, so the error it sees is still raised afterwards.
    info.SetOnError([&](TExifInfo* sender, int code, bool&) {
        EXPECT_EQ(sender, &info);
        seen.append(code);
    });
    EXPECT_THROW(info.ExposureProgram(), EExifError);
    EXPECT_EQ(seen, QList<int>{-7});
    // An unknown code gets the generic error text.
    EXPECT_EQ(TExifInfo::ErrorText(-99), "不明なエラーです");
}
