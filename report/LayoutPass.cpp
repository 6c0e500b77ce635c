/*
 * Lays out a report template into prepared pages, with positions in millimetres. run walks every
 * template page: layoutPage opens a page with startPage, places a master-data band per record of
 * the matching data set, then the summary, and closes with endPage. Position state is shared
 * through FY, the column bounds and FColumn. startPage prints the title, page header and footer
 * and sets the column area, startColumn prints the column header, and advanceColumn closes a
 * column and opens the next one or a new page. Every band goes through place, which counts it
 * against ReportLimits and copies its items onto the last page.
 */
#include "report/LayoutPass.h"

#include "report/BandPrinter.h"
#include "report/ReportCancelled.h"
#include "report/ReportData.h"
#include "report/ReportError.h"
#include "report/ReportExpression.h"
#include "report/ReportLimits.h"
#include "report/ReportUnits.h"

#include <algorithm>
#include <utility>

namespace {
// Tolerance in millimetres for position comparisons, so that rounding does not push a band that
// just fits into the next column.
constexpr double Eps = 1e-6;
}

LayoutPass::LayoutPass(const ReportTemplate& tpl, ReportData* data, BandPrinter& printer,
                       QDateTime now, int totalPages, std::function<bool(int records)> progress)
    : FTemplate(tpl), FData(data), FPrinter(printer), FNow(std::move(now)), FTotalPages(totalPages),
      FProgress(std::move(progress))
{
}

PreparedReport LayoutPass::run()
{
    for (const ReportPage& page : FTemplate.pages)
        layoutPage(page);
    FOut.pictureData = FData;
    return std::move(FOut);
}

ExpressionContext LayoutPass::context() const
{
    ExpressionContext ctx;
    ctx.data = FData;
    ctx.now = FNow;
    // Counted after startPage has appended the page, so it is the 1-based number of the current
    // page.
    ctx.page = static_cast<int>(FOut.pages.size());
    ctx.totalPages = FTotalPages;
    ctx.line = FLine;
    return ctx;
}

BandInstance LayoutPass::print(const ReportBand* band)
{
    return FPrinter.print(*band, context(), true);
}

double LayoutPass::bandHeight(BandKind kind) const
{
    const ReportBand* band = FPage->findBand(kind);
    // Template heights are in pixels; converting them keeps every layout position in millimetres.
    return band ? ReportUnits::pxToMm(band->height) : 0.0;
}

double LayoutPass::columnX() const
{
    // columnPosition is measured from the left margin.
    return FPage->setup.marginLeft + FPage->columnPosition(FColumn);
}

void LayoutPass::layoutPage(const ReportPage& page)
{
    FPage = &page;
    // The report title prints only on the first page made for each template page.
    FFirstPage = true;
    startPage();
    for (const ReportBand& band : page.bands) {
        if (band.kind != BandKind::MasterData)
            continue;
        // Only master-data bands bound to the data set, compared case-insensitively, are filled.
        // Without data only the title, headers, footers and summary appear.
        if (!FData || FData->name().compare(band.dataSet, Qt::CaseInsensitive) != 0)
            continue;
        // FLine numbers records from 1 within each band, for the expression context.
        FLine = 0;
        FData->first();
        while (!FData->eof()) {
            ++FLine;
            placeData(band);
            // FRecords keeps counting across bands and pages, so the callback always sees the
            // running total.
            if (FProgress && !FProgress(++FRecords))
                throw ReportCancelled();
            FData->next();
        }
    }
    if (const ReportBand* summary = page.findBand(BandKind::ReportSummary))
        placeSummary(*summary);
    endPage();
}

void LayoutPass::startPage()
{
    // A record can make many pages (a growing band broken over them), so the
    // limit and the user's stop are checked per page too.
    if (FOut.pages.size() >= ReportLimits::MaxPreparedPages)
        throw ReportError(
            QStringLiteral(
                "ページが多すぎます（%1 ページまで）。テンプレートかデータを見直してください。")
                .arg(ReportLimits::MaxPreparedPages));
    if (FProgress && !FProgress(FRecords))
        throw ReportCancelled();
    PreparedPage page;
    page.size = FPage->paperSize();
    FOut.pages.append(page);
    FY = FPage->setup.marginTop;
    if (FFirstPage) {
        if (const ReportBand* title = FPage->findBand(BandKind::ReportTitle)) {
            const BandInstance inst = print(title);
            place(inst, FPage->setup.marginLeft, FY);
            FY += inst.height;
        }
    }
    FFirstPage = false;
    if (const ReportBand* header = FPage->findBand(BandKind::PageHeader)) {
        const BandInstance inst = print(header);
        place(inst, FPage->setup.marginLeft, FY);
        FY += inst.height;
    }
    // The template height is used here, not the printed one. For example, top margin 10, printable
    // height 277 and footer 15 put the footer at 272.
    FFooterTop =
        FPage->setup.marginTop + FPage->printableHeight() - bandHeight(BandKind::PageFooter);
    if (const ReportBand* footer = FPage->findBand(BandKind::PageFooter))
        place(print(footer), FPage->setup.marginLeft, FFooterTop);
    // Columns start below the title and page header; FColumnBottom keeps the column footer's room
    // above the page footer.
    FColumnTop = FY;
    FColumnBottom = FFooterTop - bandHeight(BandKind::ColumnFooter);
    FPageMaxY = FY;
    FColumn = 0;
    startColumn();
}

void LayoutPass::endPage()
{
    // The page itself was appended by startPage, so closing it means only closing its last column.
    endColumn();
}

void LayoutPass::startColumn()
{
    FY = FColumnTop;
    if (const ReportBand* header = FPage->findBand(BandKind::ColumnHeader)) {
        const BandInstance inst = print(header);
        place(inst, columnX(), FY);
        FY += inst.height;
    }
    FDataTop = FY;
}

void LayoutPass::endColumn()
{
    if (const ReportBand* footer = FPage->findBand(BandKind::ColumnFooter))
        place(print(footer), columnX(), FColumnBottom);
}

void LayoutPass::advanceColumn()
{
    endColumn();
    // A columns setting of 0 or less counts as one column. Past the last column a new page begins,
    // which also resets FColumn to 0.
    if (FColumn + 1 < std::max(1, FPage->setup.columns)) {
        ++FColumn;
        startColumn();
    } else {
        startPage();
    }
}

void LayoutPass::placeData(const ReportBand& band)
{
    // The page counts as having data once a later column is in use or FY has moved below the
    // column header. This keeps startNewPage from making a blank page.
    const bool pageHasData = FColumn > 0 || FY > FDataTop + Eps;
    if (band.startNewPage && pageHasData) {
        endColumn();
        startPage();
    }
    BandInstance inst = print(&band);
    // This is checked before any column change, so a growing, breakable band is split from the
    // current position instead of moving whole.
    if (band.canGrow && !band.keepTogether && FY + inst.height > FColumnBottom + Eps) {
        placeBroken(inst);
        return;
    }
    // The band moves to the next column only when this column already holds data; in an empty
    // column there is no more room to gain.
    if (FY + inst.height > FColumnBottom + Eps && FY > FDataTop + Eps) {
        advanceColumn();
        // It is printed again because the context may have changed, for example the page number.
        inst = print(&band);
    }
    if (FY + inst.height > FColumnBottom + Eps) {
        // Taller than an empty column: print what fits and fill the column.
        placePart(inst, 0, FColumnBottom - FY);
        FPageMaxY = std::max(FPageMaxY, FY);
        return;
    }
    place(inst, columnX(), FY);
    FY += inst.height;
    FPageMaxY = std::max(FPageMaxY, FY);
}

namespace {
bool crosses(double top, double bottom, double at)
{
    // The item must extend strictly past the cut, by more than Eps, on both sides; one that only
    // touches it does not count.
    return top < at - Eps && bottom > at + Eps;
}

// The first line that ends below `at`; lines lie top to bottom, so a long
// text is searched, not walked.
qsizetype firstLineEndingBelow(const QList<PreparedTextLine>& lines, double at)
{
    // Lines are ordered, so partition_point finds the first whose bottom is below at. For example,
    // bottoms 5, 10 and 15 with at = 10 give index 2.
    const auto it = std::partition_point(
        lines.begin(), lines.end(), [at](const auto& line) { return line.bottom <= at + Eps; });
    return it - lines.begin();
}

// The lowest place at or above limit (band coordinates) where the band can
// be cut without cutting through a line of text or a picture, line or frame.
double breakAbove(const BandInstance& inst, double limit)
{
    double cut = limit;
    // The loop repeats until no item crosses the cut, because lowering the cut for one item can
    // make it cross another item higher up.
    for (bool moved = true; moved;) {
        moved = false;
        for (const PreparedItem& item : inst.items) {
            if (!crosses(item.rect.top(), item.rect.bottom(), cut))
                continue;
            // Text breaks between two lines, above the first one the cut
            // would go through (a frame stays open there); anything else
            // moves whole below the cut.
            double to = item.rect.top();
            if (item.kind == PreparedItem::Kind::Text) {
                to = cut;
                const qsizetype first = firstLineEndingBelow(item.lines, cut);
                if (first < item.lines.size())
                    to = std::min(to, item.lines[first].top);
            }
            // The cut only ever moves up, so the loop ends.
            if (to < cut - Eps) {
                cut = to;
                moved = true;
            }
        }
    }
    return cut;
}

bool hasContent(const BandInstance& inst, double from, double to)
{
    // Only items that overlap the open range from..to count; an item that just touches either end
    // does not.
    for (const PreparedItem& item : inst.items)
        if (item.rect.top() < to - Eps && item.rect.bottom() > from + Eps)
            return true;
    return false;
}
} // namespace

void LayoutPass::placeBroken(const BandInstance& inst)
{
    double from = 0; // band coordinates of what is still to be placed
    while (true) {
        const double room = FColumnBottom - FY;
        // When the rest fits, it is placed whole and FY ends up just below it.
        if (inst.height - from <= room + Eps) {
            placePart(inst, from, inst.height);
            break;
        }
        const bool columnEmpty = FY <= FDataTop + Eps;
        if (room < ReportLimits::MinBandPartMm) {
            if (columnEmpty)
                break; // no room below the headers: the rest cannot print
            advanceColumn();
            continue;
        }
        // from + room is the lowest point, in band coordinates, that still fits in this column.
        double cut = breakAbove(inst, from + room);
        // There is no clean cut with content above it. The band moves on if this column already
        // has data; otherwise it is cut straight through, so the layout still advances.
        if (cut <= from + Eps || !hasContent(inst, from, cut)) {
            if (!columnEmpty) {
                advanceColumn();
                continue;
            }
            cut = from + room; // nothing breaks sooner: cut through
        }
        placePart(inst, from, cut);
        from = cut;
        // Each part fills its column, so the next part starts in a fresh column or page.
        advanceColumn();
    }
    FPageMaxY = std::max(FPageMaxY, FY);
}

void LayoutPass::placePart(const BandInstance& inst, double from, double to)
{
    BandInstance part;
    part.height = to - from;
    // The outline entry goes only with the first part, so it points to where the band begins.
    if (from <= Eps)
        part.outlineText = inst.outlineText;
    for (int i = 0; i < inst.items.size(); ++i) {
        PreparedItem item = inst.items[i];
        const QRectF& r = item.rect;
        // A zero-height item, such as a horizontal line, belongs to the part that holds its top,
        // so it prints once. Other items go into every part they overlap.
        const bool inside = r.height() <= Eps ? r.top() >= from - Eps && r.top() < to - Eps
                                              : r.top() < to - Eps && r.bottom() > from + Eps;
        if (!inside)
            continue;
        // Only the lines of this part, so no text is printed twice; found by
        // search, so breaking a long text over many pages stays linear.
        const QList<PreparedTextLine>& all = inst.items[i].lines;
        // Lines whose top is above from were printed in earlier parts, and lines ending below to
        // belong to later ones.
        const auto first = std::partition_point(
            all.begin(), all.end(), [from](const auto& line) { return line.top < from - Eps; });
        const auto last = std::partition_point(
            first, all.end(), [to](const auto& line) { return line.bottom <= to + Eps; });
        item.lines = QList<PreparedTextLine>(first, last);
        item.rect.translate(0, -from);
        for (auto& line : item.lines) {
            line.origin.ry() -= from;
            line.top -= from;
            line.bottom -= from;
        }
        part.items.append(item);
        // heldPictures is kept index-aligned with items; value(i) gives an empty array when the
        // instance holds fewer entries.
        part.heldPictures.append(inst.heldPictures.value(i));
    }
    const double x = columnX();
    // The clip is the column width by the part's height, which hides whatever an item draws beyond
    // the cut.
    place(part, x, FY, QRectF(x, FY, FPage->effectiveColumnWidth(), part.height));
    FY += part.height;
}

void LayoutPass::placeSummary(const ReportBand& band)
{
    // The summary spans the page, below the lowest column.
    double y = std::max(FY, FPageMaxY);
    BandInstance inst = print(&band);
    // A new page is started only if the summary would overlap the footer and there is room to
    // gain, meaning the columns already hold something.
    if (y + inst.height > FFooterTop + Eps && y > FColumnTop + Eps) {
        endColumn();
        startPage();
        y = FColumnTop;
        inst = print(&band);
    }
    // Even on a fresh page the summary can be too tall; it is then clipped to the space above the
    // page footer.
    const double bottom = FFooterTop;
    if (y + inst.height > bottom + Eps)
        place(inst, FPage->setup.marginLeft, y,
              QRectF(FPage->setup.marginLeft, y, FPage->printableWidth(), bottom - y));
    else
        place(inst, FPage->setup.marginLeft, y);
    FY = y + inst.height;
}

void LayoutPass::count(const BandInstance& instance)
{
    // What is laid out can be saved and opened again: it keeps to what a
    // prepared-report file may hold.
    FItems += instance.items.size();
    // Text lines are counted separately from items, because one text can hold many lines.
    for (const PreparedItem& item : instance.items)
        FTextLines += item.lines.size();
    if (!instance.outlineText.isEmpty())
        ++FItems; // an outline entry costs what an item does
    // The check runs after adding, so the throw comes with the first band that passes a limit.
    if (FItems > ReportLimits::MaxPreparedItems || FTextLines > ReportLimits::MaxPreparedTextLines)
        throw ReportError(
            QStringLiteral("レポートが大きすぎます（オブジェクトは %1 個まで、文字の行は "
                           "%2 行まで）。テンプレートかデータを見直してください。")
                .arg(ReportLimits::MaxPreparedItems)
                .arg(ReportLimits::MaxPreparedTextLines));
}

void LayoutPass::place(const BandInstance& instance, double x, double y, const QRectF& clip)
{
    count(instance);
    PreparedPage& page = FOut.pages.last();
    // The zero-based index of the page this band lands on, stored in any outline entry.
    const int pageIndex = static_cast<int>(FOut.pages.size()) - 1;
    for (int i = 0; i < instance.items.size(); ++i) {
        PreparedItem item = instance.items[i];
        const QPointF offset(x, y);
        item.rect.translate(offset);
        for (auto& line : item.lines) {
            line.origin += offset;
            line.top += y;
            line.bottom += y;
        }
        item.clip = clip;
        if (item.kind == PreparedItem::Kind::Picture) {
            // heldPictures[i] holds the bytes for items[i].
            const QByteArray& held = instance.heldPictures[i];
            if (!held.isEmpty()) {
                // Identical bytes are stored only once in FOut.pictures; every item that uses them
                // refers to the same index through FHeldIndex.
                auto it = FHeldIndex.constFind(held);
                if (it == FHeldIndex.constEnd()) {
                    FOut.pictures.append(held);
                    it = FHeldIndex.insert(held, static_cast<int>(FOut.pictures.size()) - 1);
                }
                item.picture.held = *it;
            }
            // Picture items for which isNull holds are left off the page.
            if (item.picture.isNull())
                continue;
        }
        page.items.append(std::move(item));
    }
    if (!instance.outlineText.isEmpty())
        FOut.outline.append({instance.outlineText, pageIndex, y});
}
