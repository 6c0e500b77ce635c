/*
 * Builds the navigator's default glyphs by drawing small vector shapes into an image at the
 * requested pixel density. Each shape is a function drawing in the glyph's own logical pixel
 * coordinates. drawGlyph paints a shape twice, shadow then ink, and resource lays a normal and a
 * disabled copy side by side.
 */
#include "controls/NaviGlyphs.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace NaviGlyphs {
namespace {

using Shape = std::function<void(QPainter&)>;

// The tip sits at tipX and the base is a vertical edge at baseX spanning midY ± half. So PRIOR,
// with its tip at 2 and base at 6, points left.
void triangle(QPainter& p, int tipX, int baseX, int midY, int half)
{
    p.drawPolygon(
        QPolygon({QPoint(tipX, midY), QPoint(baseX, midY - half), QPoint(baseX, midY + half)}));
}

Shape shapeFor(const QString& upper)
{
    if (upper == QLatin1String("FIRST"))
        return [](QPainter& p) {
            p.drawRect(2, 2, 1, 8);
            triangle(p, 4, 9, 6, 4);
        };
    if (upper == QLatin1String("PRIOR"))
        return [](QPainter& p) { triangle(p, 2, 6, 6, 4); };
    if (upper == QLatin1String("NEXT"))
        return [](QPainter& p) { triangle(p, 6, 2, 6, 4); };
    if (upper == QLatin1String("LAST"))
        return [](QPainter& p) {
            triangle(p, 8, 3, 6, 4);
            p.drawRect(9, 2, 1, 8);
        };
    if (upper == QLatin1String("INSERT"))
        return [](QPainter& p) {
            p.drawRect(5, 2, 1, 8);
            p.drawRect(2, 5, 7, 1);
        };
    if (upper == QLatin1String("DELETE"))
        return [](QPainter& p) { p.drawRect(2, 5, 7, 1); };
    if (upper == QLatin1String("EDIT"))
        return [](QPainter& p) {
            p.drawPolygon(QPolygon({QPoint(5, 2), QPoint(9, 9), QPoint(1, 9)}));
        };
    if (upper == QLatin1String("POST"))
        return [](QPainter& p) {
            p.drawPolyline(QPolygon({QPoint(1, 6), QPoint(4, 9), QPoint(10, 2)}));
            p.drawPolyline(QPolygon({QPoint(1, 7), QPoint(4, 10), QPoint(10, 3)}));
        };
    if (upper == QLatin1String("CANCEL"))
        return [](QPainter& p) {
            p.drawLine(2, 2, 9, 9);
            p.drawLine(3, 2, 10, 9);
            p.drawLine(9, 2, 2, 9);
            p.drawLine(10, 2, 3, 9);
        };
    if (upper == QLatin1String("REFRESH"))
        return [](QPainter& p) {
            // Angles are in sixteenths of a degree: the arc starts at 60 degrees, sweeps 270 and
            // is capped by a small arrowhead.
            p.drawArc(QRect(1, 1, 9, 9), 60 * 16, 270 * 16);
            triangle(p, 10, 6, 2, 2);
        };
    return {};
}

// One glyph: the shape over a shadow one pixel right and below.
void drawGlyph(QPainter& p, const Shape& shape, const QPoint& origin, const QColor& ink,
               const QColor& shadow)
{
    // The shadow is drawn first so the ink lies over it; save and restore keep each translation
    // from adding to the next.
    for (const auto& [offset, colour] :
         {std::pair{QPoint(1, 1), shadow}, std::pair{QPoint(), ink}}) {
        p.save();
        p.translate(origin + offset);
        p.setPen(colour);
        p.setBrush(colour);
        shape(p);
        p.restore();
    }
}

} // namespace

QPixmap resource(const QString& name, qreal devicePixelRatio)
{
    const QString upper = name.toUpper();
    if (!upper.startsWith(QLatin1String("DB_")))
        return {};
    const QString button = upper.mid(3);
    const Shape shape = shapeFor(button);
    if (!shape)
        return {};
    // Prior and next are a lone triangle, so their halves are 10 wide instead of 14, making a pair
    // 20 or 28 logical pixels by 13.
    const bool narrow = button == QLatin1String("PRIOR") || button == QLatin1String("NEXT");
    const int w = narrow ? 10 : 14;
    QImage image(QSize(2 * w, 13) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        drawGlyph(p, shape, QPoint(1, 0), Qt::black, QColor(128, 128, 128));
        // The disabled half starts at w + 1, with grey ink over a white shadow.
        drawGlyph(p, shape, QPoint(w + 1, 0), QColor(128, 128, 128), Qt::white);
    }
    return QPixmap::fromImage(image);
}

} // namespace NaviGlyphs
