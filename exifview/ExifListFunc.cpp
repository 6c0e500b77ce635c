/*
 * Turns values into the texts of the detail report. DecimalText rounds through printf's "%e" to 15
 * significant digits, strips the digit string and places the decimal point itself; the two other
 * functions map codes to labels.
 */
#include "exifview/ExifListFunc.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ExifListFunc {

QString DecimalText(double Value)
{
    // -0 also equals 0 and prints "0"; infinity and NaN are left to QString::number.
    if (Value == 0 || !std::isfinite(Value))
        return Value == 0 ? QStringLiteral("0") : QString::number(Value);
    // 15 significant digits after rounding: d.dddddddddddddde±x
    char buffer[40];
    // For example 1234.5 prints "1.23450000000000e+03": the loop keeps the digits
    // "123450000000000" and atoi reads the exponent 3.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(Value));
    QString digits;
    for (const char* p = buffer; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits += QLatin1Char(*p);
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    // Trailing zeros go but one digit always stays: "123450000000000" becomes "12345".
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    const QString point = QLocale().decimalPoint();
    QString text;
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            // Negative exponent: 0.004 has digits "4" and exponent -3, giving "0.", two zeros and
            // "4", that is "0.004".
            text = QStringLiteral("0") + point + QString(-exponent - 1, QLatin1Char('0')) + digits;
        } else if (digits.size() <= exponent + 1) {
            // All digits lie before the point: 250 has digits "25" and exponent 2, padded to
            // "250".
            text = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
        } else {
            // The point splits the digits: "12345" with exponent 3 gives "1234.5".
            text = digits.left(exponent + 1) + point + digits.mid(exponent + 1);
        }
    } else {
        // Outside the plain range: 1.5e20 gives "1.5E+20", 1e-6 gives "1E-6".
        text = digits.left(1);
        if (digits.size() > 1)
            text += point + digits.mid(1);
        text += QStringLiteral("E") + (exponent < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
                QString::number(std::abs(exponent));
    }
    return Value < 0 ? QStringLiteral("-") + text : text;
}

QString WhiteBalanceModeToText(int Mode)
{
    switch (Mode) {
    case -1:
        return {};
    case 0:
        return QStringLiteral("自動");
    case 1:
        return QStringLiteral("マニュアル");
    default:
        // Only the low byte is shown, read as signed: a Mode of 255 or 0x1FF both give
        // "[Unrecognised value (-1)]".
        return QStringLiteral("[Unrecognised value (%1)]").arg(int(qint8(Mode & 0xFF)));
    }
}

QString LightSourceText(int Value)
{
    switch (Value) {
    case 0:
        return QStringLiteral("不明");
    case 1:
        return QStringLiteral("昼光");
    case 2:
        return QStringLiteral("蛍光灯");
    case 3:
        return QStringLiteral("タングステン（白熱電球）");
    case 4:
        return QStringLiteral("フラッシュ");
    case 9:
        return QStringLiteral("晴れ");
    case 10:
        return QStringLiteral("曇り");
    case 11:
        return QStringLiteral("日陰");
    case 12:
        return QStringLiteral("昼光色蛍光灯");
    case 13:
        return QStringLiteral("中白色蛍光灯");
    case 14:
        return QStringLiteral("青白色蛍光灯");
    case 15:
        return QStringLiteral("白色蛍光灯");
    case 17:
        return QStringLiteral("標準光A");
    case 18:
        return QStringLiteral("標準光B");
    case 19:
        return QStringLiteral("標準光C");
    case 20:
        return QStringLiteral("D55");
    case 21:
        return QStringLiteral("D65");
    case 22:
        return QStringLiteral("D75");
    case 23:
        return QStringLiteral("D50");
    case 24:
        return QStringLiteral("ISOスタジオ・タングステン");
    case 255:
        return QStringLiteral("その他");
    default:
        return QStringLiteral("----");
    }
}

} // namespace ExifListFunc
