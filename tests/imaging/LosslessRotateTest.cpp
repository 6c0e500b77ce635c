// rotateJpegLossless: turns without loss, drops the extra markers, and hands back the files it
// cannot turn perfectly or safely.
#include "JpegBytes.h"
#include "TestPictures.h"

#include "imaging/JpegDecoder.h"
#include "imaging/LosslessRotate.h"
#include "imaging/RotateBitmap.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// withExif places its Exif block in an APP1 segment, so its presence marks that block.
bool hasApp1(const QByteArray& jpeg)
{
    return JpegBytes::markersBeforeScan(jpeg).contains(0xE1);
}

TEST(LosslessRotate, FourClockwiseTurnsGiveBackTheSamePixels)
{
    const QByteArray original = TestPictures::jpeg(64, 48); // 4x3 MCUs of 16x16
    const Bitmap24 pixels = JpegDecoder::decode(original);
    QByteArray jpeg = original;
    for (int turn = 1; turn <= 4; ++turn) {
        SCOPED_TRACE(turn);
        // Each turn is applied to the previous turn's output.
        const std::optional<QByteArray> turned = rotateJpegLossless(jpeg, 0);
        ASSERT_TRUE(turned.has_value());
        const JpegHeader header = JpegDecoder::readHeader(*turned);
        // Odd turns swap the sides: 64x48 becomes 48x64.
        EXPECT_EQ(header.width, turn % 2 ? 48 : 64);
        EXPECT_EQ(header.height, turn % 2 ? 64 : 48);
        EXPECT_FALSE(header.progressive);
        EXPECT_FALSE(hasApp1(*turned));
        jpeg = *turned;
    }
    // After four turns the decoded pixels must equal the original decode exactly.
    EXPECT_EQ(JpegDecoder::decode(jpeg), pixels);
}

class LosslessRotateDirections : public testing::TestWithParam<int>
{
};

// The turned file shows the decoded picture turned the same way. Not byte for byte: libjpeg's
// inverse DCT and chroma upsampling round a little differently on the turned blocks.
TEST_P(LosslessRotateDirections, TurnsTheWayRotateBitmapDoes)
{
    const QByteArray jpeg = TestPictures::jpeg(64, 48);
    // The decoded picture turned by RotateBitmap with the same code gives the expected result.
    Bitmap24 expected = JpegDecoder::decode(jpeg);
    RotateBitmap(expected, GetParam());
    const std::optional<QByteArray> turned = rotateJpegLossless(jpeg, GetParam());
    ASSERT_TRUE(turned.has_value());
    const Bitmap24 actual = JpegDecoder::decode(*turned);
    EXPECT_LT(TestPictures::meanDifference(actual, expected), 1.0);
    EXPECT_LE(TestPictures::maxDifference(actual, expected), 8);
}

// Code 0 turns clockwise and 2 counter-clockwise; code 1 throws, as the last test shows.
INSTANTIATE_TEST_SUITE_P(Codes, LosslessRotateDirections, testing::Values(0, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "Clockwise" : "CounterClockwise";
                         });

TEST(LosslessRotate, DropsExifAndKeepsThePicture)
{
    const QByteArray plain = TestPictures::jpeg(64, 48);
    const QByteArray withExif = JpegBytes::withExif(plain);
    ASSERT_TRUE(hasApp1(withExif));
    const std::optional<QByteArray> turned = rotateJpegLossless(withExif, 2);
    ASSERT_TRUE(turned.has_value());
    EXPECT_FALSE(hasApp1(*turned));
    EXPECT_FALSE(turned->contains("Exif"));
    // Compared with turning the file without Exif, so dropping the block must change nothing else.
    EXPECT_EQ(JpegDecoder::decode(*turned), JpegDecoder::decode(*rotateJpegLossless(plain, 2)));
}

TEST(LosslessRotate, ProgressiveInputGivesASequentialFile)
{
    const QByteArray progressive = TestPictures::progressiveJpeg(64, 48);
    ASSERT_TRUE(JpegDecoder::readHeader(progressive).progressive);
    const std::optional<QByteArray> turned = rotateJpegLossless(progressive, 0);
    ASSERT_TRUE(turned.has_value());
    EXPECT_FALSE(JpegDecoder::readHeader(*turned).progressive);
    // The progressive file's scans come back as a single scan.
    EXPECT_EQ(JpegBytes::scanCount(*turned), 1);
}

struct Refused
{
    const char* name;
    std::function<QByteArray()> bytes;
};

void PrintTo(const Refused& row, std::ostream* out)
{
    *out << row.name;
}

class LosslessRotateRefuses : public testing::TestWithParam<Refused>
{
};

TEST_P(LosslessRotateRefuses, SoTheCallerDecodesInstead)
{
    const QByteArray bytes = GetParam().bytes();
    // Both directions refuse with an empty result rather than an exception.
    EXPECT_FALSE(rotateJpegLossless(bytes, 0).has_value());
    EXPECT_FALSE(rotateJpegLossless(bytes, 2).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Files, LosslessRotateRefuses,
    testing::Values(
        Refused{"PartialMcus", [] { return TestPictures::jpeg(65, 47); }},
        Refused{"NotAJpeg", [] { return QByteArray("not a picture at all"); }},
        Refused{"Empty", [] { return QByteArray(); }},
        Refused{"CutInsideTables", [] { return TestPictures::jpeg(64, 48).left(80); }},
        Refused{"PixelBomb",
                [] { return JpegBytes::withFrameSize(TestPictures::jpeg(64, 48), 20000, 20000); }},
        Refused{"TooManyScans",
                [] { return JpegBytes::withScans(TestPictures::progressiveJpeg(32, 32), 600); }}),
    [](const testing::TestParamInfo<Refused>& info) { return info.param.name; });

TEST(LosslessRotate, RefusesUnknownDirections)
{
    // An unknown code throws std::invalid_argument instead of returning an empty result.
    EXPECT_THROW(rotateJpegLossless(TestPictures::jpeg(16, 16), 1), std::invalid_argument);
}

} // namespace
