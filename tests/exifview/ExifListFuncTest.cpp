// The report's number and value texts.
#include "exifview/ExifListFunc.h"

#include <gtest/gtest.h>

using namespace ExifListFunc;

// DecimalText keeps up to 15 significant digits and drops trailing zeros; below 0.00001, and from
// 1e15 upward, it switches to an E form with no padded exponent, as 9.9E-6 and 1E+15 show.
TEST(ExifListFunc, DecimalText)
{
    const struct
    {
        double Value;
        const char* Text;
    } cases[] = {
        {28.0 / 10, "2.8"},
        {180.0 / 10, "18"},
        {-2.0 / 3, "-0.666666666666667"},
        {1.0 / 3, "0.333333333333333"},
        {2913.0 / 100, "29.13"},
        {0, "0"},
        {0.00001, "0.00001"},
        {0.0000099, "9.9E-6"},
        {1e-6, "1E-6"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {4294967295.0, "4294967295"},
        {0.5, "0.5"},
        {125, "125"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalText(c.Value), QString::fromUtf8(c.Text)) << c.Value;
}

// -1 gives an empty text; an unknown value prints its low byte as a signed number, so 255 shows -1
// and 256 shows 0, yet 256 is still handled as unknown rather than as 0.
TEST(ExifListFunc, WhiteBalanceModeToText)
{
    EXPECT_EQ(WhiteBalanceModeToText(-1), "");
    EXPECT_EQ(WhiteBalanceModeToText(0), QString::fromUtf8("自動"));
    EXPECT_EQ(WhiteBalanceModeToText(1), QString::fromUtf8("マニュアル"));
    EXPECT_EQ(WhiteBalanceModeToText(2), "[Unrecognised value (2)]");
    EXPECT_EQ(WhiteBalanceModeToText(255), "[Unrecognised value (-1)]");
    EXPECT_EQ(WhiteBalanceModeToText(256), "[Unrecognised value (0)]");
}

// Gaps in the table (5, 16) and values past 24, other than 255, give ----.
TEST(ExifListFunc, LightSourceTable)
{
    const struct
    {
        int Value;
        const char* Text;
    } cases[] = {{0, "不明"},
                 {3, "タングステン（白熱電球）"},
                 {5, "----"},
                 {16, "----"},
                 {17, "標準光A"},
                 {23, "D50"},
                 {24, "ISOスタジオ・タングステン"},
                 {25, "----"},
                 {255, "その他"},
                 {256, "----"}};
    for (const auto& c : cases)
        EXPECT_EQ(LightSourceText(c.Value), QString::fromUtf8(c.Text)) << c.Value;
}
