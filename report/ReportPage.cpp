/*
 * Derives a template page's geometry from its setup: the paper size after orientation, the room
 * inside the margins, and where each column starts.
 */
#include "report/ReportPage.h"

#include <algorithm>

// Stored column positions are dropped only when the column count or column width changes; a change
// of paper or margins keeps them. The width comparison adds 1 to both sides because qFuzzyCompare
// cannot compare against zero, and a width of 0 means the columns share the printable width.
void ReportPage::setSetup(const PageSetup& value)
{
    // Assigned an empty list rather than cleared: Qt 6.4 compares an emptied list with a
    // never-filled one by memcmp on a null pointer.
    if (value.columns != setup.columns ||
        !qFuzzyCompare(value.columnWidth + 1, setup.columnWidth + 1))
        columnPositions = {};
    setup = value;
}

QSizeF ReportPage::paperSize() const
{
    return setup.orientation == PageOrientation::Portrait
               ? QSizeF(setup.paperWidth, setup.paperHeight)
               : QSizeF(setup.paperHeight, setup.paperWidth);
}

double ReportPage::printableWidth() const
{
    return paperSize().width() - setup.marginLeft - setup.marginRight;
}

double ReportPage::printableHeight() const
{
    return paperSize().height() - setup.marginTop - setup.marginBottom;
}

double ReportPage::effectiveColumnWidth() const
{
    // A column count of zero or less is treated as one, so the division is never by zero. For
    // example, 190 mm printable width over 2 columns gives 95 mm.
    const int n = std::max(1, setup.columns);
    if (setup.columnWidth > 0)
        return setup.columnWidth;
    return printableWidth() / n;
}

double ReportPage::columnPosition(int column) const
{
    // Columns beyond the stored positions fall back to sitting side by side: with 95 mm columns,
    // column 2 starts 190 mm from the left margin.
    if (column < columnPositions.size())
        return columnPositions[column];
    return column * effectiveColumnWidth();
}

const ReportBand* ReportPage::findBand(BandKind kind) const
{
    // Returns the first matching band, or null. The pointer is valid only while bands is not
    // changed.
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
