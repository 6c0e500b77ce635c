/*
 * Shows one band in the designer, keyed by page index and band name so the scene can find that
 * band in the template. It keeps a copy of the band for its caption. The body rect is in scene
 * coordinates; the caption strip sits above it and a grip zone around its bottom edge starts
 * height drags.
 */
#pragma once

#include "report/ReportBand.h"

#include <QGraphicsRectItem>

// A band on the design page: a captioned strip whose bottom edge can be
// dragged to change the band's height.
class DesignerBandItem : public QGraphicsRectItem
{
public:
    // Height of the caption strip drawn above the body, in scene pixels.
    static constexpr double CaptionHeight = 16.0;
    // Distance from the bottom edge, above or below, within which a press starts a height drag.
    static constexpr double EdgeGrip = 4.0;

    DesignerBandItem(int page, const ReportBand& band, const QRectF& body);

    int page() const { return FPage; }
    const QString& bandName() const { return FBand.name; }
    // Top-left of the body, without the caption strip.
    QPointF origin() const { return rect().topLeft(); }

protected:
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool onBottomEdge(const QPointF& pos) const;

    int FPage;
    ReportBand FBand;
    bool FDragging = false;
    double FDragHeight = 0;
};
