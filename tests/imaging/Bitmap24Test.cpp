// Bitmap24: size limits and the conversions to and from QImage.
#include "imaging/Bitmap24.h"
#include "imaging/EImageError.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {

// A 3x2 bitmap of six different colours, given as red, green, blue.
const QRgb Colours[2][3] = {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
                            {qRgb(10, 20, 30), qRgb(200, 150, 100), qRgb(255, 255, 255)}};

// Writes each pixel as blue, green, red bytes, the order in which Bitmap24 holds them. toQImage
// must reverse that order to match Colours.
Bitmap24 sixColours()
{
    Bitmap24 out(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Pixel x of a row starts x*3 bytes into it; row() gives the start of row y.
            uint8_t* p = out.row(y) + x * 3;
            p[0] = uint8_t(qBlue(Colours[y][x]));
            p[1] = uint8_t(qGreen(Colours[y][x]));
            p[2] = uint8_t(qRed(Colours[y][x]));
        }
    return out;
}

TEST(Bitmap24, IsZeroFilledAndPacked)
{
    const Bitmap24 b(5, 3);
    // 5 x 3 pixels at 3 bytes each is 45 bytes.
    EXPECT_EQ(b.byteCount(), 5 * 3 * 3);
    // Row 1 starts 5*3 = 15 bytes in, so rows are packed with no padding for alignment.
    EXPECT_EQ(b.row(1), b.bits() + 15);
    EXPECT_EQ(std::count(b.bits(), b.bits() + b.byteCount(), 0), b.byteCount());
    EXPECT_FALSE(b.isEmpty());
    // Zero width makes the bitmap empty even with a height of 7.
    EXPECT_TRUE(Bitmap24(0, 7).isEmpty());
    EXPECT_TRUE(Bitmap24().isEmpty());
}

TEST(Bitmap24, RefusesNegativeAndOverLimitSizes)
{
    EXPECT_THROW(Bitmap24(-1, 10), EImageError);
    EXPECT_THROW(Bitmap24(10, -1), EImageError);
    // 400 million pixels: refused before 1.2 GB is asked for.
    try {
        Bitmap24(20000, 20000);
        // Reached only if the constructor returns instead of throwing.
        FAIL() << "no exception";
    } catch (const EImageError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("画像が大きすぎます"))) << e.what();
    }
}

TEST(Bitmap24, ToQImageSwapsBlueAndRed)
{
    const QImage image = sixColours().toQImage();
    // RGB888 stores red first, so a swap that is missing or done twice makes every exact pixel
    // comparison below fail except where red equals blue.
    ASSERT_EQ(image.format(), QImage::Format_RGB888);
    ASSERT_EQ(image.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.pixel(x, y), Colours[y][x]) << x << "," << y;
    // An empty bitmap converts to a null QImage rather than a zero-sized one.
    EXPECT_TRUE(Bitmap24().toQImage().isNull());
}

class Bitmap24FromFormat : public testing::TestWithParam<QImage::Format>
{
};

TEST_P(Bitmap24FromFormat, KeepsEveryColour)
{
    const Bitmap24 original = sixColours();
    // A round trip through each format, including alpha and 16-bit-per-channel ones, must give
    // back the very same bytes.
    const QImage image = original.toQImage().convertToFormat(GetParam());
    EXPECT_EQ(Bitmap24::fromQImage(image), original);
}

INSTANTIATE_TEST_SUITE_P(Formats, Bitmap24FromFormat,
                         testing::Values(QImage::Format_RGB888, QImage::Format_BGR888,
                                         QImage::Format_RGB32, QImage::Format_ARGB32,
                                         QImage::Format_RGBX8888, QImage::Format_RGBA64),
                         [](const testing::TestParamInfo<QImage::Format>& info) {
                             // Readable test names; the default branch covers RGBA64, the only
                             // value left in the list.
                             switch (info.param) {
                             case QImage::Format_RGB888:
                                 return "RGB888";
                             case QImage::Format_BGR888:
                                 return "BGR888";
                             case QImage::Format_RGB32:
                                 return "RGB32";
                             case QImage::Format_ARGB32:
                                 return "ARGB32";
                             case QImage::Format_RGBX8888:
                                 return "RGBX8888";
                             default:
                                 return "RGBA64";
                             }
                         });

TEST(Bitmap24, FromGreyImageIsGrey)
{
    QImage grey(2, 1, QImage::Format_Grayscale8);
    // 17 and 230 are 0x11 and 0xE6 in the expected bytes; each grey value becomes three equal
    // bytes.
    grey.scanLine(0)[0] = 17;
    grey.scanLine(0)[1] = 230;
    const Bitmap24 b = Bitmap24::fromQImage(grey);
    ASSERT_EQ(b.byteCount(), 6);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b.bits()), 6),
              QByteArray("\x11\x11\x11\xE6\xE6\xE6", 6));
    // A null image gives an empty bitmap rather than an exception.
    EXPECT_TRUE(Bitmap24::fromQImage(QImage()).isEmpty());
}

} // namespace
