// JpegEncoder: the kind of file it writes, and that the picture survives.
#include "JpegBytes.h"
#include "TestPictures.h"

#include "imaging/EImageError.h"
#include "imaging/JpegDecoder.h"
#include "imaging/JpegEncoder.h"

#include <gtest/gtest.h>

namespace {

TEST(JpegEncoder, WritesBaselineColourWithOnlyTheJfifHeader)
{
    // Quality 85 is passed explicitly here; other calls rely on the default.
    const QByteArray jpeg = JpegEncoder::encode(TestPictures::gradient(70, 45), 85);
    const JpegHeader header = JpegDecoder::readHeader(jpeg);
    EXPECT_EQ(header.width, 70);
    EXPECT_EQ(header.height, 45);
    EXPECT_FALSE(header.progressive);
    EXPECT_EQ(header.components, 3);

    const QList<int> markers = JpegBytes::markersBeforeScan(jpeg);
    EXPECT_TRUE(markers.contains(0xC0)) << "no SOF0 (baseline) frame";
    // Any APPn other than APP0, and any COM (0xFE), fails the test.
    for (const int m : markers) {
        const bool app = m >= 0xE0 && m <= 0xEF;
        EXPECT_FALSE(app && m != 0xE0) << "APP" << (m - 0xE0) << " written";
        EXPECT_NE(m, 0xFE) << "comment written";
    }
    EXPECT_EQ(markers.first(), 0xE0);
    // SOI (2 bytes), FF E0 (2) and the length (2) put the identifier at offset 6; it is five bytes
    // with its terminating zero.
    EXPECT_EQ(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
}

TEST(JpegEncoder, PictureSurvivesAndQualityCounts)
{
    const Bitmap24 original = TestPictures::gradient(96, 64);
    const QByteArray fine = JpegEncoder::encode(original, 95);
    const QByteArray coarse = JpegEncoder::encode(original, 20);
    // A lower quality must give a smaller file, or the setting is ignored.
    EXPECT_LT(coarse.size(), fine.size());
    const Bitmap24 decoded = JpegDecoder::decode(fine);
    EXPECT_LT(TestPictures::meanDifference(decoded, original), 1.5);
    EXPECT_LE(TestPictures::maxDifference(decoded, original), 12);
}

TEST(JpegEncoder, QtReadsWhatItWrites)
{
    const Bitmap24 original = TestPictures::twoColours(32, 16);
    // Read by Qt's own reader rather than JpegDecoder, so a channel swap shared by our encoder and
    // decoder cannot cancel out.
    const QImage image = QImage::fromData(JpegEncoder::encode(original), "JPEG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(32, 16));
    // Red on the left and blue on the right, not the other way round.
    EXPECT_GT(qRed(image.pixel(2, 8)), 230);
    EXPECT_LT(qBlue(image.pixel(2, 8)), 25);
    EXPECT_GT(qBlue(image.pixel(29, 8)), 230);
    EXPECT_LT(qRed(image.pixel(29, 8)), 25);
}

TEST(JpegEncoder, RefusesAnEmptyBitmap)
{
    try {
        // Zero width is refused with the same message the decoder gives for a zero-sized frame.
        JpegEncoder::encode(Bitmap24(0, 10));
        FAIL() << "no exception";
    } catch (const EImageError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("画像の幅または高さが0です。"));
    }
}

} // namespace
