/*
 * Fits a picture into a box, works out the decode size from the drawn size and the dpi, and keeps
 * decoded images keyed by picture and target size. draw first learns the picture's natural size,
 * from FSizes or by reading its header. It then places the picture with fitRect and looks the
 * scaled image up in FImages, decoding only on a miss. JPEG data goes through JpegDecoder and
 * other formats through QImageReader; both paths cap the image at the target size and convert it
 * to a 32-bit format. Image costs and the budget are both counted in KiB.
 */
#include "report/ReportPictureCache.h"

#include "imaging/EImageError.h"
#include "imaging/JpegDecoder.h"
#include "report/ReportUnits.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {
constexpr qsizetype KiB = 1024;

bool isJpeg(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xD8");
}

// Reads only the header, so the size is known without decoding pixels. An empty or unreadable
// picture gives an invalid size, which draw treats as nothing to draw.
QSize naturalSizeOf(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    if (isJpeg(bytes)) {
        try {
            const JpegHeader header = JpegDecoder::readHeader(bytes);
            return {header.width, header.height};
        } catch (const EImageError&) {
            return {}; // a broken record picture prints as an empty box
        }
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Auto-transform is off here and in decode, so the size read here matches the image decode
    // produces.
    reader.setAutoTransform(false);
    return reader.size();
}

QImage decode(const QByteArray& bytes, QSize target)
{
    QImage image;
    if (isJpeg(bytes)) {
        try {
            // At the smallest DCT scale that still covers the target.
            image = JpegDecoder::decodeForDisplay(bytes, target);
        } catch (const EImageError&) {
            return {}; // as naturalSizeOf: nothing is drawn
        }
    } else {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAutoTransform(false);
        const QSize natural = reader.size();
        // A scaled read is requested only when the picture is larger than the target in both
        // directions.
        if (natural.isValid() && natural.width() > target.width() &&
            natural.height() > target.height())
            reader.setScaledSize(target);
        image = reader.read();
    }
    if (image.isNull())
        return {};
    // Whatever either path returns is brought down to the target when it is larger in either
    // direction. For example, a 2000x1000 decode for a 500x300 target is scaled to 500x300.
    if (image.width() > target.width() || image.height() > target.height())
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                         : QImage::Format_RGB32);
}
} // namespace

// A 64 MiB budget becomes a QCache maximum cost of 65536 KiB, and a limit under 1 KiB still gives
// a cost of 1. The size cache holds up to 100000 entries at the default cost of 1 each.
ReportPictureCache::ReportPictureCache(qint64 limitBytes)
    : FImages(static_cast<qsizetype>(std::max<qint64>(1, limitBytes / KiB))), FSizes(100000)
{
}

qint64 ReportPictureCache::bytesHeld() const
{
    return static_cast<qint64>(FImages.totalCost()) * KiB;
}

ReportPictureCache::Drawn ReportPictureCache::draw(const QString& key,
                                                   const std::function<QByteArray()>& load,
                                                   const QRectF& box, FitMode fit, double dpi)
{
    QByteArray bytes;
    QSize naturalPx;
    // Invalid sizes are cached as well, so an undecodable picture is not loaded again. When the
    // size has to be read, the loaded bytes are kept for the decode below, so load runs only once.
    if (const QSize* known = FSizes.object(key)) {
        naturalPx = *known;
    } else {
        bytes = load();
        naturalPx = naturalSizeOf(bytes);
        FSizes.insert(key, new QSize(naturalPx));
    }
    if (naturalPx.isEmpty())
        return {};

    using ReportUnits::pxToMm;
    const QSizeF naturalMm(pxToMm(naturalPx.width()), pxToMm(naturalPx.height()));
    const QRectF rect = fitRect(box, naturalMm, fit);
    const auto pixels = [dpi](double mm) {
        // Converts millimetres to pixels at dpi, rounding up, with a minimum of 1 and a cap of a
        // million. For example, 50 mm at 300 dpi is ceil(590.55) = 591.
        return std::max(1, static_cast<int>(std::ceil(std::min(mm / 25.4 * dpi, 1e6))));
    };
    // Each side is capped at the natural size, so a 400x300 picture with a 591x443 target decodes
    // at 400x300.
    const QSize target = QSize(pixels(rect.width()), pixels(rect.height())).boundedTo(naturalPx);
    // The key includes the target size, so the same picture drawn at another zoom is a separate
    // entry.
    const QString imageKey =
        QStringLiteral("%1@%2x%3").arg(key).arg(target.width()).arg(target.height());
    if (const QImage* cached = FImages.object(imageKey))
        return {rect, *cached};

    if (bytes.isEmpty())
        bytes = load();
    QImage image = decode(bytes, target);
    bytes = QByteArray(); // the picture's bytes are not kept while the image is held
    if (image.isNull())
        return {};
    // The cost is in KiB, rounded down but at least 1. An image costing more than the whole budget
    // is returned without being inserted.
    const qsizetype cost = std::max<qsizetype>(1, image.sizeInBytes() / KiB);
    if (cost <= FImages.maxCost())
        FImages.insert(imageKey, new QImage(image), cost);
    return {rect, image};
}

QRectF ReportPictureCache::fitRect(const QRectF& box, const QSizeF& natural, FitMode fit)
{
    // A missing or empty natural size leaves the box unchanged.
    if (!natural.isValid() || natural.isEmpty())
        return box;
    switch (fit) {
    case FitMode::Stretch:
        return box;
    case FitMode::Clip:
        // Clip keeps the natural size at the box's top left, so the rectangle can extend beyond
        // the box.
        return {box.topLeft(), natural};
    case FitMode::KeepAspect:
    case FitMode::KeepAspectTopLeft: {
        // The smaller ratio makes the picture fit both ways. For example, 400x200 mm in a 100x100
        // box scales by 0.25 to 100x50, and when centred it sits 25 mm below the box's top.
        const double scale =
            std::min(box.width() / natural.width(), box.height() / natural.height());
        const QSizeF size = natural * scale;
        if (fit == FitMode::KeepAspectTopLeft)
            return {box.topLeft(), size};
        return {box.center() - QPointF(size.width() / 2, size.height() / 2), size};
    }
    }
    return box;
}
