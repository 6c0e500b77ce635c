// RotateBitmap: where each pixel goes, and round trips over sizes that do and do not fill
// whole tiles.
#include "TestPictures.h"

#include "imaging/RotateBitmap.h"

#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A 4x2 bitmap whose pixel (x, y) is (x, y, 9) in bytes, so each pixel says where it came from.
Bitmap24 labelled4x2()
{
    Bitmap24 out(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = out.row(y) + x * 3;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 9;
        }
    return out;
}

// Source pixel (x, y) of the 4x2 picture, as found at (atX, atY) of the turned one.
struct Move
{
    const char* name;
    int direction;
    int x, y;
    int atX, atY;
};

void PrintTo(const Move& row, std::ostream* out)
{
    *out << row.name;
}

class RotateBitmapMoves : public testing::TestWithParam<Move>
{
};

TEST_P(RotateBitmapMoves, PutsThePixelWhereExpected)
{
    const Move& m = GetParam();
    Bitmap24 b = labelled4x2();
    Bitmap24& result = RotateBitmap(b, m.direction);
    EXPECT_EQ(&result, &b);
    ASSERT_EQ(b.width(), 2);
    ASSERT_EQ(b.height(), 4);
    const uint8_t* p = b.row(m.atY) + m.atX * 3;
    EXPECT_EQ(p[0], m.x);
    EXPECT_EQ(p[1], m.y);
    EXPECT_EQ(p[2], 9);
}

// Clockwise, (x, y) goes to column H-1-y of row x; counter-clockwise to column y of row W-1-x.
INSTANTIATE_TEST_SUITE_P(FourByTwo, RotateBitmapMoves,
                         testing::Values(Move{"ClockwiseTopLeftToTopRight", 0, 0, 0, 1, 0},
                                         Move{"ClockwiseTopRightToBottomRight", 0, 3, 0, 1, 3},
                                         Move{"ClockwiseBottomLeftToTopLeft", 0, 0, 1, 0, 0},
                                         Move{"ClockwiseInner", 0, 2, 1, 0, 2},
                                         Move{"CounterTopLeftToBottomLeft", 2, 0, 0, 0, 3},
                                         Move{"CounterTopRightToTopLeft", 2, 3, 0, 0, 0},
                                         Move{"CounterBottomLeftToBottomRight", 2, 0, 1, 1, 3},
                                         Move{"CounterInner", 2, 2, 1, 1, 1}),
                         [](const testing::TestParamInfo<Move>& info) { return info.param.name; });

class RotateBitmapSizes : public testing::TestWithParam<QSize>
{
};

TEST_P(RotateBitmapSizes, ClockwiseThenCounterGivesBackTheBitmap)
{
    const Bitmap24 original = TestPictures::gradient(GetParam().width(), GetParam().height());
    Bitmap24 b = original;
    RotateBitmap(b, 0);
    EXPECT_EQ(b.width(), original.height());
    EXPECT_EQ(b.height(), original.width());
    RotateBitmap(b, 2);
    EXPECT_EQ(b, original);
}

TEST_P(RotateBitmapSizes, FourClockwiseTurnsGiveBackTheBitmap)
{
    const Bitmap24 original = TestPictures::gradient(GetParam().width(), GetParam().height());
    Bitmap24 b = original;
    for (int i = 0; i < 4; ++i)
        RotateBitmap(b, 0);
    EXPECT_EQ(b, original);
}

// Two clockwise turns are a half turn: pixel (x, y) ends at (W-1-x, H-1-y). Checked over every
// pixel, so a tile edge that drops or repeats a pixel shows even where round trips would hide it.
TEST_P(RotateBitmapSizes, TwoTurnsAreAHalfTurn)
{
    const Bitmap24 original = TestPictures::gradient(GetParam().width(), GetParam().height());
    Bitmap24 b = original;
    RotateBitmap(RotateBitmap(b, 0), 0);
    ASSERT_EQ(b.width(), original.width());
    const int w = original.width(), h = original.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(0,
                      std::memcmp(b.row(h - 1 - y) + (w - 1 - x) * 3, original.row(y) + x * 3, 3))
                << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, RotateBitmapSizes,
                         testing::Values(QSize(1, 1), QSize(1, 7), QSize(5, 3), QSize(64, 64),
                                         QSize(65, 63), QSize(130, 67), QSize(200, 1)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

TEST(RotateBitmap, EmptyBitmapStaysEmpty)
{
    Bitmap24 b(0, 5);
    RotateBitmap(b, 0);
    EXPECT_EQ(b.width(), 5);
    EXPECT_EQ(b.height(), 0);
}

TEST(RotateBitmap, UnknownDirectionLeavesTheBitmapAlone)
{
    const Bitmap24 original = labelled4x2();
    Bitmap24 b = original;
    EXPECT_THROW(RotateBitmap(b, 1), std::invalid_argument);
    EXPECT_EQ(b, original);
}

} // namespace
