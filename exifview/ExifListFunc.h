#pragma once

#include <QString>

// Value texts of the Exif detail report.
namespace ExifListFunc {

// A number as the report writes it: at most 15 significant digits, plain notation from a
// magnitude of 0.00001 up to 15 integer digits, else scientific ("1.5E+20", "1E-6"); no
// trailing zeros; the locale's decimal separator.
QString DecimalText(double Value);
// -1 gives "", 0 "自動", 1 "マニュアル"; any other value names its low byte as a signed number.
QString WhiteBalanceModeToText(int Mode);
// The report's own text of a LightSource value ("----" for values it does not name).
QString LightSourceText(int Value);

} // namespace ExifListFunc
