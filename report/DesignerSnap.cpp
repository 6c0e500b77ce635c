/*
 * Snaps rectangles, in pixels, while they are dragged or resized. For each axis, edgeCorrection
 * picks the smallest shift that puts one of the rectangle's edges on a neighbour's left/right or
 * top/bottom edge within EdgeDistance. Only when no edge is that close does the coordinate fall
 * back to toGrid. snapMove shifts the whole rectangle; snapResize moves only its right and bottom
 * edges.
 */
#include "report/DesignerSnap.h"

#include <cmath>
#include <optional>

namespace {
// The correction that brings one of the edges onto one of the targets.
std::optional<double> edgeCorrection(const QList<double>& edges, const QList<double>& targets)
{
    std::optional<double> best;
    for (double e : edges)
        for (double t : targets) {
            // The shift is signed: edge 10 with targets 13 and 8 gives 3 and -2, so -2 wins. On a
            // tie the first one found stays, because the comparison is strict.
            const double d = t - e;
            if (std::abs(d) <= DesignerSnap::EdgeDistance &&
                (!best || std::abs(d) < std::abs(*best)))
                best = d;
        }
    return best;
}

QList<double> xEdges(const QList<QRectF>& rects)
{
    QList<double> out;
    for (const auto& r : rects)
        out << r.left() << r.right();
    return out;
}

QList<double> yEdges(const QList<QRectF>& rects)
{
    QList<double> out;
    for (const auto& r : rects)
        out << r.top() << r.bottom();
    return out;
}
} // namespace

double DesignerSnap::toGrid(double value, double grid)
{
    // With grid 5 and value 13, round(2.6) is 3, giving 15. A grid of 0 or less leaves the value
    // unchanged.
    return grid > 0 ? std::round(value / grid) * grid : value;
}

QRectF DesignerSnap::snapMove(const QRectF& rect, const QList<QRectF>& neighbours, double grid)
{
    QRectF r = rect;
    const auto dx = edgeCorrection({rect.left(), rect.right()}, xEdges(neighbours));
    r.moveLeft(dx ? rect.left() + *dx : toGrid(rect.left(), grid));
    const auto dy = edgeCorrection({rect.top(), rect.bottom()}, yEdges(neighbours));
    r.moveTop(dy ? rect.top() + *dy : toGrid(rect.top(), grid));
    return r;
}

QRectF DesignerSnap::snapResize(const QRectF& rect, const QList<QRectF>& neighbours, double grid)
{
    QRectF r = rect;
    const auto dx = edgeCorrection({rect.right()}, xEdges(neighbours));
    r.setRight(dx ? rect.right() + *dx : toGrid(rect.right(), grid));
    const auto dy = edgeCorrection({rect.bottom()}, yEdges(neighbours));
    r.setBottom(dy ? rect.bottom() + *dy : toGrid(rect.bottom(), grid));
    if (r.width() < grid)
        r.setWidth(grid);
    if (r.height() < 0)
        r.setHeight(0);
    return r;
}
