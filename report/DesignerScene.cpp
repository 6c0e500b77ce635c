/*
 * Shows one page of the document's template as band and object items, and turns finished drags
 * into document edits. rebuild clears and recreates every item from the template, stacking bands
 * down from the top margin, then reselects the previously selected refs. Items are therefore
 * short-lived, and selection is held as ObjectRefs. Each document change leads to a queued
 * rebuild. commitMove, commitResize and commitBandHeight snap the result, write it to the document
 * and schedule a rebuild. Internal selection changes run with signals blocked and emit
 * selectionRefsChanged once afterwards.
 */
#include "report/DesignerScene.h"

#include "report/DesignerBandItem.h"
#include "report/DesignerDocument.h"
#include "report/DesignerObjectItem.h"
#include "report/DesignerSnap.h"
#include "report/ReportFonts.h"
#include "report/ReportUnits.h"

#include <QPainter>

#include <algorithm>

using ReportUnits::mmToPx;

DesignerScene::DesignerScene(DesignerDocument& document, QObject* parent)
    : QGraphicsScene(parent), FDocument(document), FGrid(mmToPx(1))
{
    setFont(ReportFonts::uiFont(font()));
    connect(&FDocument, &DesignerDocument::changed, this, &DesignerScene::followDocument);
    connect(this, &QGraphicsScene::selectionChanged, this, &DesignerScene::selectionRefsChanged);
    rebuild();
}

DesignerScene::~DesignerScene()
{
    // Removing the items would report a selection change to a half-destroyed scene.
    blockSignals(true);
    clear();
}

void DesignerScene::followDocument()
{
    // Pages added or removed (also by undo) shift the page indexes the
    // selection and the current band were taken on.
    const qsizetype count = FDocument.reportTemplate().pages.size();
    // Only a change in page count drops the selection. For other edits the selected refs survive
    // the rebuild.
    if (count != FPageCount) {
        FPageCount = count;
        forgetSelection();
        // With 3 pages shown at index 2, removing one gives count 2 and page 1, and pageChanged is
        // emitted. With no pages left the page becomes 0.
        const int page = std::clamp(FPage, 0, std::max(0, static_cast<int>(count) - 1));
        if (page != FPage) {
            FPage = page;
            emit pageChanged(FPage);
        }
    }
    scheduleRebuild();
}

void DesignerScene::forgetSelection()
{
    {
        // Blocked so clearing emits nothing now. The rebuild that follows reports the selection.
        const QSignalBlocker block(this);
        clearSelection();
    }
    FCurrentBand.clear();
}

void DesignerScene::setPage(int page)
{
    // An empty template clamps every request to page 0.
    const int last = std::max(0, static_cast<int>(FDocument.reportTemplate().pages.size()) - 1);
    page = std::clamp(page, 0, last);
    if (page == FPage)
        return;
    // The selection is forgotten while FPage still names the old page. pageChanged is emitted
    // last, so listeners read the new page and its rebuilt items.
    forgetSelection();
    FPage = page;
    rebuild();
    emit pageChanged(FPage);
}

void DesignerScene::scheduleRebuild()
{
    // Items may be inside their own mouse handler when the document changes.
    if (FRebuildPending)
        return;
    // The flag folds several document changes within one event-loop pass into a single rebuild.
    // rebuild clears it.
    FRebuildPending = true;
    QMetaObject::invokeMethod(this, &DesignerScene::rebuild, Qt::QueuedConnection);
}

void DesignerScene::rebuild()
{
    FRebuildPending = false;
    // The refs must be taken before clear deletes the items that hold them. They are reselected
    // further down.
    const QList<ObjectRef> selected = selectedRefs();
    {
        // Blocked so deleting the selected items emits no selection change.
        const QSignalBlocker block(this);
        clear();
    }
    const ReportTemplate& tpl = FDocument.reportTemplate();
    FPageCount = tpl.pages.size();
    if (tpl.pages.isEmpty())
        return;
    FPage = std::clamp(FPage, 0, static_cast<int>(tpl.pages.size()) - 1);
    const ReportPage& page = tpl.pages[FPage];
    const QSizeF paper = page.paperSize();
    // Bands stack downwards from the top margin. A first band of height 80 starts at marginTop +
    // CaptionHeight, and the next caption starts 80 + BandGap below that.
    double y = mmToPx(page.setup.marginTop);
    const double x = mmToPx(page.setup.marginLeft);
    for (const ReportBand& band : page.bands) {
        y += DesignerBandItem::CaptionHeight;
        // A master-data band on a multi-column page is drawn one column wide.
        const double width = band.kind == BandKind::MasterData && page.setup.columns > 1
                                 ? mmToPx(page.effectiveColumnWidth())
                                 : mmToPx(page.printableWidth());
        auto* bandItem = new DesignerBandItem(FPage, band, QRectF(x, y, width, band.height));
        addItem(bandItem);
        for (const ReportObject& o : band.objects)
            addItem(new DesignerObjectItem({FPage, band.name, o.name}, o, QPointF(x, y)));
        y += band.height + BandGap;
    }
    // The paper grows taller when the bands plus the bottom margin run past the page height.
    FPaper = QRectF(0, 0, mmToPx(paper.width()),
                    std::max(mmToPx(paper.height()), y + mmToPx(page.setup.marginBottom)));
    // The 20-unit border leaves room around the paper for its shadow.
    setSceneRect(FPaper.adjusted(-20, -20, 20, 20));
    selectRefs(selected);
    update();
    // Emitted even when the selection is unchanged, so the property panel re-reads values the edit
    // may have changed.
    emit selectionRefsChanged();
}

void DesignerScene::drawBackground(QPainter* p, const QRectF& rect)
{
    p->fillRect(rect, QColor(150, 150, 150));
    p->fillRect(FPaper.translated(4, 4), QColor(90, 90, 90));
    p->fillRect(FPaper, Qt::white);
    const ReportTemplate& tpl = FDocument.reportTemplate();
    if (tpl.pages.isEmpty())
        return;
    const ReportPage& page = tpl.pages[FPage];
    // The margin box takes its height from FPaper, which may be taller than the paper.
    const QRectF margins(mmToPx(page.setup.marginLeft), mmToPx(page.setup.marginTop),
                         mmToPx(page.printableWidth()),
                         FPaper.height() - mmToPx(page.setup.marginTop + page.setup.marginBottom));
    // Grid lines every 5 mm.
    p->setPen(QPen(QColor(235, 238, 245), 0));
    for (double gx = margins.left(); gx <= margins.right(); gx += mmToPx(5))
        p->drawLine(QPointF(gx, margins.top()), QPointF(gx, margins.bottom()));
    for (double gy = margins.top(); gy <= margins.bottom(); gy += mmToPx(5))
        p->drawLine(QPointF(margins.left(), gy), QPointF(margins.right(), gy));
    p->setPen(QPen(QColor(120, 120, 200), 0, Qt::DashLine));
    p->drawRect(margins);
    // Column guides.
    if (page.setup.columns > 1) {
        p->setPen(QPen(QColor(200, 120, 120), 0, Qt::DashDotLine));
        for (int c = 0; c < page.setup.columns; ++c) {
            const double left = margins.left() + mmToPx(page.columnPosition(c));
            p->drawLine(QPointF(left, margins.top()), QPointF(left, margins.bottom()));
            const double right = left + mmToPx(page.effectiveColumnWidth());
            p->drawLine(QPointF(right, margins.top()), QPointF(right, margins.bottom()));
        }
    }
}

QList<ObjectRef> DesignerScene::selectedRefs() const
{
    QList<ObjectRef> refs;
    // Only object items count. Selected band items are skipped.
    for (QGraphicsItem* item : selectedItems())
        if (auto* o = dynamic_cast<DesignerObjectItem*>(item))
            refs.append(o->ref());
    // Keep a stable order: the order the objects have in the template.
    QList<ObjectRef> ordered;
    const ReportTemplate& tpl = FDocument.reportTemplate();
    // This guard also covers an empty template.
    if (FPage < tpl.pages.size())
        for (const auto& band : tpl.pages[FPage].bands)
            for (const auto& o : band.objects)
                if (refs.contains(ObjectRef{FPage, band.name, o.name}))
                    ordered.append({FPage, band.name, o.name});
    return ordered;
}

void DesignerScene::selectRefs(const QList<ObjectRef>& refs)
{
    {
        const QSignalBlocker block(this);
        for (QGraphicsItem* item : items())
            if (auto* o = dynamic_cast<DesignerObjectItem*>(item))
                o->setSelected(refs.contains(o->ref()));
    }
    emit selectionRefsChanged();
}

DesignerBandItem* DesignerScene::bandAt(const QPointF& scenePos) const
{
    for (QGraphicsItem* item : items())
        if (auto* b = dynamic_cast<DesignerBandItem*>(item))
            if (b->rect().adjusted(0, -DesignerBandItem::CaptionHeight, 0, 0).contains(scenePos))
                return b;
    return nullptr;
}

DesignerObjectItem* DesignerScene::itemFor(const ObjectRef& ref) const
{
    for (QGraphicsItem* item : items())
        if (auto* o = dynamic_cast<DesignerObjectItem*>(item))
            if (o->ref() == ref)
                return o;
    return nullptr;
}

QString DesignerScene::currentBand() const
{
    // The stored band is returned if it still exists on the page, otherwise the page's first band,
    // otherwise an empty name.
    if (FDocument.band(FPage, FCurrentBand))
        return FCurrentBand;
    const ReportTemplate& tpl = FDocument.reportTemplate();
    if (FPage < tpl.pages.size() && !tpl.pages[FPage].bands.isEmpty())
        return tpl.pages[FPage].bands.first().name;
    return {};
}

void DesignerScene::setCurrentBand(int page, const QString& band)
{
    // setPage must come first: on a page change it clears FCurrentBand through forgetSelection,
    // which would wipe the band set here.
    setPage(page);
    FCurrentBand = band;
}

QList<QRectF> DesignerScene::neighbours(const ObjectRef& ref, const QList<ObjectRef>& moving) const
{
    QList<QRectF> rects;
    if (const ReportBand* band = FDocument.band(ref.page, ref.band))
        for (const auto& o : band->objects)
            if (!moving.contains(ObjectRef{ref.page, ref.band, o.name}))
                rects.append(o.rect);
    return rects;
}

void DesignerScene::commitMove(DesignerObjectItem* moved)
{
    const ReportObject* model = FDocument.object(moved->ref());
    if (!model)
        return;
    const QRectF now = moved->currentRect();
    // A click without a drag leaves the position unchanged and makes no edit.
    if (now.topLeft() == model->rect.topLeft())
        return;
    QList<ObjectRef> refs = selectedRefs();
    // Dragging an unselected item moves only that item.
    if (!refs.contains(moved->ref()))
        refs = {moved->ref()};
    const QRectF snapped = DesignerSnap::snapMove(now, neighbours(moved->ref(), refs), FGrid);
    // Every ref moves by the same offset. With the model at (10, 5) and the snapped rect at (14,
    // 5), each selected object moves 4 to the right.
    FDocument.moveObjects(refs, snapped.topLeft() - model->rect.topLeft());
    scheduleRebuild(); // also when snapping cancelled the move
}

void DesignerScene::commitResize(const ObjectRef& ref, const QRectF& rectPx)
{
    // The resized object is excluded from its own neighbours.
    const QRectF snapped = DesignerSnap::snapResize(rectPx, neighbours(ref, {ref}), FGrid);
    FDocument.setObjectRects({ref}, {snapped});
    scheduleRebuild();
}

void DesignerScene::commitBandHeight(int page, const QString& band, double heightPx)
{
    // The band height is rounded to the grid before it is stored.
    FDocument.setBandHeight(page, band, DesignerSnap::toGrid(heightPx, FGrid));
    scheduleRebuild();
}
