#pragma once

#include <QString>
#include <QtGlobal>

// A rational value of an Exif entry. TExifInfo keeps one and hands it out by reference from
// every rational getter, so reading a second rational property changes what the first returned.
// The two numbers are held in 64 bits, so that an unsigned RATIONAL (0 to 4294967295) and a
// signed SRATIONAL keep their values.
class TExifRational
{
public:
    TExifRational() = default;
    TExifRational(qint64 ANamerator, qint64 ADenominator)
        : FDenominator(ADenominator), FNamerator(ANamerator)
    {
    }

    qint64 Namerator() const { return FNamerator; }
    qint64 Denominator() const { return FDenominator; }
    void SetValue(qint64 ANamerator, qint64 ADenominator);
    // Loads the numerator and the denominator from an 8-byte data item (two 32-bit values
    // in host order, as TEntryItem keeps them), read as signed (SRATIONAL) or unsigned
    // (RATIONAL) numbers.
    void SetFromData(const char* Data, bool Signed = true);
    void Assign(const TExifRational& Source) { SetValue(Source.FNamerator, Source.FDenominator); }

    // "n/d" of the absolute values, with "-" in front when exactly one of them is negative.
    QString Text() const;
    // Namerator / Denominator; raises std::domain_error when Denominator is 0.
    double Value() const;

private:
    qint64 FDenominator = 0;
    qint64 FNamerator = 0;
};
