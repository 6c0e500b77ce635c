#pragma once

#include "report/ReportPage.h"

#include <QList>

// The content of a report: its pages with their bands and objects.
struct ReportTemplate
{
    QList<ReportPage> pages;

    bool operator==(const ReportTemplate&) const = default;

    // A new report: one A4 portrait page, 10 mm margins, Arial 13 pixels, and
    // an empty master-data band on the given data set.
    static ReportTemplate newReport(const QString& dataSetName);
};
