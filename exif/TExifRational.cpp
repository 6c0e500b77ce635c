#include "exif/TExifRational.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

void TExifRational::SetValue(qint32 ANamerator, qint32 ADenominator)
{
    FNamerator = ANamerator;
    FDenominator = ADenominator;
}

void TExifRational::SetFromData(const char* Data)
{
    std::memcpy(&FNamerator, Data, 4);
    std::memcpy(&FDenominator, Data + 4, 4);
}

QString TExifRational::Text() const
{
    const bool negative = (FNamerator < 0) != (FDenominator < 0);
    return QStringLiteral("%1%2/%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(std::llabs(qint64(FNamerator)))
        .arg(std::llabs(qint64(FDenominator)));
}

double TExifRational::Value() const
{
    if (FDenominator == 0)
        throw std::domain_error(FNamerator == 0 ? "Invalid floating point operation"
                                                : "Floating point division by zero");
    return double(FNamerator) / double(FDenominator);
}
