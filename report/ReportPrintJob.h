#pragma once

#include "report/PreparedReport.h"
#include "report/ReportCancelled.h"

class QPrinter;

// Prints prepared pages on a printer as the user set it up in the print
// dialog: its paper, orientation and page range are kept. Each page starts at
// the paper's top left corner and is reduced to fit a smaller paper.
class ReportPrintJob
{
public:
    struct Range
    {
        int from = 0; // 0-based, inclusive
        int to = -1;
    };

    // The pages the printer's range asks for: all, from..to, or the current one.
    static Range rangeOf(const QPrinter& printer, int currentPage, int pageCount);

    // Throws ReportError when the printer cannot start or reports a failure;
    // stopped through the progress callback, the job is aborted and
    // ReportCancelled thrown.
    static void print(const PreparedReport& report, QPrinter& printer, Range range,
                      const PageProgress& progress = {});
};
