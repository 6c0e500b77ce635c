/*
 * Draws one band on the design page. rect() is the band body, and a tinted caption strip
 * CaptionHeight tall above it names the band's kind and name. A left press within EdgeGrip of the
 * bottom edge starts a drag that only changes FDragHeight, so the item repaints at the new height
 * while the template stays untouched. On release, DesignerScene::commitBandHeight receives the
 * final height, giving one template change per drag. Any other press makes the band current in the
 * scene and is passed on.
 */
#include "report/DesignerBandItem.h"

#include "report/DesignerScene.h"
#include "report/ReportFonts.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
// Master-data bands also show their data set in parentheses; a kind outside the switch falls back
// to the bare name.
QString caption(const ReportBand& band)
{
    switch (band.kind) {
    case BandKind::ReportTitle:
        return QStringLiteral("レポートタイトル: %1").arg(band.name);
    case BandKind::PageHeader:
        return QStringLiteral("ページヘッダー: %1").arg(band.name);
    case BandKind::ColumnHeader:
        return QStringLiteral("カラムヘッダー: %1").arg(band.name);
    case BandKind::MasterData:
        return QStringLiteral("マスターデータ: %1 (%2)").arg(band.name, band.dataSet);
    case BandKind::ColumnFooter:
        return QStringLiteral("カラムフッター: %1").arg(band.name);
    case BandKind::PageFooter:
        return QStringLiteral("ページフッター: %1").arg(band.name);
    case BandKind::ReportSummary:
        return QStringLiteral("レポートサマリー: %1").arg(band.name);
    }
    return band.name;
}
} // namespace

DesignerBandItem::DesignerBandItem(int page, const ReportBand& band, const QRectF& body)
    : QGraphicsRectItem(body), FPage(page), FBand(band)
{
    setAcceptHoverEvents(true);
    // Z value 1 stacks the band above scene items left at Qt's default of 0.
    setZValue(1);
}

QRectF DesignerBandItem::boundingRect() const
{
    QRectF r = rect();
    if (FDragging)
        r.setHeight(std::max(r.height(), FDragHeight));
    // The box must cover the caption strip above the body, the grip zone below the edge and 1 px
    // of pen on each side. While dragging it takes the larger of the old and new heights, so the
    // area being left when shrinking is also repainted.
    return r.adjusted(-1, -CaptionHeight - 1, 1, EdgeGrip + 1);
}

void DesignerBandItem::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*)
{
    QRectF body = rect();
    if (FDragging)
        body.setHeight(FDragHeight);
    const QRectF strip(body.left(), body.top() - CaptionHeight, body.width(), CaptionHeight);
    p->fillRect(strip, QColor(220, 226, 240));
    p->setPen(QColor(60, 60, 90));
    QFont f = ReportFonts::uiFont(p->font());
    f.setPixelSize(11);
    p->setFont(f);
    p->drawText(strip.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, caption(FBand));
    // Pen width 0 is a cosmetic one-pixel line at any zoom.
    p->setPen(QPen(QColor(150, 160, 190), 0, Qt::DashLine));
    p->drawRect(body);
}

bool DesignerBandItem::onBottomEdge(const QPointF& pos) const
{
    // A point counts as on the edge within EdgeGrip above or below it, e.g. bottom at 100 accepts
    // y from 96 to 104, and only between the band's left and right.
    return std::abs(pos.y() - rect().bottom()) <= EdgeGrip && pos.x() >= rect().left() &&
           pos.x() <= rect().right();
}

void DesignerBandItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(onBottomEdge(event->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

void DesignerBandItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onBottomEdge(event->pos())) {
        FDragging = true;
        // The drag starts from the current height so the first move changes it only by the
        // pointer's travel.
        FDragHeight = rect().height();
        event->accept();
        return;
    }
    if (auto* s = dynamic_cast<DesignerScene*>(scene()))
        s->setCurrentBand(FPage, FBand.name);
    // Ignored so the press goes on to other handlers after the band is made current.
    event->ignore();
}

void DesignerBandItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!FDragging)
        return;
    // boundingRect() depends on FDragHeight, so the scene must be told before it changes.
    prepareGeometryChange();
    // Height is measured from the body's top to the pointer; dragging above the top gives 0, not a
    // negative height.
    FDragHeight = std::max(0.0, event->pos().y() - rect().top());
    update();
}

void DesignerBandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    if (!FDragging)
        return;
    FDragging = false;
    // Only the height is handed on; this item's own rect is not changed here.
    if (auto* s = dynamic_cast<DesignerScene*>(scene()))
        s->commitBandHeight(FPage, FBand.name, FDragHeight);
}
