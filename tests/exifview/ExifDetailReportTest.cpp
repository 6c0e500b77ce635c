// The Exif detail report: its lines on files made by exiftool and by the TIFF builder, the
// two boxes, and the mends (GPS without a position, long exposures, zero denominators).
#include "ReportFixture.h"

#include "Exiftool.h"
#include "TiffBuilder.h"
#include "exifview/ExifDetailReport.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using D = TiffBuilder;

namespace {
// Turns a UTF-8 literal into a QString, because the expected labels are not plain ASCII.
QString U(const char* Text)
{
    return QString::fromUtf8(Text);
}
} // namespace

// A camera-like file written by exiftool: every line, in order, with its exact label.
TEST_F(ReportFixture, CameraFileWrittenByExiftool)
{
    const QString path = Dir.filePath("camera.jpg");
    // A real 640×480 JPEG gives exiftool a file to write into; the size line of the report comes
    // from it.
    writeTestFile(path, TestJpeg::Real(640, 480));
    // Tags written with the # suffix take the raw number instead of a name, so the report does its
    // own mapping: metering 5 becomes its label and light source 16 becomes ----.
    ASSERT_TRUE(Exiftool::Run({"-q",
                               "-overwrite_original",
                               "-Make=Luxcam",
                               "-Model=LX-1",
                               "-DateTimeOriginal=2016:11:26 16:21:58",
                               "-FNumber=2.8",
                               "-ExposureTime=1/125",
                               "-ISO=400",
                               "-ExposureCompensation=-2/3",
                               "-FocalLength=18",
                               "-FocalLengthIn35mmFormat=27",
                               "-MeteringMode#=5",
                               "-ExifIFD:Flash#=25",
                               "-ExposureProgram#=2",
                               "-LightSource#=16",
                               "-WhiteBalance#=1",
                               "-ExifVersion=0230",
                               "-GPSLatitude=35 39 29.13",
                               "-GPSLatitudeRef=N",
                               "-GPSLongitude=139.75",
                               "-GPSLongitudeRef=W",
                               "-GPSAltitude=12.5",
                               "-GPSAltitudeRef#=0",
                               path}));
    // Two worked values: -2/3 prints with 15 significant digits, and a longitude of 139.75 splits
    // into 139 degrees and 0.75×60 = 45 minutes, 0 seconds.
    const QStringList lines = Report(path);
    EXPECT_EQ(lines, (QStringList{
                         U("撮影日時　 ：2016/11/26 16:21:58"),
                         U("メーカー　 ：Luxcam"),
                         U("カメラ名　 ：LX-1"),
                         U("大きさ　　 ：640×480ピクセル"),
                         U("絞り値　　 ：F2.8"),
                         U("露出時間　 ：1/125秒"),
                         U("ISO感度 　 ：400"),
                         U("露出補正　 ：-0.666666666666667ステップ"),
                         U("焦点距離　 ：18mm"),
                         U("35mm換算 ：27mm"),
                         U("測光モード ：分割測光"),
                         U("ﾌﾗｯｼｭ発光  ：あり"),
                         U("露出ﾌﾟﾛｸﾞﾗﾑ：ノーマルプログラム"),
                         U("光源　　　 ：----"),
                         U("ﾎﾜｲﾄﾊﾞﾗﾝｽ  ：マニュアル"),
                         U("Exifﾊﾞｰｼﾞｮﾝ：2.30"),
                         U("GPS情報=============="),
                         U("北緯　　　 ：35度39分29.13秒"),
                         U("西経　　　 ：139度45分0秒"),
                         U("高度　　　 ：12.5m"),
                     }));
    EXPECT_TRUE(Prompts.finished());
}

TEST_F(ReportFixture, MissingFileAndFileWithoutExifAreTold)
{
    // A line already in the box: the failed runs must leave it there, as the last check shows.
    FormExifInfo.AppendLine("previous");
    // One OK answer for each of the two prompts that are expected below.
    Prompts.answerOk().answerOk();
    ExifDetailReport report(ExifInfo1, FormExifInfo, Prompts);
    report.run(Dir.path(), "missing.jpg");
    const QString plain = Dir.filePath("plain.jpg");
    writeTestFile(plain, TestJpeg::Real(64, 48));
    report.run(Dir.path() + "/", "plain.jpg"); // a folder ending in a separator
    // Exactly two prompts, one for each run.
    ASSERT_EQ(Prompts.calls().size(), 2u);
    // A missing file is a warning, while a file without Exif is only information.
    EXPECT_EQ(Prompts.calls()[0].kind, PromptKind::Warning);
    EXPECT_EQ(Prompts.calls()[0].text, U("ファイルがありません。"));
    EXPECT_EQ(Prompts.calls()[1].kind, PromptKind::Information);
    EXPECT_EQ(Prompts.calls()[1].text, U("このファイルにはEXIF情報がありません。"));
    EXPECT_TRUE(FormExifInfo.Lines().endsWith("previous"));
    // photoPath adds a separator only when the folder does not end in one.
    EXPECT_EQ(ExifDetailReport::photoPath("/a/b/", "c.jpg"), "/a/b/c.jpg");
    EXPECT_EQ(ExifDetailReport::photoPath("/a/b", "c.jpg"), "/a/b/c.jpg");
}

// One parameter of ReportLine: the tags to add beside the maker, the label to look for and the
// expected line; Name becomes the test's name.
struct LineCase
{
    const char* Name;
    std::function<void(TiffBuilder&)> Tags;
    const char* Prefix; // the label the line starts with
    const char* Line;   // the whole line; nullptr when no such line is written
};

class ReportLine : public ReportFixture, public testing::WithParamInterface<LineCase>
{
};

// One tag at a time: the line it gives, or that it gives none.
TEST_P(ReportLine, OnBuiltFile)
{
    // Each case runs in both byte orders, and the maker is always set, so the file has a tag
    // besides the case's own.
    for (bool bigEndian : {false, true}) {
        TiffBuilder b(bigEndian);
        b.Ascii(D::Ifd0, 0x10F, "Luxcam");
        GetParam().Tags(b);
        const QStringList lines = Report(Photo("line.jpg", b.Build()));
        // An empty list means the window never opened; the prompter's failures tell why.
        ASSERT_FALSE(lines.isEmpty()) << Prompts.failures().join('\n').toStdString();
        // The prefix is a regular expression placed after ^, so the alternation in 北緯|南緯 catches a
        // line with either label.
        const QStringList found = lines.filter(QRegularExpression("^" + U(GetParam().Prefix)));
        if (GetParam().Line)
            EXPECT_EQ(found, QStringList{U(GetParam().Line)}) << lines.join('\n').toStdString();
        else
            EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    }
}

// Stringizes the name and wraps the tags in a lambda; a tags argument may hold several statements
// joined by semicolons, and each call's own parentheses keep its commas inside that one argument.
#define L(name, tags, prefix, line)                                                                \
    LineCase                                                                                       \
    {                                                                                              \
#name, [](TiffBuilder & b) { tags; }, prefix, line                                         \
    }

// An exposure of one second or less prints as 1/ plus its reciprocal rounded half to even: 3/10
// gives 1/3.33, shown 1/3, and 2/3 gives 1/1.5, shown 1/2; above one second the value prints
// plainly. Zero values and zero denominators write no line. A missing date or Exif version still
// writes its line, but a missing light source does not. The estimate of 27mm needs the unit tag
// along with the focal length, pixel sizes and resolutions. A GPS altitude of zero, or a latitude
// without its reference, writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReportLine,
    testing::Values(
        L(NoDate, (void)b, "撮影日時", "撮影日時　 ：// "),
        L(Exposure125, b.Rational(D::Exif, 0x829A, {{1, 125}}), "露出時間", "露出時間　 ：1/125秒"),
        L(ExposureThreeTenths, b.Rational(D::Exif, 0x829A, {{3, 10}}), "露出時間",
          "露出時間　 ：1/3秒"),
        L(ExposureTwoThirdsHalfToEven, b.Rational(D::Exif, 0x829A, {{2, 3}}), "露出時間",
          "露出時間　 ：1/2秒"),
        L(ExposureOneSecond, b.Rational(D::Exif, 0x829A, {{1, 1}}), "露出時間",
          "露出時間　 ：1/1秒"),
        L(ExposureTwoSeconds, b.Rational(D::Exif, 0x829A, {{2, 1}}), "露出時間",
          "露出時間　 ：2秒"),
        L(ExposureOneAndAHalf, b.Rational(D::Exif, 0x829A, {{3, 2}}), "露出時間",
          "露出時間　 ：1.5秒"),
        L(ExposureZero, b.Rational(D::Exif, 0x829A, {{0, 1}}), "露出時間", nullptr),
        L(ExposureZeroDenominator, b.Rational(D::Exif, 0x829A, {{1, 0}}), "露出時間", nullptr),
        L(FNumberZeroDenominator, b.Rational(D::Exif, 0x829D, {{0, 0}}), "絞り値", nullptr),
        L(BiasZero, b.Rational(D::Exif, 0x9204, {{0, 1}}, true), "露出補正", "露出補正　 ：なし"),
        L(BiasThird, b.Rational(D::Exif, 0x9204, {{1, 3}}, true), "露出補正",
          "露出補正　 ：+0.333333333333333ステップ"),
        L(FlashSuppressed, b.Short(D::Exif, 0x9209, {16}), "ﾌﾗｯｼｭ", "ﾌﾗｯｼｭ発光  ：なし"),
        L(LightSourceUnknown, b.Short(D::Exif, 0x9208, {0}), "光源", "光源　　　 ：不明"),
        L(NoLightSource, (void)b, "光源", nullptr),
        L(WhiteBalanceTwo, b.Short(D::Exif, 0xA403, {2}), "ﾎﾜｲﾄﾊﾞﾗﾝｽ", nullptr),
        L(NoExifVersion, (void)b, "Exifﾊﾞｰｼﾞｮﾝ", "Exifﾊﾞｰｼﾞｮﾝ："),
        L(Exif35mmTagZero, b.Short(D::Exif, 0xA405, {0}), "35mm", "35mm換算 ：0mm"),
        L(Exif35mmEstimate, b.Rational(D::Exif, 0x920A, {{18, 1}}).Long(D::Exif, 0xA002, {3872});
          b.Long(D::Exif, 0xA003, {2592}).Short(D::Exif, 0xA210, {2});
          b.Rational(D::Exif, 0xA20E, {{416732, 100}}).Rational(D::Exif, 0xA20F, {{416688, 100}}),
          "35mm", "35mm換算 ：27mm"),
        L(Exif35mmEstimateWithoutUnit,
          b.Rational(D::Exif, 0x920A, {{18, 1}}).Long(D::Exif, 0xA002, {3872});
          b.Long(D::Exif, 0xA003, {2592});
          b.Rational(D::Exif, 0xA20E, {{416732, 100}}).Rational(D::Exif, 0xA20F, {{416688, 100}}),
          "35mm", nullptr),
        L(GpsWithoutPosition, b.Byte(D::Gps, 0x0, {2, 3, 0, 0}), "GPS", "GPS情報=============="),
        L(GpsSouthAndEast,
          b.Ascii(D::Gps, 0x1, "S").Rational(D::Gps, 0x2, {{35, 1}, {39, 1}, {2913, 100}});
          b.Ascii(D::Gps, 0x3, "E").Rational(D::Gps, 0x4, {{139, 1}, {0, 1}, {0, 1}}), "南緯",
          "南緯　　　 ：35度39分29.13秒"),
        L(GpsAltitudeZero, b.Ascii(D::Gps, 0x1, "N").Rational(D::Gps, 0x6, {{0, 1}}), "高度",
          nullptr),
        L(GpsLatitudeWithoutRef, b.Rational(D::Gps, 0x2, {{35, 1}, {39, 1}, {2913, 100}}),
          "北緯|南緯", nullptr)),
    [](const auto& i) { return std::string(i.param.Name); });

// The memo is emptied each time: a second report shows only its own lines.
TEST_F(ReportFixture, SecondReportReplacesTheFirst)
{
    // The first file has a GPS directory holding only a reference; the second report must show
    // neither its maker nor any GPS line.
    TiffBuilder first, second;
    first.Ascii(D::Ifd0, 0x10F, "First").Ascii(D::Gps, 0x1, "N");
    second.Ascii(D::Ifd0, 0x10F, "Second");
    ASSERT_TRUE(Report(Photo("a.jpg", first.Build())).contains(U("メーカー　 ：First")));
    const QStringList lines = Report(Photo("b.jpg", second.Build()));
    EXPECT_TRUE(lines.contains(U("メーカー　 ：Second")));
    EXPECT_TRUE(lines.filter("First").isEmpty());
    EXPECT_TRUE(lines.filter("GPS").isEmpty());
    EXPECT_EQ(lines.size(), 5); // date, maker, model, size, Exif version
}
