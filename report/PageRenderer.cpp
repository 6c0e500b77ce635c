/*
 * Draws the items of one prepared page with a QPainter: paint scales millimetre positions to
 * reference units and then to device pixels, and paintItem clips and fills each item and
 * dispatches by kind to text, picture, line and rectangle drawing, with frames drawn over text and
 * pictures. pageImage wraps paint to render into a white image whose pixel count is bounded.
 * Highlights are painted translucent over everything else.
 */
#include "report/PageRenderer.h"

#include "report/ReportFonts.h"
#include "report/ReportLimits.h"
#include "report/ReportUnits.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace {
// Everything is drawn in reference units, the resolution the text was laid
// out at, so fonts have whole pixel sizes and lines keep their breaks.
constexpr double R = ReportUnits::ReferenceUnitsPerMm;

QRectF ref(const QRectF& mm)
{
    return {mm.x() * R, mm.y() * R, mm.width() * R, mm.height() * R};
}
QPointF ref(const QPointF& mm)
{
    return mm * R;
}
double penWidth(const ReportFrame& frame)
{
    // Frame widths are scaled by the same reference scale as font pixel sizes in paintText.
    return frame.width * ReportUnits::ReferenceScale;
}
} // namespace

PageRenderer::PageRenderer(const PreparedReport& report, double pictureDpi)
    : FReport(report), FPictureDpi(pictureDpi)
{
}

QImage PageRenderer::pageImage(int page, double pixelsPerMm, double devicePixelRatio,
                               const QList<QRectF>& highlightsMm)
{
    const QSizeF size = FReport.pages.value(page).size;
    double ratio = devicePixelRatio;
    // Pixel count at the full ratio; e.g. an A4 page at 4 px/mm and ratio 2 is 1680 × 2376, about
    // four million pixels.
    const double pixels = size.width() * pixelsPerMm * ratio * size.height() * pixelsPerMm * ratio;
    if (!(pixels <= ReportLimits::MaxPageImagePixels)) // NaN too
        ratio *= std::sqrt(ReportLimits::MaxPageImagePixels / pixels);
    // A non-finite or non-positive ratio, such as one made NaN by a NaN size, gives a null image.
    if (!std::isfinite(ratio) || ratio <= 0)
        return {};
    const double devicePixelsPerMm = pixelsPerMm * ratio;
    // Each side is at least one pixel, so an empty page still yields an image.
    QImage image(std::max(1, static_cast<int>(std::lround(size.width() * devicePixelsPerMm))),
                 std::max(1, static_cast<int>(std::lround(size.height() * devicePixelsPerMm))),
                 QImage::Format_RGB32);
    // Null when the image could not be allocated.
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paint(painter, page, devicePixelsPerMm, highlightsMm);
    painter.end();
    // Set after drawing: a painter on an image with a ratio would scale by it.
    image.setDevicePixelRatio(ratio);
    return image;
}

void PageRenderer::paint(QPainter& painter, int page, double devicePixelsPerMm,
                         const QList<QRectF>& highlightsMm)
{
    if (page < 0 || page >= FReport.pages.size())
        return;
    painter.save();
    // Scaling by devicePixelsPerMm / R turns reference units into device pixels, so all drawing
    // below works in reference units.
    painter.scale(devicePixelsPerMm / R, devicePixelsPerMm / R);
    // 25.4 mm per inch turns the device resolution into dpi; pictures are never decoded finer than
    // the device shows, e.g. a 4 px/mm preview caps them at 101.6 dpi.
    const double pictureDpi = std::min(FPictureDpi, devicePixelsPerMm * 25.4);
    for (const PreparedItem& item : FReport.pages[page].items)
        paintItem(painter, item, pictureDpi);
    // Highlights go after all items so they tint whatever lies beneath.
    for (const QRectF& h : highlightsMm)
        painter.fillRect(ref(h), QColor(255, 200, 0, 90));
    painter.restore();
}

void PageRenderer::paintItem(QPainter& painter, const PreparedItem& item, double pictureDpi)
{
    painter.save();
    QRectF clip;
    // An item's clip is in millimetres; an empty one means no clip of its own.
    if (!item.clip.isEmpty())
        clip = ref(item.clip);
    // Lines are neither clipped nor filled by their rect: it spans end to end and may have no
    // width or height, so clipping to it could hide the line.
    if (item.clipped && item.kind != PreparedItem::Kind::Line)
        clip = clip.isNull() ? ref(item.rect) : clip.intersected(ref(item.rect));
    if (!clip.isNull())
        painter.setClipRect(clip, Qt::IntersectClip);
    if (item.fill.isValid() && item.kind != PreparedItem::Kind::Line)
        painter.fillRect(ref(item.rect), item.fill);
    switch (item.kind) {
    case PreparedItem::Kind::Text:
        paintText(painter, item);
        paintFrame(painter, item);
        break;
    case PreparedItem::Kind::Picture:
        paintPicture(painter, item, pictureDpi);
        paintFrame(painter, item);
        break;
    case PreparedItem::Kind::Line: {
        painter.setPen(QPen(item.frame.color, penWidth(item.frame)));
        const QRectF r = ref(item.rect);
        // The line runs corner to corner of its rect, top left to bottom right.
        painter.drawLine(r.topLeft(), r.bottomRight());
        break;
    }
    case PreparedItem::Kind::Rectangle:
        painter.setPen(QPen(item.frame.color, penWidth(item.frame)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(ref(item.rect));
        break;
    }
    painter.restore();
}

void PageRenderer::paintText(QPainter& painter, const PreparedItem& item)
{
    if (item.lines.isEmpty())
        return;
    // The font's pixel size is scaled to reference units and rounded to a whole pixel.
    painter.setFont(ReportFonts::font(
        item.font,
        static_cast<int>(std::lround(item.font.pixelSize * ReportUnits::ReferenceScale))));
    painter.setPen(item.font.color);
    const double scale = ReportFonts::widthScale(item.font);
    for (const auto& line : item.lines) {
        // Unstretched text is drawn directly; otherwise the painter is moved to the line's
        // baseline start and scaled horizontally there, so the line starts in place and only its
        // width changes.
        if (scale == 1.0) {
            painter.drawText(ref(line.origin), line.text);
            continue;
        }
        painter.save();
        painter.translate(ref(line.origin));
        painter.scale(scale, 1.0);
        painter.drawText(QPointF(0, 0), line.text);
        painter.restore();
    }
}

void PageRenderer::paintPicture(QPainter& painter, const PreparedItem& item, double pictureDpi)
{
    if (item.picture.isNull())
        return;
    // The cache gets the picture's key, a callable that reads its bytes from the report, the box
    // in millimetres, the fit and the dpi cap, and returns an image with the rect it occupies.
    const ReportPictureCache::Drawn drawn = FPictures.draw(
        item.picture.key(), [&] { return FReport.pictureBytes(item.picture); }, item.rect, item.fit,
        pictureDpi);
    if (!drawn.image.isNull())
        painter.drawImage(ref(drawn.rect), drawn.image);
}

void PageRenderer::paintFrame(QPainter& painter, const PreparedItem& item)
{
    const ReportFrame& f = item.frame;
    if (!f.any())
        return;
    // SquareCap extends each side by half the pen width, so corners where two sides meet are
    // filled.
    painter.setPen(QPen(f.color, penWidth(f), Qt::SolidLine, Qt::SquareCap));
    const QRectF r = ref(item.rect);
    if (f.left)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (f.top)
        painter.drawLine(r.topLeft(), r.topRight());
    if (f.right)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (f.bottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}
