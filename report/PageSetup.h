#pragma once

#include "report/ReportEnums.h"

// Paper, margins and columns of a page in millimetres: what the page setup edits.
struct PageSetup
{
    double paperWidth = 210; // turned by the orientation
    double paperHeight = 297;
    PageOrientation orientation = PageOrientation::Portrait;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
    int columns = 1;
    double columnWidth = 0; // 0: the printable width divided by the columns

    bool operator==(const PageSetup&) const = default;
};
