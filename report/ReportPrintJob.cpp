/*
 * Turns the print dialog's page range into 0-based page indexes and paints prepared pages onto a
 * printer, one printed sheet per report page. A caller gets a range from rangeOf and passes it to
 * print, which opens a painter and scales each page from millimetres to printer dots. After each
 * page it reports progress, so the caller can stop the job.
 */
#include "report/ReportPrintJob.h"

#include "report/PageRenderer.h"
#include "report/ReportError.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

ReportPrintJob::Range ReportPrintJob::rangeOf(const QPrinter& printer, int currentPage,
                                              int pageCount)
{
    const int last = pageCount - 1;
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        // The dialog's page numbers start at 1, so pages 3 to 5 become {2, 4}, and each end is
        // clamped into the report's pages.
        return {std::clamp(printer.fromPage() - 1, 0, last),
                std::clamp(printer.toPage() - 1, 0, last)};
    case QPrinter::CurrentPage:
        return {std::clamp(currentPage, 0, last), std::clamp(currentPage, 0, last)};
    case QPrinter::AllPages:
    case QPrinter::Selection:
        break;
    }
    // All pages and a selection both print the whole report.
    return {0, last};
}

void ReportPrintJob::print(const PreparedReport& report, QPrinter& printer, Range range,
                           const PageProgress& progress)
{
    // A range that is empty or reaches past the report prints nothing and throws nothing.
    if (range.from < 0 || range.to >= report.pages.size() || range.from > range.to)
        return;
    // With full page set, the painter's origin is the paper's corner and not the corner inside the
    // printer's margins.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("印刷を開始できません。"));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    const double pixelsPerMm = printer.resolution() / 25.4;
    PageRenderer renderer(report);
    bool ok = true;
    for (int i = range.from; ok && i <= range.to; ++i) {
        if (i > range.from && !printer.newPage()) {
            ok = false;
            break;
        }
        const QSizeF page = report.pages[i].size;
        // Pages are only ever reduced: an A4 page (210 x 297 mm) on A5 paper (148 x 210 mm) gets
        // min(1, 0.705, 0.707) = 0.705.
        const double scale =
            std::min({1.0, paper.width() / page.width(), paper.height() / page.height()});
        renderer.paint(painter, i, pixelsPerMm * scale);
        // The callback gets the number of pages done and the total, both counted from 1.
        if (progress && !progress(i - range.from + 1, range.to - range.from + 1)) {
            printer.abort();
            throw ReportCancelled();
        }
    }
    // end() runs before ok is tested, so the painter is closed even after newPage() failed.
    ok = painter.end() && ok;
    if (!ok || printer.printerState() == QPrinter::Error)
        throw ReportError(
            QStringLiteral("印刷できませんでした。\r\nプリンターの状態を確かめてください。"));
}
