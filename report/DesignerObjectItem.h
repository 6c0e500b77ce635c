#pragma once

#include "report/ObjectRef.h"
#include "report/ReportObject.h"

#include <QGraphicsRectItem>

class DesignerScene;

// An object on the design page: selectable, movable, with resize handles.
// Moves and resizes are handed to the scene when the mouse is released.
class DesignerObjectItem : public QGraphicsRectItem
{
public:
    static constexpr double HandleSize = 6.0;

    DesignerObjectItem(const ObjectRef& ref, const ReportObject& object, const QPointF& bandOrigin);

    const ObjectRef& ref() const { return FRef; }
    const ReportObject& reportObject() const { return FObject; }
    QPointF bandOrigin() const { return FBandOrigin; }
    // The object's rectangle relative to its band as it stands now (moved or resized).
    QRectF currentRect() const;

    QRectF boundingRect() const override;

protected:
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QList<QRectF> handles() const;
    int handleAt(const QPointF& pos) const;

    ObjectRef FRef;
    ReportObject FObject;
    QPointF FBandOrigin;
    int FResizeHandle = -1; // index into handles() while resizing
    QRectF FResizeRect;
};
