#pragma once

#include <QList>
#include <QRectF>

// Snapping of dragged objects: to the edges of neighbouring objects when one
// is near, otherwise to the grid. Lengths in pixels.
class DesignerSnap
{
public:
    static constexpr double EdgeDistance = 4.0;

    // The rectangle moved by the smallest amount that snaps it.
    static QRectF snapMove(const QRectF& rect, const QList<QRectF>& neighbours, double grid);
    // The rectangle with its right and bottom edges snapped.
    static QRectF snapResize(const QRectF& rect, const QList<QRectF>& neighbours, double grid);
    static double toGrid(double value, double grid);
};
