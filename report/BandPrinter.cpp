/*
 * Turns one report band into a BandInstance whose items are placed in millimetres, evaluating memo
 * expressions against the given context. Parsed expressions are cached by source text in
 * FExpressions, so each distinct text is parsed once per printer. Memos that may grow enlarge both
 * their item and the band. Other memos that use the total page count get a pendingText for later
 * filling when deferring is asked for. Pictures either refer to the current data row's field or
 * carry template bytes in heldPictures.
 */
#include "report/BandPrinter.h"

#include "report/ReportData.h"
#include "report/ReportUnits.h"
#include "report/TextLayouter.h"

#include <algorithm>

namespace {
PreparedItem::Kind itemKind(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Memo:
        return PreparedItem::Kind::Text;
    case ObjectKind::Picture:
        return PreparedItem::Kind::Picture;
    case ObjectKind::Line:
        return PreparedItem::Kind::Line;
    case ObjectKind::Rectangle:
        return PreparedItem::Kind::Rectangle;
    }
    // Reached only for a kind outside the enum, which is treated as text.
    return PreparedItem::Kind::Text;
}

QRectF toMm(const QRectF& px)
{
    using ReportUnits::pxToMm;
    return {pxToMm(px.x()), pxToMm(px.y()), pxToMm(px.width()), pxToMm(px.height())};
}

bool grows(const ReportBand& band, const ReportObject& o)
{
    // A memo grows only when the band may grow and the memo itself stretches.
    return band.canGrow && o.kind == ObjectKind::Memo && o.stretch;
}
} // namespace

const ReportExpression& BandPrinter::expression(const QString& source)
{
    // Parsed once per distinct source; the reference returned points into the cache.
    auto it = FExpressions.find(source);
    if (it == FExpressions.end())
        it = FExpressions.insert(source, ReportExpression::parse(source));
    return *it;
}

bool BandPrinter::totalPagesAffectsLayout(const ReportBand& band)
{
    return std::any_of(band.objects.begin(), band.objects.end(), [&](const ReportObject& o) {
        // Only growing memos matter, since only their text changes the band's height.
        return grows(band, o) && expression(o.text).usesTotalPages();
    });
}

BandInstance BandPrinter::print(const ReportBand& band, const ExpressionContext& context,
                                bool deferTotalPages)
{
    using ReportUnits::pxToMm;
    BandInstance out;
    double heightPx = band.height;
    for (const ReportObject& o : band.objects) {
        PreparedItem item;
        item.kind = itemKind(o.kind);
        item.rect = toMm(o.rect);
        item.font = o.font;
        item.hAlign = o.hAlign;
        item.vAlign = o.vAlign;
        item.wordWrap = o.wordWrap;
        item.clipped = o.clipped;
        item.autoWidth = o.autoWidth;
        item.fill = o.fill;
        item.frame = o.frame;
        item.fit = o.fit;
        QByteArray bytes;
        if (o.kind == ObjectKind::Memo) {
            const ReportExpression& e = expression(o.text);
            // A growing memo is never deferred, because its height must be known now. Its text
            // uses whatever totalPages the context holds.
            const bool defer = deferTotalPages && e.usesTotalPages() && !grows(band, o);
            const QString text = e.evaluate(context);
            if (defer) {
                ExpressionContext markCtx = context;
                // -1 marks the page count as not yet known in the text evaluated for later
                // filling.
                markCtx.totalPages = -1;
                item.pendingText = e.evaluate(markCtx);
            }
            if (grows(band, o)) {
                const double needed =
                    TextLayouter::textHeight(text, o.font, o.wordWrap, o.rect.width());
                // A 20 px memo at top 10 that needs 35 px becomes 35 px high, and the band becomes
                // at least 45 px. The band height stays in pixels until one conversion at the end.
                if (needed > o.rect.height()) {
                    item.rect.setHeight(pxToMm(needed));
                    heightPx = std::max(heightPx, o.rect.top() + needed);
                }
            }
            TextLayouter::place(item, text);
        } else if (o.kind == ObjectKind::Picture) {
            if (!o.dataField.isEmpty()) {
                // Only a band printed over the picture's own data set, with names compared without
                // regard to case, refers to the row. Otherwise the item carries no picture.
                if (context.data &&
                    context.data->name().compare(o.dataSet, Qt::CaseInsensitive) == 0) {
                    item.picture.row = context.data->row();
                    item.picture.field = o.dataField;
                }
            } else {
                bytes = o.pictureBytes;
            }
        }
        out.items.append(item);
        // Appended for every item, empty except for template pictures, which keeps heldPictures
        // parallel to items.
        out.heldPictures.append(bytes);
    }
    out.height = pxToMm(heightPx);
    if (!band.outlineText.isEmpty())
        out.outlineText = expression(band.outlineText).evaluate(context);
    return out;
}
