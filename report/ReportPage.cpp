#include "report/ReportPage.h"

#include <algorithm>

QSizeF ReportPage::paperSize() const
{
    return orientation == PageOrientation::Portrait ? QSizeF(paperWidth, paperHeight)
                                                    : QSizeF(paperHeight, paperWidth);
}

double ReportPage::printableWidth() const
{
    return paperSize().width() - marginLeft - marginRight;
}

double ReportPage::printableHeight() const
{
    return paperSize().height() - marginTop - marginBottom;
}

double ReportPage::effectiveColumnWidth() const
{
    const int n = std::max(1, columns);
    if (columnWidth > 0)
        return columnWidth;
    return printableWidth() / n;
}

double ReportPage::columnPosition(int column) const
{
    if (column < columnPositions.size())
        return columnPositions[column];
    return column * effectiveColumnWidth();
}

const ReportBand* ReportPage::findBand(BandKind kind) const
{
    for (const auto& band : bands)
        if (band.kind == kind)
            return &band;
    return nullptr;
}

const ReportBand* ReportPage::findBand(const QString& bandName) const
{
    for (const auto& band : bands)
        if (band.name == bandName)
            return &band;
    return nullptr;
}
