// JpegDecoder: full and reduced decoding, the scale each size gets, colour models, and every
// kind of file it must refuse with a message for the user.
#include "JpegBytes.h"
#include "TestPictures.h"

#include "imaging/EImageError.h"
#include "imaging/JpegDecoder.h"
#include "imaging/JpegEncoder.h"
#include "imaging/ResizeBitmap.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The gradient is encoded and decoded again; a mean difference under 1.5 allows for JPEG's loss
// but not for a shifted or swapped picture.
TEST(JpegDecoder, DecodesWhatTheEncoderWrote)
{
    const QByteArray jpeg = TestPictures::jpeg(100, 75);
    const JpegHeader header = JpegDecoder::readHeader(jpeg);
    EXPECT_EQ(header.width, 100);
    EXPECT_EQ(header.height, 75);
    const Bitmap24 decoded = JpegDecoder::decode(jpeg);
    ASSERT_EQ(decoded.width(), 100);
    ASSERT_EQ(decoded.height(), 75);
    EXPECT_LT(TestPictures::meanDifference(decoded, TestPictures::gradient(100, 75)), 1.5);
}

// One row of the scale table: the target box and the DCT-reduced size expected for it.
struct ScaleCase
{
    const char* name;
    QSize source;
    QSize target;
    QSize dctSize; // the size libjpeg decodes to before any resampling
};

// Lets gtest print the row's name instead of its raw bytes in failure messages.
void PrintTo(const ScaleCase& row, std::ostream* out)
{
    *out << row.name;
}

class JpegDecoderScales : public testing::TestWithParam<ScaleCase>
{
};

// decodeForDisplay returns the DCT-reduced picture itself, so it shows the scale chosen;
// decodeScaled must then be exactly that picture resampled, or it decoded at another scale.
TEST_P(JpegDecoderScales, UseTheSmallestScaleThatCovers)
{
    const ScaleCase& c = GetParam();
    const QByteArray jpeg = TestPictures::jpeg(c.source.width(), c.source.height());
    const QImage display = JpegDecoder::decodeForDisplay(jpeg, c.target);
    EXPECT_EQ(display.format(), QImage::Format_RGB888);
    ASSERT_EQ(display.size(), c.dctSize);

    const Bitmap24 scaled = JpegDecoder::decodeScaled(jpeg, c.target.width(), c.target.height());
    ASSERT_EQ(QSize(scaled.width(), scaled.height()), c.target);
    const Bitmap24 reduced = Bitmap24::fromQImage(display);
    // When the reduced size already equals the target, no resampling is expected; otherwise the
    // result must equal ResizeBitmap of the reduced picture exactly.
    EXPECT_EQ(scaled, reduced.width() == c.target.width() && reduced.height() == c.target.height()
                          ? reduced
                          : ResizeBitmap(reduced, c.target.width(), c.target.height()));
}

// Worked rows: 4000x3000 at 1/2 is 2000x1500, which covers 1024x768, while 1/4 (1000x750) would
// not. At 1/4, 1030x770 rounds up to 258x193, which covers 256x190. 1600x1200 at 1/8 is 200x150,
// which covers 100x100. A target larger than the picture keeps the full size.
INSTANTIATE_TEST_SUITE_P(
    Sizes, JpegDecoderScales,
    testing::Values(ScaleCase{"Camera4000x3000To1024x768", {4000, 3000}, {1024, 768}, {2000, 1500}},
                    ScaleCase{"Odd3001x2001To1024x682", {3001, 2001}, {1024, 682}, {1501, 1001}},
                    ScaleCase{"SlightlyLargerUsesFullSize", {1030, 770}, {1024, 768}, {1030, 770}},
                    ScaleCase{"QuarterFits", {1030, 770}, {256, 190}, {258, 193}},
                    ScaleCase{"SmallBoxUsesEighth", {1600, 1200}, {100, 100}, {200, 150}},
                    ScaleCase{"ExactEighth", {800, 600}, {100, 75}, {100, 75}},
                    ScaleCase{"LargerThanThePicture", {100, 50}, {200, 100}, {100, 50}}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

TEST(JpegDecoder, TwoColoursKeepTheirColoursWhenReduced)
{
    // Red on the left half and blue on the right. Samples are taken 2 pixels in from each edge on
    // the middle row, far from the border between the colours; 333x97 checks a box whose
    // proportions differ from the picture's.
    const QByteArray jpeg = JpegEncoder::encode(TestPictures::twoColours(1024, 768));
    for (const QSize size : {QSize(256, 192), QSize(200, 150), QSize(333, 97)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const Bitmap24 b = JpegDecoder::decodeScaled(jpeg, size.width(), size.height());
        const int y = size.height() / 2;
        const uint8_t* left = b.row(y) + 2 * 3;
        const uint8_t* right = b.row(y) + (size.width() - 3) * 3;
        EXPECT_LT(left[0], 16); // blue, green, red
        EXPECT_LT(left[1], 16);
        EXPECT_GT(left[2], 239);
        EXPECT_GT(right[0], 239);
        EXPECT_LT(right[1], 16);
        EXPECT_LT(right[2], 16);
    }
    // This is a QImage in RGB order, unlike the BGR bytes checked above.
    const QImage display = JpegDecoder::decodeForDisplay(jpeg, QSize(128, 128));
    EXPECT_GT(qRed(display.pixel(2, 40)), 239);
    EXPECT_LT(qBlue(display.pixel(2, 40)), 16);
    EXPECT_GT(qBlue(display.pixel(display.width() - 3, 40)), 239);
}

// Against Qt's own smooth reduction of the full-size picture: a shifted or mis-weighted
// resampling shows on a gradient.
TEST(JpegDecoder, ReductionMatchesQtsSmoothScaling)
{
    const QByteArray jpeg = TestPictures::jpeg(640, 480);
    const Bitmap24 ours = JpegDecoder::decodeScaled(jpeg, 200, 150);
    const Bitmap24 qt = Bitmap24::fromQImage(JpegDecoder::decode(jpeg).toQImage().scaled(
        200, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // Both bounds matter: the mean catches an overall shift, the maximum catches a local error.
    EXPECT_LT(TestPictures::meanDifference(ours, qt), 1.0);
    EXPECT_LE(TestPictures::maxDifference(ours, qt), 8);
}

TEST(JpegDecoder, GreyBecomesGreyBgr)
{
    const QByteArray jpeg = TestPictures::greyJpeg(64, 48);
    // One component in the file, yet the output is three equal bytes per pixel.
    EXPECT_EQ(JpegDecoder::readHeader(jpeg).components, 1);
    const Bitmap24 b = JpegDecoder::decode(jpeg);
    ASSERT_EQ(b.width(), 64);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const uint8_t* p = b.row(y) + x * 3;
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
            // The ramp runs from 0 at the top left to 255 at x+y = 63+47 = 110, with 6 of JPEG
            // error allowed.
            ASSERT_NEAR(p[0], (x + y) * 255 / (64 + 48 - 2), 6) << x << "," << y;
        }
}

TEST(JpegDecoder, ProgressiveDecodes)
{
    const QByteArray jpeg = TestPictures::progressiveJpeg(80, 60);
    EXPECT_TRUE(JpegDecoder::readHeader(jpeg).progressive);
    const Bitmap24 b = JpegDecoder::decode(jpeg);
    EXPECT_LT(TestPictures::meanDifference(b, TestPictures::gradient(80, 60)), 1.5);
    // A few hundred scans are odd but harmless; the limit is well above that.
    EXPECT_NO_THROW(JpegDecoder::decode(JpegBytes::withScans(jpeg, 400)));
}

// A file cut in its picture data decodes as far as it goes, the rest grey, as other viewers do.
TEST(JpegDecoder, FileCutInThePictureDecodesWhatIsThere)
{
    const QByteArray jpeg = TestPictures::jpeg(128, 128);
    // Keeps 60% of the bytes, and the size still reads as the full 128x128.
    const Bitmap24 b = JpegDecoder::decode(jpeg.left(jpeg.size() * 6 / 10));
    ASSERT_EQ(b.width(), 128);
    ASSERT_EQ(b.height(), 128);
    // Rows are packed, so the first 128*16*3 bytes are exactly the top 16 rows; the test relies on
    // these coming from data the cut keeps.
    Bitmap24 top(128, 16), original = TestPictures::gradient(128, 128);
    std::memcpy(top.bits(), b.bits(), size_t(top.byteCount()));
    Bitmap24 originalTop(128, 16);
    std::memcpy(originalTop.bits(), original.bits(), size_t(originalTop.byteCount()));
    EXPECT_LT(TestPictures::meanDifference(top, originalTop), 1.5);
}

TEST(JpegDecoder, RefusesTargetsWithoutArea)
{
    const QByteArray jpeg = TestPictures::jpeg(32, 32);
    // Zero and negative sizes, and an invalid QSize(), are refused instead of producing an empty
    // bitmap.
    EXPECT_THROW(JpegDecoder::decodeScaled(jpeg, 0, 10), EImageError);
    EXPECT_THROW(JpegDecoder::decodeScaled(jpeg, 10, -1), EImageError);
    EXPECT_THROW(JpegDecoder::decodeForDisplay(jpeg, QSize()), EImageError);
}

struct BadFile
{
    const char* name;
    std::function<QByteArray()> bytes;
    QString message;       // the whole first line
    bool headerIsReadable; // the fault shows only once decoding starts
};

void PrintTo(const BadFile& row, std::ostream* out)
{
    *out << row.name;
}

class JpegDecoderRefuses : public testing::TestWithParam<BadFile>
{
};

// Every entry point refuses the file with the same message, and none crashes or reads out of
// bounds (the sanitizer build runs these too).
TEST_P(JpegDecoderRefuses, WithAMessageForTheUser)
{
    const BadFile& f = GetParam();
    // Built once and shared by all four calls.
    const QByteArray bytes = f.bytes();
    const std::function<void()> calls[] = {
        [&] { JpegDecoder::readHeader(bytes); },
        [&] { JpegDecoder::decode(bytes); },
        [&] { JpegDecoder::decodeScaled(bytes, 16, 12); },
        [&] { JpegDecoder::decodeForDisplay(bytes, QSize(16, 12)); },
    };
    // When the header is readable, readHeader (index 0) succeeds, so only the three decoding calls
    // must refuse.
    for (size_t i = f.headerIsReadable ? 1 : 0; i < std::size(calls); ++i) {
        SCOPED_TRACE(i);
        try {
            calls[i]();
            ADD_FAILURE() << "no exception";
        } catch (const EImageError& e) {
            // Only the first line is compared; a second line with libjpeg's reason may follow.
            EXPECT_EQ(e.message().section(QLatin1Char('\n'), 0, 0), f.message) << e.what();
        }
    }
}

// Cuts the encoded file at its first FF DA plus extra bytes: 0 cuts just before the scan marker, 7
// inside the scan header.
QByteArray cutAtScan(int extra)
{
    const QByteArray jpeg = TestPictures::jpeg(64, 48);
    return jpeg.left(jpeg.indexOf("\xFF\xDA") + extra);
}

const QString NotJpeg = QStringLiteral("JPEG画像として読み込めません。");
const QString ZeroSize = QStringLiteral("画像の幅または高さが0です。");

INSTANTIATE_TEST_SUITE_P(
    Files, JpegDecoderRefuses,
    testing::Values(
        BadFile{"Empty", [] { return QByteArray(); }, NotJpeg, false},
        BadFile{"NotAJpeg", [] { return QByteArray("GIF89a\x01\0\x01\0\0\0\0;", 14); }, NotJpeg,
                false},
        BadFile{"OnlySoi", [] { return QByteArray("\xFF\xD8", 2); }, NotJpeg, false},
        BadFile{"CutInsideTables", [] { return TestPictures::jpeg(64, 48).left(80); }, NotJpeg,
                false},
        BadFile{"CutBeforeTheScan", [] { return cutAtScan(0); }, NotJpeg, false},
        BadFile{"CutInsideTheScanHeader", [] { return cutAtScan(7); }, NotJpeg, false},
        BadFile{"ZeroWidth",
                [] { return JpegBytes::withFrameSize(TestPictures::jpeg(64, 48), 0, 48); },
                ZeroSize, false},
        BadFile{"ZeroHeight",
                [] { return JpegBytes::withFrameSize(TestPictures::jpeg(64, 48), 64, 0); },
                ZeroSize, false},
        BadFile{"PixelBomb",
                [] { return JpegBytes::withFrameSize(TestPictures::jpeg(64, 48), 20000, 20000); },
                QStringLiteral("画像が大きすぎます（20000×20000ピクセル）。"), false},
        BadFile{"TooManyScans",
                [] { return JpegBytes::withScans(TestPictures::progressiveJpeg(32, 32), 600); },
                QStringLiteral("プログレッシブJPEGのスキャン数が多すぎます。"), true},
        BadFile{"Cmyk", [] { return TestPictures::cmykJpeg(32, 32); },
                QStringLiteral("CMYKのJPEG画像には対応していません。"), true}),
    [](const testing::TestParamInfo<BadFile>& info) { return info.param.name; });

// libjpeg's own words follow on a second line for whoever looks into the file.
TEST(JpegDecoder, BrokenFileMessageCarriesLibjpegsReason)
{
    try {
        JpegDecoder::decode(QByteArray("GIF89a", 6));
        FAIL() << "no exception";
    } catch (const EImageError& e) {
        const QStringList lines = e.message().split(QLatin1Char('\n'));
        // Exactly two lines: the user's message, then libjpeg's reason, which must not be empty.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_FALSE(lines[1].isEmpty());
    }
}

} // namespace
