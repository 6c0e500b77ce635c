// ResizeBitmap: flat colour stays exact at any size, and reductions agree with Qt's.
#include "TestPictures.h"

#include "imaging/EImageError.h"
#include "imaging/ResizeBitmap.h"

#include <gtest/gtest.h>

namespace {

// Each parameter is a target size that the 37x23 flat bitmap is resized to.
class ResizeBitmapSizes : public testing::TestWithParam<QSize>
{
};

TEST_P(ResizeBitmapSizes, FlatColourStaysExact)
{
    Bitmap24 flat(37, 23);
    for (qsizetype i = 0; i < flat.byteCount(); i += 3) {
        flat.bits()[i] = 201;
        flat.bits()[i + 1] = 7;
        flat.bits()[i + 2] = 255;
    }
    // For a single flat colour, any weighted mean of source pixels is that same colour, so every
    // output byte must match exactly whatever the weights are. Only rounding drift or a badly
    // weighted edge could change a byte.
    const Bitmap24 out = ResizeBitmap(flat, GetParam().width(), GetParam().height());
    ASSERT_EQ(out.width(), GetParam().width());
    ASSERT_EQ(out.height(), GetParam().height());
    for (qsizetype i = 0; i < out.byteCount(); i += 3)
        ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(out.bits() + i), 3),
                  QByteArray("\xC9\x07\xFF", 3))
            << i;
}

// The sizes cover the identity size, reductions (36x22 is one pixel short, so each output pixel
// straddles two source pixels), a 1x1 collapse, an enlargement and a change along the height only.
INSTANTIATE_TEST_SUITE_P(Sizes, ResizeBitmapSizes,
                         testing::Values(QSize(37, 23), QSize(10, 7), QSize(1, 1), QSize(36, 22),
                                         QSize(80, 50), QSize(37, 3)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

TEST(ResizeBitmap, ReductionAgreesWithQtSmoothScaling)
{
    // A gradient gives every pixel a different value, so a misplaced or misweighted area shows up
    // against Qt's result.
    const Bitmap24 source = TestPictures::gradient(301, 199);
    for (const QSize size : {QSize(100, 66), QSize(150, 99), QSize(43, 170)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const Bitmap24 qt = Bitmap24::fromQImage(
            source.toQImage().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        const Bitmap24 ours = ResizeBitmap(source, size.width(), size.height());
        // Rounding may differ from Qt's, so the check allows a mean byte error below 1 and no
        // single byte more than 3 away.
        EXPECT_LT(TestPictures::meanDifference(ours, qt), 1.0);
        EXPECT_LE(TestPictures::maxDifference(ours, qt), 3);
    }
}

TEST(ResizeBitmap, EachPixelIsTheMeanOfItsArea)
{
    // 4x1 to 2x1: pixels (0,1) and (2,3) average; 3x1 to 2x1: the middle pixel is shared.
    Bitmap24 row(4, 1);
    const uint8_t values[] = {0, 0, 0, 100, 100, 100, 30, 30, 30, 50, 50, 50};
    std::copy(std::begin(values), std::end(values), row.bits());
    const Bitmap24 half = ResizeBitmap(row, 2, 1);
    // With the pairs averaged: (0 + 100) / 2 = 50 for the first pixel and (30 + 50) / 2 = 40 for
    // the second.
    EXPECT_EQ(half.bits()[0], 50);
    EXPECT_EQ(half.bits()[3], 40);

    Bitmap24 three(3, 1);
    std::copy(values, values + 9, three.bits());
    const Bitmap24 two = ResizeBitmap(three, 2, 1);
    EXPECT_EQ(two.bits()[0], 33); // (0 * 1 + 100 * 0.5) / 1.5
    EXPECT_EQ(two.bits()[3], 53); // (100 * 0.5 + 30 * 1) / 1.5
}

TEST(ResizeBitmap, RefusesSizesWithoutArea)
{
    // A zero width and a negative height must both be refused with EImageError.
    EXPECT_THROW(ResizeBitmap(Bitmap24(4, 4), 0, 4), EImageError);
    EXPECT_THROW(ResizeBitmap(Bitmap24(4, 4), 4, -2), EImageError);
}

} // namespace
