/*
 * Repeats layout passes, feeding each pass the page count of the one before, until the count
 * settles or MaxPasses is reached, then writes the final count into text that was held back for
 * it.
 */
#include "report/ReportLayouter.h"

#include "report/BandPrinter.h"
#include "report/LayoutPass.h"
#include "report/ReportExpression.h"
#include "report/TextLayouter.h"

PreparedReport ReportLayouter::layout(const ReportTemplate& tpl, ReportData* data,
                                      const QDateTime& now, const Progress& progress)
{
    BandPrinter printer;
    // A wrong guess can change the result only if some band's layout depends on the total page
    // count; otherwise a single pass suffices.
    bool countMovesLayout = false;
    for (const auto& page : tpl.pages)
        for (const auto& band : page.bands)
            countMovesLayout = countMovesLayout || printer.totalPagesAffectsLayout(band);

    int guess = 1;
    PreparedReport result;
    // Example: guess 1 yields 3 pages, then guess 3 yields 3 pages, so the loop stops after two
    // passes. If the count keeps changing, the fifth pass's result is kept.
    for (int pass = 0; pass < MaxPasses; ++pass) {
        result = LayoutPass(tpl, data, printer, now, guess, progress).run();
        const int pages = static_cast<int>(result.pages.size());
        if (pages == guess || !countMovesLayout)
            break;
        guess = pages;
    }

    const QString count = QString::number(result.pages.size());
    for (auto& page : result.pages)
        for (auto& item : page.items)
            if (!item.pendingText.isEmpty()) {
                QString text = item.pendingText;
                text.replace(QChar(ExpressionContext::TotalPagesMark), count);
                item.pendingText.clear();
                TextLayouter::place(item, text);
            }
    return result;
}
