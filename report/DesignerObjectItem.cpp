/*
 * Draws one report object on the design page and turns mouse drags into moves or corner resizes.
 * The item's rect() always starts at its local origin and has the object's size. Its position is
 * the band origin plus the object's offset, so currentRect subtracts the band origin again to get
 * band-relative coordinates. A press on a corner handle of a selected item starts a resize, which
 * only changes FResizeRect. Any other press goes to the base class as a move. On release the
 * result goes to the DesignerScene through commitResize or commitMove, and the item's own rect()
 * is never changed here.
 */
#include "report/DesignerObjectItem.h"

#include "report/DesignerScene.h"
#include "report/ReportFonts.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

DesignerObjectItem::DesignerObjectItem(const ObjectRef& ref, const ReportObject& object,
                                       const QPointF& bandOrigin)
    : QGraphicsRectItem(QRectF(QPointF(0, 0), object.rect.size())), FRef(ref), FObject(object),
      FBandOrigin(bandOrigin)
{
    // The scene position is the band origin plus the object's top left. For example, a band at
    // (40, 100) and an object at (10, 5) put the item at (50, 105), while rect() stays anchored at
    // (0, 0).
    setPos(bandOrigin + object.rect.topLeft());
    setFlags(ItemIsSelectable | ItemIsMovable | ItemIsFocusable);
    setAcceptHoverEvents(true);
    // Z value 10 stacks the item above any sibling item that has a lower Z value.
    setZValue(10);
}

QRectF DesignerObjectItem::currentRect() const
{
    // FResizeRect is in item coordinates, and a drag of handle 0 moves its top left away from
    // zero, so it is shifted by the item's band-relative position. For example, pos (50, 105),
    // band origin (40, 100) and FResizeRect (-3, -2, 20, 10) give (7, 3, 20, 10).
    if (FResizeHandle >= 0)
        return FResizeRect.translated(pos() - FBandOrigin);
    return QRectF(pos() - FBandOrigin, rect().size());
}

QRectF DesignerObjectItem::boundingRect() const
{
    // The bounds cover both the committed rect and the pending one, so the area uncovered by
    // shrinking is repainted. They are widened by a whole HandleSize on each side, so the handles
    // centred on the corners are always inside.
    const QRectF r = FResizeHandle >= 0 ? FResizeRect.united(rect()) : rect();
    return r.adjusted(-HandleSize, -HandleSize, HandleSize, HandleSize);
}

QList<QRectF> DesignerObjectItem::handles() const
{
    // Corners: top left, top right, bottom left, bottom right.
    const QRectF r = rect();
    // Each handle is a HandleSize square centred on one corner of rect(). Its position in this
    // list is the index that FResizeHandle and mouseMoveEvent use.
    const double h = HandleSize;
    return {QRectF(r.left() - h / 2, r.top() - h / 2, h, h),
            QRectF(r.right() - h / 2, r.top() - h / 2, h, h),
            QRectF(r.left() - h / 2, r.bottom() - h / 2, h, h),
            QRectF(r.right() - h / 2, r.bottom() - h / 2, h, h)};
}

int DesignerObjectItem::handleAt(const QPointF& pos) const
{
    // Only a selected item has handles, so on an unselected item every press falls through to a
    // move.
    if (!isSelected())
        return -1;
    const auto hs = handles();
    for (int i = 0; i < hs.size(); ++i)
        if (hs[i].adjusted(-2, -2, 2, 2).contains(pos))
            return i;
    return -1;
}

void DesignerObjectItem::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*)
{
    // While resizing, everything is drawn into the pending rect, so the new size shows before it
    // is committed.
    const QRectF r = FResizeHandle >= 0 ? FResizeRect : rect();
    p->save();
    if (FObject.fill.isValid())
        p->fillRect(r, FObject.fill);
    switch (FObject.kind) {
    case ObjectKind::Memo: {
        // Keeps long text inside the box, grown by one unit on each side.
        p->setClipRect(r.adjusted(-1, -1, 1, 1));
        p->setFont(ReportFonts::font(FObject.font, FObject.font.pixelSize));
        p->setPen(FObject.font.color);
        int flags = Qt::TextWordWrap;
        flags |= FObject.hAlign == HAlign::Right    ? Qt::AlignRight
                 : FObject.hAlign == HAlign::Center ? Qt::AlignHCenter
                                                    : Qt::AlignLeft;
        flags |= FObject.vAlign == VAlign::Bottom   ? Qt::AlignBottom
                 : FObject.vAlign == VAlign::Center ? Qt::AlignVCenter
                                                    : Qt::AlignTop;
        // Narrower where the printed text is (ReportFonts::widthScale).
        const double scale = ReportFonts::widthScale(FObject.font);
        const QRectF box = r.adjusted(2, 0, -2, 0);
        p->save();
        p->translate(box.topLeft());
        p->scale(scale, 1.0);
        p->drawText(QRectF(0, 0, box.width() / scale, box.height()), flags, FObject.text);
        p->restore();
        // Clipping is switched off before the dotted outline so the outline is drawn in full.
        p->setClipping(false);
        p->setPen(QPen(QColor(160, 160, 160), 0, Qt::DotLine));
        p->drawRect(r);
        break;
    }
    case ObjectKind::Picture:
        // A picture is shown as a tinted placeholder box labelled with its data field, or with a
        // fixed label when no field is set.
        p->setFont(ReportFonts::uiFont(scene() ? scene()->font() : p->font()));
        p->fillRect(r, QColor(225, 235, 245));
        p->setPen(QPen(QColor(90, 110, 140), 0));
        p->drawRect(r);
        p->drawText(r, Qt::AlignCenter | Qt::TextWordWrap,
                    FObject.dataField.isEmpty() ? QStringLiteral("画像") : FObject.dataField);
        break;
    case ObjectKind::Line:
        p->setPen(QPen(FObject.frame.color, FObject.frame.width));
        p->drawLine(r.topLeft(), r.bottomRight());
        break;
    case ObjectKind::Rectangle:
        p->setPen(QPen(FObject.frame.color, FObject.frame.width));
        p->drawRect(r);
        break;
    }
    // Lines and rectangles already used the frame as their pen above, so only memos and pictures
    // draw the chosen frame sides here.
    if (FObject.frame.any() && FObject.kind != ObjectKind::Line &&
        FObject.kind != ObjectKind::Rectangle) {
        p->setPen(QPen(FObject.frame.color, FObject.frame.width));
        if (FObject.frame.left)
            p->drawLine(r.topLeft(), r.bottomLeft());
        if (FObject.frame.top)
            p->drawLine(r.topLeft(), r.topRight());
        if (FObject.frame.right)
            p->drawLine(r.topRight(), r.bottomRight());
        if (FObject.frame.bottom)
            p->drawLine(r.bottomLeft(), r.bottomRight());
    }
    if (isSelected()) {
        p->setPen(QPen(QColor(0, 90, 200), 0));
        p->setBrush(QColor(0, 90, 200));
        for (const QRectF& h : handles())
            p->drawRect(h);
    }
    p->restore();
}

void DesignerObjectItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    // Handles 0 and 3 (top left and bottom right) sit on the falling diagonal, and handles 1 and 2
    // sit on the rising one. Anywhere else shows the move cursor.
    const int h = handleAt(event->pos());
    setCursor(h == 0 || h == 3 ? Qt::SizeFDiagCursor
              : h >= 0         ? Qt::SizeBDiagCursor
                               : Qt::SizeAllCursor);
}

void DesignerObjectItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // handleAt gives -1 for a miss or an unselected item. FResizeHandle therefore also acts as the
    // "resizing" flag that currentRect, boundingRect and paint check.
    FResizeHandle = handleAt(event->pos());
    if (FResizeHandle >= 0) {
        FResizeRect = rect();
        // The press is accepted and not passed to the base class, so no move starts, and the
        // following move and release events still come to this item.
        event->accept();
        return;
    }
    QGraphicsRectItem::mousePressEvent(event);
}

void DesignerObjectItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (FResizeHandle < 0) {
        QGraphicsRectItem::mouseMoveEvent(event);
        return;
    }
    // boundingRect depends on FResizeRect, so the scene must be told before FResizeRect changes.
    prepareGeometryChange();
    const QPointF p = event->pos();
    // event->pos() is in item coordinates, like FResizeRect. The dragged corner follows the mouse
    // while the opposite corner stays fixed.
    switch (FResizeHandle) {
    case 0:
        FResizeRect.setTopLeft(p);
        break;
    case 1:
        FResizeRect.setTopRight(p);
        break;
    case 2:
        FResizeRect.setBottomLeft(p);
        break;
    default:
        FResizeRect.setBottomRight(p);
        break;
    }
    // Normalising keeps width and height positive when the drag crosses the opposite corner.
    // Dragging the bottom-right handle of (0, 0, 20, 10) to (-5, 4) gives (-5, 0, 5, 4).
    FResizeRect = FResizeRect.normalized();
    update();
}

void DesignerObjectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (FResizeHandle >= 0) {
        // The rect must be read before FResizeHandle is cleared, because currentRect uses
        // FResizeRect only while a resize is active.
        const QRectF result = currentRect();
        FResizeHandle = -1;
        // Neither rect() nor the position is changed here. The scene writes the snapped rect to
        // the document and rebuilds the items from it.
        if (auto* s = dynamic_cast<DesignerScene*>(scene()))
            s->commitResize(FRef, result);
        return;
    }
    QGraphicsRectItem::mouseReleaseEvent(event);
    // After the base class has finished the move, the scene compares the new position with the
    // document and moves the whole selection.
    if (auto* s = dynamic_cast<DesignerScene*>(scene()))
        s->commitMove(this);
}
