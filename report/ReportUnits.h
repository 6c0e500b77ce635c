#pragma once

// The engine's own length unit is the 96-dots-per-inch pixel; pages and
// prepared reports work in millimetres.
namespace ReportUnits {
inline constexpr double PixelsPerMm = 3.77953;
// Text is measured once with fonts this many times larger than their nominal
// pixel size, so line breaks do not depend on the hinting of small sizes.
inline constexpr double ReferenceScale = 10.0;
inline constexpr double ReferenceUnitsPerMm = PixelsPerMm * ReferenceScale;

constexpr double mmToPx(double mm)
{
    return mm * PixelsPerMm;
}
constexpr double pxToMm(double px)
{
    return px / PixelsPerMm;
}
} // namespace ReportUnits
