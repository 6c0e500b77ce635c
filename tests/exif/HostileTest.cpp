// Broken and hostile files: the reader must stay inside the bytes, fail with -5 or the
// stream's read error, and never allocate on a count it cannot hold.
#include "ExifTestUtil.h"
#include "TiffBuilder.h"

#include "exif/EExifError.h"
#include "exif/EStreamReadError.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using D = TiffBuilder;

namespace {

TiffBuilder CameraBuilder(bool BigEndian = false)
{
    TiffBuilder b(BigEndian);
    b.Ascii(D::Ifd0, 0x10F, "Canon").Ascii(D::Ifd0, 0x110, "EOS").Short(D::Ifd0, 0x112, {6});
    b.Rational(D::Exif, 0x829D, {{28, 10}}).Short(D::Exif, 0x8827, {400, 800});
    b.Undefined(D::Exif, 0x9286,
                QByteArray("UNICODE\0\xFF\xFE"
                           "A\0",
                           12));
    b.Undefined(D::Exif, 0x927C, QByteArray(200, 'N')).Undefined(D::Exif, 0x9101, "\1\2\3\0");
    b.Ascii(D::Gps, 0x1, "N").Rational(D::Gps, 0x2, {{1, 1}, {2, 1}, {3, 1}});
    b.Ascii(D::Interop, 0x1, "R98").Short(D::Ifd1, 0x103, {6}).Long(D::Ifd1, 0x201, {0});
    return b;
}

// Calls every kind of getter; only the component's own errors may come out.
void TouchAll(const TExifInfo& i)
{
    ErrorLog* none = nullptr;
    (void)none;
    i.Make(), i.Model(), i.Orientation(), i.DateTimeOriginalText(), i.ImageWidth();
    i.FNumber(), i.GPSLatitude(1), i.GPSLatitudeRef(), i.ISOSpeedRatings(5), i.ExifVersion();
    i.ComponentsConfigurationText(), i.UserCommentStyle(), i.FileSource(), i.ThmMake();
    i.ThmImageWidth(), i.ThmJPEGInterchangeFormat(), i.XResolution(), i.YCbCrSubSampling();
    try {
        i.UserComment();
    } catch (const EStreamReadError&) {
        // an odd UTF-16 comment
    }
    MemoryStream s;
    i.CopyFromMakerNote(s);
}

enum class Outcome
{
    Read,
    ExifError,
    StreamError
};

Outcome LoadHostile(TExifInfo& Info, ErrorLog& Log, const QByteArray& Bytes)
{
    Log.Codes.clear();
    try {
        Load(Info, Bytes);
    } catch (const EStreamReadError&) {
        return Outcome::StreamError; // the frame-size walk ran past the end
    }
    TouchAll(Info);
    return Log.Codes.contains(-5) || Log.Codes.contains(-2) ? Outcome::ExifError : Outcome::Read;
}

} // namespace

// Every prefix of two files: one whose frame header follows the Exif data (a cut makes the
// frame-size walk fail) and one whose frame header comes first (a cut breaks the TIFF data).
TEST(Hostile, TruncationAtEveryByte)
{
    TiffBuilder b = CameraBuilder();
    const QByteArray tiff = b.Build();
    QTemporaryDir dir;
    const QString path = dir.filePath("t.jpg");
    writeTestFile(path, TestJpeg::WithExif(TestJpeg::Real(64, 48), tiff));
    TExifInfo writer;
    writer.SetImageFileName(path);
    ASSERT_TRUE(writer.WriteExif(path, true)); // adds a real thumbnail
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray real = f.readAll();

    for (const QByteArray& whole : {real, TestJpeg::FrameFirst(tiff)}) {
        TExifInfo info;
        ErrorLog log;
        log.Attach(info);
        ASSERT_EQ(LoadHostile(info, log, whole), Outcome::Read);
        const int fullCount = info.Entrys().Count() + info.ThmEntrys().Count();
        int read = 0, failed = 0;
        for (qsizetype n = 0; n < whole.size(); ++n) {
            const Outcome o = LoadHostile(info, log, whole.left(n));
            read += o == Outcome::Read;
            failed += o != Outcome::Read;
            ASSERT_LE(info.Entrys().Count() + info.ThmEntrys().Count(), fullCount) << n;
        }
        EXPECT_GT(failed, 0);
    }
}

struct PatchCase
{
    const char* Name;
    std::function<void(const TiffBuilder&, QByteArray&)> Patch;
    bool KeepsMake; // IFD0 was read before the failure
    bool Skipped;   // only the entry was lost: a warning, and the read went on
};

class OutsideOffsets : public testing::TestWithParam<PatchCase>
{
};

TEST_P(OutsideOffsets, ReportInvalidStream)
{
    for (bool bigEndian : {false, true}) {
        TiffBuilder b = CameraBuilder(bigEndian);
        QByteArray tiff = b.Build();
        GetParam().Patch(b, tiff);
        TExifInfo info;
        ErrorLog log;
        log.Attach(info);
        Load(info, TestJpeg::Wrap(tiff));
        // Records read past the count may be warned about before the read ends.
        EXPECT_FALSE(log.Codes.isEmpty());
        EXPECT_EQ(log.Codes.count(-5), log.Codes.size());
        if (GetParam().Skipped) {
            EXPECT_EQ(log.Codes, QList<int>{-5});
        }
        EXPECT_EQ(info.Make(), GetParam().KeepsMake ? "Canon" : "");
        if (GetParam().Skipped) {
            EXPECT_TRUE(info.TagExists(0x2, eiGPS)) << "the read went on after the entry";
        }
        TouchAll(info);
        info.SetOnError(nullptr);
        if (GetParam().Skipped) {
            EXPECT_NO_THROW(Load(info, TestJpeg::Wrap(tiff)));
        } else {
            EXPECT_THROW(Load(info, TestJpeg::Wrap(tiff)), EExifError);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutsideOffsets,
    testing::Values(
        PatchCase{"Ifd0Offset", [](auto& b, auto& t) { b.Patch32(t, 4, 0xFFFFFFF0); }, false,
                  false},
        PatchCase{
            "ExifPointer",
            [](auto& b, auto& t) { b.Patch32(t, b.RecordOffset(D::Ifd0, 0x8769) + 8, 0x7FFFFFFF); },
            true, false},
        PatchCase{"ValueOffsetPastEnd",
                  [](auto& b, auto& t) {
                      b.Patch32(t, b.RecordOffset(D::Exif, 0x927C) + 8, quint32(t.size() + 100));
                  },
                  true, true},
        PatchCase{"ValueEndsPastEnd",
                  [](auto& b, auto& t) {
                      b.Patch32(t, b.RecordOffset(D::Exif, 0x927C) + 8, quint32(t.size() - 10));
                  },
                  true, true},
        PatchCase{"NextOffset",
                  [](auto& b, auto& t) { b.Patch32(t, b.NextOffsetAt(D::Ifd0), 0xFFFFFFFF); }, true,
                  false},
        PatchCase{"EntryCountBeyondData",
                  [](auto& b, auto& t) { b.Patch16(t, b.DirOffset(D::Gps), 0xFFFF); }, true,
                  false}),
    [](const auto& i) { return std::string(i.param.Name); });

// A count whose byte size cannot be in the file fails at once, for every type.
TEST(Hostile, HugeCountsAreRefusedWithoutAllocation)
{
    for (quint16 type = 1; type <= 12; ++type)
        for (quint32 count : {0xFFFFFFFFu, 0x20000000u, 0x10000u}) {
            TiffBuilder b;
            b.Ascii(D::Ifd0, 0x10F, "Canon").Add(D::Exif, 0x9999, type, count, b.U32(8));
            TExifInfo info;
            ErrorLog log;
            log.Attach(info);
            Load(info, TestJpeg::Wrap(b.Build()));
            EXPECT_EQ(log.Codes, QList<int>{-5}) << type << " " << count;
            EXPECT_EQ(info.Make(), "Canon");
        }
}

// Many records pointing at one large value may not add up to more than the file holds.
TEST(Hostile, OverlappingValuesDoNotMultiplyMemory)
{
    TiffBuilder b;
    b.Undefined(D::Ifd0, 0x9000, QByteArray(60000, 'x'));
    for (quint16 tag = 1; tag < 2000; ++tag)
        b.Add(D::Ifd0, tag, 7, 60000, b.U32(0));
    QByteArray tiff = b.Build();
    const qint64 blob = b.RecordOffset(D::Ifd0, 0x9000);
    for (quint16 tag = 1; tag < 2000; ++tag)
        b.Patch32(tiff, b.RecordOffset(D::Ifd0, tag) + 8, quint32(tiff.size() - 60000));
    (void)blob;
    TExifInfo info;
    ErrorLog log;
    log.Attach(info);
    Load(info, TestJpeg::FrameFirst(tiff));
    EXPECT_EQ(log.Codes, QList<int>{-5});
    EXPECT_LE(info.Entrys().Count(), 2);
}

struct SelfCase
{
    const char* Name;
    quint16 Tag;
    TiffBuilder::Dir In;
    TiffBuilder::Dir Target;
};

class SelfPointers : public testing::TestWithParam<SelfCase>
{
};

// Pointers into a directory already read: each directory is read once, so this ends.
TEST_P(SelfPointers, EndWithoutLooping)
{
    TiffBuilder b = CameraBuilder();
    QByteArray tiff = b.Build();
    b.Patch32(tiff, b.RecordOffset(GetParam().In, GetParam().Tag) + 8,
              quint32(b.DirOffset(GetParam().Target)));
    TExifInfo info;
    ErrorLog log;
    log.Attach(info);
    Load(info, TestJpeg::Wrap(tiff));
    EXPECT_TRUE(log.Codes.isEmpty());
    EXPECT_EQ(info.Make(), "Canon");
    TouchAll(info);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelfPointers,
                         testing::Values(SelfCase{"ExifIntoIfd0", 0x8769, D::Ifd0, D::Ifd0},
                                         SelfCase{"GpsIntoIfd0", 0x8825, D::Ifd0, D::Ifd0},
                                         SelfCase{"InteropIntoExif", 0xA005, D::Exif, D::Exif}),
                         [](const auto& i) { return std::string(i.param.Name); });

TEST(Hostile, NextOffsetIntoIfd0)
{
    TiffBuilder b = CameraBuilder();
    QByteArray tiff = b.Build();
    b.Patch32(tiff, b.NextOffsetAt(D::Ifd0), quint32(b.DirOffset(D::Ifd0)));
    TExifInfo info;
    Load(info, TestJpeg::Wrap(tiff));
    EXPECT_EQ(info.ThmMake(), "Canon");
}

// Segment lengths below 2, marker words without FF and cuts before the frame header: the
// walks end, and the frame-size error goes through the error hook after the Exif outcome.
TEST(Hostile, ShortSegmentLengths)
{
    for (const QByteArray& bytes :
         {QByteArray("\xFF\xD8\xFF\xE0\x00\x00\xFF\xE2\x00\x01\x00\x00", 12),
          QByteArray("\xFF\xD8\xFF\xE0\x00\x00", 6), QByteArray("\xFF\xD8\x12\x34\x00\x00", 6),
          QByteArray("\xFF\xD8", 2), QByteArray()}) {
        TExifInfo info;
        ErrorLog log;
        log.Attach(info);
        EXPECT_NO_THROW(Load(info, bytes));
        EXPECT_EQ(log.Codes, (QList<int>{-2, -5}));
        info.SetOnError(nullptr);
        EXPECT_THROW(Load(info, bytes), EExifError);
        MemoryStream s(bytes);
        EXPECT_EQ(info.FindApp1Position(s), -1);
    }
}
