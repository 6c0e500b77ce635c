#include "report/PageSettings.h"

PageSettings PageSettings::of(const ReportPage& page)
{
    return {page.paperWidth,  page.paperHeight,  page.orientation, page.marginLeft, page.marginTop,
            page.marginRight, page.marginBottom, page.columns,     page.columnWidth};
}

void PageSettings::applyTo(ReportPage& page) const
{
    page.paperWidth = paperWidth;
    page.paperHeight = paperHeight;
    page.orientation = orientation;
    page.marginLeft = marginLeft;
    page.marginTop = marginTop;
    page.marginRight = marginRight;
    page.marginBottom = marginBottom;
    // Positions set for other columns no longer hold: columns then follow
    // one another at the column width. Assigned an empty list rather than
    // cleared: Qt 6.4 compares an emptied list with a never-filled one by
    // memcmp on a null pointer.
    if (columns != page.columns || !qFuzzyCompare(columnWidth + 1, page.columnWidth + 1))
        page.columnPositions = {};
    page.columns = columns;
    page.columnWidth = columnWidth;
}

void PageSettings::applyTo(ReportTemplate& tpl) const
{
    for (auto& page : tpl.pages)
        applyTo(page);
}
