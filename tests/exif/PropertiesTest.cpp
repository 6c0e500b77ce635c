// Typed properties: strict and silent lookups, defaults, text tables, dates, comments, GPS.
#include "ExifTestUtil.h"
#include "TiffBuilder.h"

#include "exif/EExifError.h"

#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

using D = TiffBuilder;

namespace {
// Returns the first 8 bytes of Code followed by Text, so Code must hold at least 8 bytes and its
// embedded NULs are kept. For example, "ASCII\0\0\0" plus "hello" gives the 8-byte character-code
// header of a user comment and then its text.
QByteArray Ascii8(const char* Code, const QByteArray& Text)
{
    return QByteArray(Code, 8) + Text;
}
} // namespace

// One row of the missing-tag table. Get reads one property and turns it into a QString, so
// numbers, enums, rationals and texts all compare against Value. Value is the answer when the
// error is suppressed, and Strict says whether the read reports -7.
struct MissingCase
{
    const char* Name;
    std::function<QString(const TExifInfo&)> Get;
    QString Value; // with the error suppressed
    bool Strict;   // reports -7
};

class MissingTag : public testing::TestWithParam<MissingCase>
{
};

// A JPEG with an Exif segment that holds none of the tags: what each property answers.
TEST_P(MissingTag, StrictOrSilent)
{
    const MissingCase& c = GetParam();
    // IFD0 holds only tag 0x9999, so the Exif segment exists but contains none of the tags the
    // table reads.
    TiffBuilder b;
    b.Ascii(D::Ifd0, 0x9999, "x");
    TExifInfo info;
    // The 640 and 480 given to Wrap are the values the ImageWidth and ImageLength rows expect,
    // even though neither tag is present.
    Load(info, TestJpeg::Wrap(b.Build(), false, 640, 480));
    // The log is attached after Load, so it records only the codes raised by the getter under
    // test.
    ErrorLog log;
    log.Attach(info);
    EXPECT_EQ(c.Get(info), c.Value);
    EXPECT_EQ(log.Codes, c.Strict ? QList<int>{-7} : QList<int>{});
    // With the hook removed, the same strict read throws EExifError instead of returning Value.
    // Non-strict rows skip this check because they report nothing.
    if (c.Strict) {
        info.SetOnError(nullptr);
        EXPECT_THROW(c.Get(info), EExifError);
    }
}

// Stringizes name for the test name and wraps expr in QVariant(...).toString(). Enums are cast to
// int first, so int(i.Orientation()) == 1 compares as "1".
#define P(name, expr, value, strict)                                                               \
    MissingCase                                                                                    \
    {                                                                                              \
#name, [](const TExifInfo& i) { return QVariant(expr).toString(); }, value, strict         \
    }

// Defaults vary by property: a missing ExposureProgram gives "未定義", a missing LightSource gives
// empty text, and a missing ResolutionUnit gives "インチ". The GPSLatitudeRef row maps a null QChar
// to "null", and the last lambda names each test after its Name.
INSTANTIATE_TEST_SUITE_P(
    Table, MissingTag,
    testing::Values(
        P(Make, i.Make(), "", false), P(Model, i.Model(), "", false),
        P(DateTimeOriginalText, i.DateTimeOriginalText(), "", false),
        P(ImageDescription, i.ImageDescription(), "", true),
        P(GPSMapDatum, i.GPSMapDatum(), "", true),
        P(GPSLatitudeRef, i.GPSLatitudeRef().isNull() ? "null" : "set", "null", true),
        P(Photometric, i.Photometric(), "0", true),
        P(ExposureProgramText, i.ExposureProgramText(), "未定義", true),
        P(LightSource, i.LightSource(), "0", false),
        P(LightSourceText, i.LightSourceText(), "", false),
        P(Compression, i.Compression(), "0", true),
        P(ResolutionUnitText, i.ResolutionUnitText(), "インチ", false),
        P(SamplesPerPixel, i.SamplesPerPixel(), "3", false),
        P(GPSAltitudeRef, i.GPSAltitudeRef(), "0", false),
        P(ExifIFDPointer, i.ExifIFDPointer(), "0", false),
        P(FNumber, i.FNumber().Text(), "0/0", true),
        P(XResolution, i.XResolution().Text(), "72/1", false),
        P(ImageWidth, i.ImageWidth(), "640", false), P(ImageLength, i.ImageLength(), "480", false),
        P(PixelXDimension, i.PixelXDimension(), "0", true),
        P(StripOffsetsCount, i.StripOffsetsCount(), "0", false),
        P(ISOSpeedRatings, i.ISOSpeedRatings(0), "0", true),
        P(ExifVersion, i.ExifVersion(), "", true), P(FileSource, i.FileSource(), "3", false),
        P(SceneType, i.SceneType(), "1", false), P(Orientation, int(i.Orientation()), "1", false),
        P(PlanarConfiguration, int(i.PlanarConfiguration()), "1", false),
        P(YCbCrPositioning, int(i.YCbCrPositioning()), "1", false),
        P(YCbCrSubSampling, int(i.YCbCrSubSampling()), "0", true),
        P(UserCommentStyle, int(i.UserCommentStyle()), "4", false),
        P(UserComment, i.UserComment(), "", false), P(ThmMake, i.ThmMake(), "", true),
        P(ThmDateTimeText, i.ThmDateTimeText(), "", false),
        P(ThmCompression, i.ThmCompression(), "0", true),
        P(ThmResolutionUnit, i.ThmResolutionUnit(), "2", false),
        P(ThmJPEGInterchangeFormat, i.ThmJPEGInterchangeFormat(), "0", true),
        P(ThmXResolution, i.ThmXResolution().Text(), "72/1", false),
        P(ThmOrientation, int(i.ThmOrientation()), "1", false),
        P(ThmYCbCrPositioning, int(i.ThmYCbCrPositioning()), "0", true),
        P(
            MakerNote,
            [&] {
                // The immediately invoked lambda lets a statement sequence fill the macro's
                // expression slot. The stream is local to that one read, and the MakerNote row
                // expects CopyFromMakerNote to return 0 and report strictly.
                MemoryStream s;
                return i.CopyFromMakerNote(s);
            }(),
            "0", true)),
    [](const auto& i) { return std::string(i.param.Name); });
#undef P

// One row of the code-to-text table: tag Tag in directory Dir holds the single SHORT Code, and Get
// must return Text, given as UTF-8.
struct TextCase
{
    const char* Name;
    quint16 Tag;
    TiffBuilder::Dir Dir;
    quint16 Code;
    std::function<QString(const TExifInfo&)> Get;
    const char* Text;
};

class CodeText : public testing::TestWithParam<TextCase>
{
};

TEST_P(CodeText, Table)
{
    const TextCase& c = GetParam();
    // The builder is constructed with true, so these rows exercise the big-endian layout.
    TiffBuilder b(true);
    // IFD0 always holds the 0x9999 record, whichever directory the tested tag goes to.
    b.Short(D::Ifd0, 0x9999, {0}).Short(c.Dir, c.Tag, {c.Code});
    TExifInfo info;
    Load(info, TestJpeg::Wrap(b.Build()));
    // The expected texts are UTF-8 literals, some in Japanese, so they are decoded with fromUtf8
    // before comparing.
    EXPECT_EQ(c.Get(info), QString::fromUtf8(c.Text));
}

// Same shape as P: the directory name is prefixed with D:: and the getter name becomes a member
// call inside the lambda.
#define T(name, tag, dir, code, getter, text)                                                      \
    TextCase                                                                                       \
    {                                                                                              \
#name, tag, D::dir, code, [](const TExifInfo& i) { return i.getter(); }, text              \
    }

// Codes outside a table give empty text: ExposureProgram 9, MeteringMode 7 and SensingMethod 6.
// Codes inside the table but at its edges still map: ColorSpace 65535 gives "Uncalibrated" and
// MeteringMode 255 gives "その他".
INSTANTIATE_TEST_SUITE_P(
    Texts, CodeText,
    testing::Values(T(ColorSpace1, 0xA001, Exif, 1, ColorSpaceText, "sRGB"),
                    T(ColorSpaceUncal, 0xA001, Exif, 65535, ColorSpaceText, "Uncalibrated"),
                    T(Compression1, 0x103, Ifd0, 1, CompressionText, "非圧縮"),
                    T(Photometric6, 0x106, Ifd0, 6, PhotometricText, "YCbCr"),
                    T(ResolutionCm, 0x128, Ifd0, 3, ResolutionUnitText, "センチメートル"),
                    T(FocalPlaneInch, 0xA210, Exif, 2, FocalPlaneResolutionUnitText, "インチ"),
                    T(Program0, 0x8822, Exif, 0, ExposureProgramText, "未定義"),
                    T(Program4, 0x8822, Exif, 4, ExposureProgramText, "シャッタ優先"),
                    T(Program8, 0x8822, Exif, 8, ExposureProgramText, "ランドスケープモード"),
                    T(Program9, 0x8822, Exif, 9, ExposureProgramText, ""),
                    T(Metering255, 0x9207, Exif, 255, MeteringModeText, "その他"),
                    T(Metering5, 0x9207, Exif, 5, MeteringModeText, "分割測光"),
                    T(Metering7, 0x9207, Exif, 7, MeteringModeText, ""),
                    T(Light17, 0x9208, Exif, 17, LightSourceText, "標準光 A"),
                    T(Light21, 0x9208, Exif, 21, LightSourceText, "D65"),
                    T(Sensing2, 0xA217, Exif, 2, SensingMethodText, "単チップカラーセンサ"),
                    T(Sensing6, 0xA217, Exif, 6, SensingMethodText, ""),
                    T(ThmPhotometric2, 0x106, Ifd1, 2, ThmPhotometricText, "RGB")),
    [](const auto& i) { return std::string(i.param.Name); });
#undef T

TEST(Properties, OrientationValues)
{
    struct Case
    {
        std::function<void(TiffBuilder&)> Add;
        TExifOrientation Expected;
    };
    // The value 6 as a SHORT gives eoRightTop. The values 9 and 0 give eoReserved, and so does 6
    // stored as a LONG, which shows the type is checked. With no 0x112 tag at all, the result is
    // eoTopLeft.
    for (const Case& c : {Case{[](TiffBuilder& b) { b.Short(D::Ifd0, 0x112, {6}); }, eoRightTop},
                          Case{[](TiffBuilder& b) { b.Short(D::Ifd0, 0x112, {9}); }, eoReserved},
                          Case{[](TiffBuilder& b) { b.Short(D::Ifd0, 0x112, {0}); }, eoReserved},
                          Case{[](TiffBuilder& b) { b.Long(D::Ifd0, 0x112, {6}); }, eoReserved},
                          Case{[](TiffBuilder& b) { b.Short(D::Ifd0, 0x1, {6}); }, eoTopLeft}}) {
        // A fresh builder and TExifInfo are made for each case, so no tag leaks from one case into
        // the next.
        TiffBuilder b;
        c.Add(b);
        TExifInfo info;
        Load(info, TestJpeg::Wrap(b.Build()));
        EXPECT_EQ(info.Orientation(), c.Expected);
    }
}

TEST(Properties, SharedRationalAndGpsIndexing)
{
    TiffBuilder b;
    b.Rational(D::Exif, 0x829D, {{28, 10}}).Rational(D::Exif, 0x920A, {{50, 1}});
    b.Rational(D::Gps, 0x2, {{35, 1}, {40, 1}, {1234, 100}}).Ascii(D::Gps, 0x1, "N");
    b.Byte(D::Gps, 0x5, {1});
    TExifInfo info;
    Load(info, TestJpeg::Wrap(b.Build()));
    // FNumber and FocalLength hand back the same object. After FocalLength, f reads 50/1 instead
    // of 28/10, so a caller must copy the value before making the next read.
    const TExifRational& f = info.FNumber();
    info.FocalLength();
    EXPECT_EQ(f.Value(), 50.0); // one shared object
    EXPECT_EQ(info.GPSLatitude(2).Text(), "1234/100");
    EXPECT_EQ(info.GPSLatitudeRef(), QChar('N'));
    EXPECT_EQ(info.GPSAltitudeRef(), 1);
    ErrorLog log;
    log.Attach(info);
    // Index 3 is past the three latitude values, so the read reports -6 and leaves the shared
    // rational as it was. GPSLongitude is absent, so it reports -7 and also returns that same
    // unchanged object.
    EXPECT_EQ(info.GPSLatitude(3).Text(), "1234/100"); // unchanged
    EXPECT_EQ(info.GPSLongitude(0).Text(), "1234/100");
    EXPECT_EQ(log.Codes, (QList<int>{-6, -7}));
}

TEST(Properties, UndefinedValuesAndSubsec)
{
    TiffBuilder b;
    // The 0x9101 bytes 4, 5, 6 and 0 read as "RGB ", with 0 becoming a space.
    b.Undefined(D::Exif, 0x9000, "0220").Undefined(D::Exif, 0x9101, QByteArray("\4\5\6\0", 4));
    b.Undefined(D::Exif, 0xA300, QByteArray("\1", 1)).Ascii(D::Exif, 0x9290, "25");
    // Tag 0x9209 set to 0x1F makes Flash true and FlashReturn frDetect. Tag 0x9291 holds "ab",
    // while 0x9290 holds "25".
    b.Ascii(D::Exif, 0x9291, "ab").Short(D::Exif, 0x9209, {0x1F});
    b.Short(D::Exif, 0x8827, {100, 200}).Short(D::Ifd0, 0x212, {2, 1});
    TExifInfo info;
    Load(info, TestJpeg::Wrap(b.Build()));
    EXPECT_EQ(info.ExifVersion(), "0220");
    EXPECT_EQ(info.ComponentsConfigurationText(), "RGB ");
    EXPECT_EQ(info.FileSource(), 1);
    EXPECT_EQ(info.SubsecTime(), 25);
    EXPECT_TRUE(info.Flash());
    EXPECT_EQ(info.FlashReturn(), frDetect);
    EXPECT_EQ(info.ISOSpeedRatingCount(), 2);
    EXPECT_EQ(info.ISOSpeedRatings(1), 200);
    // ISOSpeedRatings(2) is past the two stored values and returns 0; no hook is attached yet.
    EXPECT_EQ(info.ISOSpeedRatings(2), 0);
    EXPECT_EQ(info.YCbCrSubSampling(), ss422);
    ErrorLog log;
    log.Attach(info);
    // Tag 0x9291 holds "ab", which does not read as a number, so SubsecTimeOriginal returns 0 and
    // reports -8.
    EXPECT_EQ(info.SubsecTimeOriginal(), 0);
    EXPECT_EQ(log.Codes, QList<int>{-8});
}

TEST(Properties, DateTexts)
{
    EXPECT_EQ(TExifInfo::ExifTextToDateTime("2012:03:04 05:06:07"),
              QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7)));
    // A text padded with spaces parses to the same date and time as the zero-padded form.
    EXPECT_EQ(TExifInfo::ExifTextToDateTime("2012: 3: 4  5: 6: 7"),
              QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7)));
    // A wrong shape, a non-digit or a negative year throws EExifError.
    for (const char* bad : {"2012:03:04", "    :  :     :  :  ", "20120304", "",
                            "2012:0x:04 05:06:07", "-001:03:04 05:06:07"})
        EXPECT_THROW(TExifInfo::ExifTextToDateTime(bad), EExifError) << bad;
    // A well-formed text that names an impossible date or time, such as month 13 or Feb 30 at hour
    // 25, throws std::invalid_argument instead. A caller that catches only EExifError does not
    // catch these.
    EXPECT_THROW(TExifInfo::ExifTextToDateTime("2012:13:04 05:06:07"), std::invalid_argument);
    EXPECT_THROW(TExifInfo::ExifTextToDateTime("2012:02:30 25:06:07"), std::invalid_argument);
}

struct CommentCase
{
    const char* Name;
    QByteArray Bytes;
    TExifUserCommentStyle Style;
    QString Text;
};

class UserComments : public testing::TestWithParam<CommentCase>
{
};

TEST_P(UserComments, StyleAndText)
{
    TiffBuilder b;
    // The bytes go into user comment tag 0x9286 as UNDEFINED: an 8-byte code header followed by
    // the text.
    b.Undefined(D::Exif, 0x9286, GetParam().Bytes);
    TExifInfo info;
    Load(info, TestJpeg::Wrap(b.Build()));
    EXPECT_EQ(info.UserCommentStyle(), GetParam().Style);
    EXPECT_EQ(info.UserComment(), GetParam().Text);
}

// A byte-order mark sets the order: FF FE is read little-endian and FE FF big-endian. Without a
// mark, the lower-case "unicode" header still gives ucUnicode, and the bytes 42 30 read as U+3042.
// Eight zero bytes give ucUndefined, and "FOO" gives ucUnknown but its text is still decoded.
// Bytes marked ASCII are decoded as Shift JIS (82 A0), as UTF-8 (E3 81 82), or else as Latin-1 (E9
// FF).
INSTANTIATE_TEST_SUITE_P(
    Styles, UserComments,
    testing::Values(CommentCase{"UnicodeLE",
                                Ascii8("UNICODE\0", QByteArray("\xFF\xFE"
                                                               "A\0",
                                                               4)),
                                ucUnicode, "A"},
                    CommentCase{"UnicodeBE", Ascii8("UNICODE\0", QByteArray("\xFE\xFF\0A\0B", 6)),
                                ucUnicode, "AB"},
                    CommentCase{"UnicodeNoBom", Ascii8("unicode\0", QByteArray("\x42\x30", 2)),
                                ucUnicode, QString::fromUtf8("あ")},
                    CommentCase{"Ascii", Ascii8("ASCII\0\0\0", "hello"), ucAscii, "hello"},
                    CommentCase{"Jis", Ascii8("JIS\0\0\0\0\0", "\x1B$B$\"\x1B(B"), ucJIS,
                                QString::fromUtf8("あ")},
                    CommentCase{"Undefined", QByteArray(8, '\0') + "x", ucUndefined, "x"},
                    CommentCase{"Unknown", Ascii8("FOO\0\0\0\0\0", "z"), ucUnknown, "z"},
                    CommentCase{"ShiftJis", Ascii8("ASCII\0\0\0", "\x82\xA0"), ucAscii,
                                QString::fromUtf8("あ")},
                    CommentCase{"Latin1", Ascii8("ASCII\0\0\0", "\xE9\xFF"), ucAscii,
                                QString::fromLatin1("\xE9\xFF")},
                    CommentCase{"Utf8", Ascii8("ASCII\0\0\0", "\xE3\x81\x82"), ucAscii,
                                QString::fromUtf8("あ")}),
    [](const auto& i) { return std::string(i.param.Name); });

TEST(Properties, WidthOfOtherTypeIsInvalidStream)
{
    TiffBuilder b;
    // Width and length are stored as RATIONAL, which these getters do not accept.
    b.Rational(D::Ifd0, 0x100, {{1, 1}}).Rational(D::Ifd0, 0x101, {{1, 1}});
    // Pixel dimensions are accepted as either LONG or SHORT.
    b.Long(D::Exif, 0xA002, {4000}).Short(D::Exif, 0xA003, {3000});
    TExifInfo info;
    Load(info, TestJpeg::Wrap(b.Build()));
    ErrorLog log;
    log.Attach(info);
    EXPECT_EQ(info.PixelXDimension(), 4000);
    EXPECT_EQ(info.PixelYDimension(), 3000);
    // ImageLength returns 0 without reporting anything. ImageWidth then returns 0 and reports -5,
    // so the two getters answer a wrong type differently.
    EXPECT_EQ(info.ImageLength(), 0);
    EXPECT_TRUE(log.Codes.isEmpty());
    EXPECT_EQ(info.ImageWidth(), 0);
    EXPECT_EQ(log.Codes, QList<int>{-5});
}
