/*
 * Gives template objects a value comparison and factories for memos and data-bound pictures.
 */
#include "report/ReportObject.h"

namespace {
bool sameRect(const QRectF& a, const QRectF& b)
{
    // Geometry goes through millimetres in template files, so compare with a
    // tolerance far below what a printer can show.
    constexpr double eps = 1e-4;
    return qAbs(a.x() - b.x()) < eps && qAbs(a.y() - b.y()) < eps &&
           qAbs(a.width() - b.width()) < eps && qAbs(a.height() - b.height()) < eps;
}
} // namespace

bool ReportObject::operator==(const ReportObject& o) const
{
    // Rectangles whose x, y, width and height each differ by less than 1e-4 count as equal. Every
    // other member compares exactly, including the picture bytes, while the frame uses its own
    // tolerant comparison.
    return kind == o.kind && name == o.name && sameRect(rect, o.rect) && text == o.text &&
           font == o.font && hAlign == o.hAlign && vAlign == o.vAlign && wordWrap == o.wordWrap &&
           clipped == o.clipped && autoWidth == o.autoWidth && stretch == o.stretch &&
           fill == o.fill && frame == o.frame && dataSet == o.dataSet && dataField == o.dataField &&
           pictureBytes == o.pictureBytes && fit == o.fit;
}

// Every other setting keeps the struct's defaults: left and top alignment, wrapping, clipping, no
// fill and no frame.
ReportObject ReportObject::memo(const QString& name, const QRectF& rect, const QString& text,
                                const ReportFont& font)
{
    ReportObject o;
    o.kind = ObjectKind::Memo;
    o.name = name;
    o.rect = rect;
    o.text = text;
    o.font = font;
    return o;
}

// A picture bound to a data-set field, fitted keeping its aspect ratio. It holds no bytes of its
// own.
ReportObject ReportObject::picture(const QString& name, const QRectF& rect, const QString& dataSet,
                                   const QString& field)
{
    ReportObject o;
    o.kind = ObjectKind::Picture;
    o.name = name;
    o.rect = rect;
    o.dataSet = dataSet;
    o.dataField = field;
    o.fit = FitMode::KeepAspect;
    return o;
}
