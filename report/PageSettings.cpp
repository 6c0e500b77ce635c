#include "report/PageSettings.h"

PageSettings PageSettings::of(const ReportPage& page)
{
    return {page.paperWidth, page.paperHeight, page.orientation, page.marginLeft,
            page.marginTop,  page.marginRight, page.marginBottom};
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
}

void PageSettings::applyTo(ReportTemplate& tpl) const
{
    for (auto& page : tpl.pages)
        applyTo(page);
}
