#pragma once

#include "report/PreparedReport.h"
#include "report/ReportTemplate.h"

#include <QDateTime>

#include <functional>

class ReportData;

// Lays out a template over data into a prepared report. The page count is
// filled in after the layout; where it can change the layout (a growing memo
// holding [TOTALPAGES#]) the layout runs again until the count is stable.
class ReportLayouter
{
public:
    static constexpr int MaxPasses = 5;

    // Told the number of records laid out so far in the current pass; false
    // stops the layout with ReportCancelled.
    using Progress = std::function<bool(int records)>;

    static PreparedReport layout(const ReportTemplate& tpl, ReportData* data, const QDateTime& now,
                                 const Progress& progress = {});
};
