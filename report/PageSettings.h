#pragma once

#include "report/ReportEnums.h"
#include "report/ReportTemplate.h"

// Paper, margins and columns as the page setup edits them, in millimetres.
struct PageSettings
{
    double paperWidth = 210;
    double paperHeight = 297;
    PageOrientation orientation = PageOrientation::Portrait;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
    int columns = 1;
    double columnWidth = 0; // 0: the printable width shared evenly

    static PageSettings of(const ReportPage& page);
    void applyTo(ReportPage& page) const;
    void applyTo(ReportTemplate& tpl) const;
};
