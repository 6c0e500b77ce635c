/*
 * Holds a numerator and a denominator in 64-bit fields: SetFromData widens the two 32-bit words of
 * a data item, Text prints the pair, and Value divides them.
 */
#include "exif/TExifRational.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

void TExifRational::SetValue(qint64 ANamerator, qint64 ADenominator)
{
    FNamerator = ANamerator;
    FDenominator = ADenominator;
}

void TExifRational::SetFromData(const char* Data, bool Signed)
{
    quint32 n, d;
    std::memcpy(&n, Data, 4);
    std::memcpy(&d, Data + 4, 4);
    // Going through qint32 sign-extends, so the word 0xFFFFFFFF becomes -1 when Signed and
    // 4294967295 when not.
    FNamerator = Signed ? qint64(qint32(n)) : qint64(n);
    FDenominator = Signed ? qint64(qint32(d)) : qint64(d);
}

QString TExifRational::Text() const
{
    // The sign is worked out once from both fields, so -3/4 and 3/-4 both print "-3/4" and -3/-4
    // prints "3/4".
    const bool negative = (FNamerator < 0) != (FDenominator < 0);
    return QStringLiteral("%1%2/%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(std::llabs(FNamerator))
        .arg(std::llabs(FDenominator));
}

double TExifRational::Value() const
{
    if (FDenominator == 0)
        throw std::domain_error(FNamerator == 0 ? "Invalid floating point operation"
                                                : "Floating point division by zero");
    return double(FNamerator) / double(FDenominator);
}
