#pragma once

#include <QString>
#include <QtGlobal>

// A rational value of an Exif entry. TExifInfo keeps one and hands it out by reference from
// every rational getter, so reading a second rational property changes what the first returned.
class TExifRational
{
public:
    TExifRational() = default;
    TExifRational(qint32 ANamerator, qint32 ADenominator)
        : FDenominator(ADenominator), FNamerator(ANamerator)
    {
    }

    qint32 Namerator() const { return FNamerator; }
    qint32 Denominator() const { return FDenominator; }
    void SetValue(qint32 ANamerator, qint32 ADenominator);
    // Loads the numerator and the denominator from an 8-byte data item (two 32-bit values
    // in host order, as TEntryItem keeps them).
    void SetFromData(const char* Data);
    void Assign(const TExifRational& Source) { SetValue(Source.FNamerator, Source.FDenominator); }

    // "n/d" of the absolute values, with "-" in front when exactly one of them is negative.
    QString Text() const;
    // Namerator / Denominator; raises std::domain_error when Denominator is 0.
    double Value() const;

private:
    qint32 FDenominator = 0;
    qint32 FNamerator = 0;
};
