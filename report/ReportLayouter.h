#pragma once

#include "report/PreparedReport.h"
#include "report/ReportTemplate.h"

#include <QDateTime>

class ReportData;

// Lays out a template over data into a prepared report. The page count is
// filled in after the layout; where it can change the layout (a growing memo
// holding [TOTALPAGES#]) the layout runs again until the count is stable.
class ReportLayouter
{
public:
    static constexpr int MaxPasses = 5;

    static PreparedReport layout(const ReportTemplate& tpl, ReportData* data, const QDateTime& now);
};
