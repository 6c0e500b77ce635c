#include "report/LayoutPass.h"

#include "report/BandPrinter.h"
#include "report/LayoutCancelled.h"
#include "report/ReportData.h"
#include "report/ReportExpression.h"
#include "report/ReportUnits.h"

#include <algorithm>
#include <utility>

namespace {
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
    return band ? ReportUnits::pxToMm(band->height) : 0.0;
}

double LayoutPass::columnX() const
{
    return FPage->marginLeft + FPage->columnPosition(FColumn);
}

void LayoutPass::layoutPage(const ReportPage& page)
{
    FPage = &page;
    FFirstPage = true;
    startPage();
    for (const ReportBand& band : page.bands) {
        if (band.kind != BandKind::MasterData)
            continue;
        if (!FData || FData->name().compare(band.dataSet, Qt::CaseInsensitive) != 0)
            continue;
        FLine = 0;
        FData->first();
        while (!FData->eof()) {
            ++FLine;
            placeData(band);
            if (FProgress && !FProgress(++FRecords))
                throw LayoutCancelled();
            FData->next();
        }
    }
    if (const ReportBand* summary = page.findBand(BandKind::ReportSummary))
        placeSummary(*summary);
    endPage();
}

void LayoutPass::startPage()
{
    PreparedPage page;
    page.size = FPage->paperSize();
    FOut.pages.append(page);
    FY = FPage->marginTop;
    if (FFirstPage) {
        if (const ReportBand* title = FPage->findBand(BandKind::ReportTitle)) {
            const BandInstance inst = print(title);
            place(inst, FPage->marginLeft, FY);
            FY += inst.height;
        }
    }
    FFirstPage = false;
    if (const ReportBand* header = FPage->findBand(BandKind::PageHeader)) {
        const BandInstance inst = print(header);
        place(inst, FPage->marginLeft, FY);
        FY += inst.height;
    }
    FFooterTop = FPage->marginTop + FPage->printableHeight() - bandHeight(BandKind::PageFooter);
    if (const ReportBand* footer = FPage->findBand(BandKind::PageFooter))
        place(print(footer), FPage->marginLeft, FFooterTop);
    FColumnTop = FY;
    FColumnBottom = FFooterTop - bandHeight(BandKind::ColumnFooter);
    FPageMaxY = FY;
    FColumn = 0;
    startColumn();
}

void LayoutPass::endPage()
{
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
    if (FColumn + 1 < std::max(1, FPage->columns)) {
        ++FColumn;
        startColumn();
    } else {
        startPage();
    }
}

void LayoutPass::placeData(const ReportBand& band)
{
    const bool pageHasData = FColumn > 0 || FY > FDataTop + Eps;
    if (band.startNewPage && pageHasData) {
        endColumn();
        startPage();
    }
    BandInstance inst = print(&band);
    if (FY + inst.height > FColumnBottom + Eps && FY > FDataTop + Eps) {
        advanceColumn();
        inst = print(&band);
    }
    if (FY + inst.height > FColumnBottom + Eps) {
        // Taller than an empty column: print what fits and fill the column.
        const double width = FPage->effectiveColumnWidth();
        place(inst, columnX(), FY, QRectF(columnX(), FY, width, FColumnBottom - FY));
        FY = FColumnBottom;
        FPageMaxY = std::max(FPageMaxY, FY);
        return;
    }
    place(inst, columnX(), FY);
    FY += inst.height;
    FPageMaxY = std::max(FPageMaxY, FY);
}

void LayoutPass::placeSummary(const ReportBand& band)
{
    // The summary spans the page, below the lowest column.
    double y = std::max(FY, FPageMaxY);
    BandInstance inst = print(&band);
    if (y + inst.height > FFooterTop + Eps && y > FColumnTop + Eps) {
        endColumn();
        startPage();
        y = FColumnTop;
        inst = print(&band);
    }
    const double bottom = FFooterTop;
    if (y + inst.height > bottom + Eps)
        place(inst, FPage->marginLeft, y,
              QRectF(FPage->marginLeft, y, FPage->printableWidth(), bottom - y));
    else
        place(inst, FPage->marginLeft, y);
    FY = y + inst.height;
}

void LayoutPass::place(const BandInstance& instance, double x, double y, const QRectF& clip)
{
    PreparedPage& page = FOut.pages.last();
    const int pageIndex = static_cast<int>(FOut.pages.size()) - 1;
    for (int i = 0; i < instance.items.size(); ++i) {
        PreparedItem item = instance.items[i];
        const QPointF offset(x, y);
        item.rect.translate(offset);
        for (auto& line : item.lines)
            line.origin += offset;
        item.clip = clip;
        if (item.kind == PreparedItem::Kind::Picture) {
            const QByteArray& held = instance.heldPictures[i];
            if (!held.isEmpty()) {
                auto it = FHeldIndex.constFind(held);
                if (it == FHeldIndex.constEnd()) {
                    FOut.pictures.append(held);
                    it = FHeldIndex.insert(held, static_cast<int>(FOut.pictures.size()) - 1);
                }
                item.picture.held = *it;
            }
            if (item.picture.isNull())
                continue;
        }
        page.items.append(std::move(item));
    }
    if (!instance.outlineText.isEmpty())
        FOut.outline.append({instance.outlineText, pageIndex, y});
}
