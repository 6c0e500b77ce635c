#pragma once

#include "report/BandInstance.h"
#include "report/PreparedReport.h"
#include "report/ReportTemplate.h"

#include <QDateTime>
#include <QHash>

#include <functional>

class BandPrinter;
class ReportData;
struct ExpressionContext;

// One pass of the page layout with a given page count for [TOTALPAGES#].
// Master-data bands fill the first column down, then the next, then a new
// page; the page footer's space is kept free. A band taller than an empty
// column is placed there and cut off, so the layout always moves on, unless
// it may grow and is not kept together: then it breaks across columns.
// A layout that would make more than a prepared-report file may hold
// (ReportLimits) throws a ReportError.
class LayoutPass
{
public:
    // progress (may be empty) is told each record and each page; false throws
    // ReportCancelled.
    LayoutPass(const ReportTemplate& tpl, ReportData* data, BandPrinter& printer, QDateTime now,
               int totalPages, std::function<bool(int records)> progress = {});
    PreparedReport run();

private:
    void layoutPage(const ReportPage& page);
    void startPage();
    void endPage();
    void startColumn();
    void endColumn();
    void advanceColumn();
    void placeData(const ReportBand& band);
    // A growing band without keep-together that does not fit: what fits is
    // placed, broken between lines of text, and the rest goes on in the next
    // column or page.
    void placeBroken(const BandInstance& inst);
    // The band's part from..to (band coordinates) at the current position.
    void placePart(const BandInstance& inst, double from, double to);
    void placeSummary(const ReportBand& band);
    void place(const BandInstance& instance, double x, double y, const QRectF& clip = {});
    void count(const BandInstance& instance);
    BandInstance print(const ReportBand* band);
    ExpressionContext context() const;
    double bandHeight(BandKind kind) const;
    double columnX() const;

    const ReportTemplate& FTemplate;
    ReportData* FData;
    BandPrinter& FPrinter;
    QDateTime FNow;
    int FTotalPages;
    std::function<bool(int records)> FProgress;
    int FRecords = 0;
    qsizetype FItems = 0;
    qsizetype FTextLines = 0;

    PreparedReport FOut;
    QHash<QByteArray, int> FHeldIndex; // template pictures by their bytes
    const ReportPage* FPage = nullptr;
    bool FFirstPage = true;
    int FColumn = 0;
    double FY = 0;         // next free position in the current column (mm)
    double FColumnTop = 0; // where columns start, below the page header
    double FDataTop = 0;   // where data starts in the current column
    double FColumnBottom = 0;
    double FFooterTop = 0;
    double FPageMaxY = 0;
    int FLine = 0;
};
