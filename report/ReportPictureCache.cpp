#include "report/ReportPictureCache.h"

#include "report/ReportUnits.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>

ReportPictureCache::ReportPictureCache(double targetDpi)
    : FImages(128 * 1024), FSizes(100000), FTargetDpi(targetDpi)
{
}

QSizeF ReportPictureCache::naturalSize(int index, const QByteArray& bytes)
{
    if (const QSizeF* cached = FSizes.object(index))
        return *cached;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    const QSize px = reader.size();
    QSizeF mm;
    if (px.isValid())
        mm = QSizeF(ReportUnits::pxToMm(px.width()), ReportUnits::pxToMm(px.height()));
    FSizes.insert(index, new QSizeF(mm));
    return mm;
}

QImage ReportPictureCache::image(int index, const QByteArray& bytes, const QSizeF& drawnSizeMm)
{
    const QSize target(
        std::max(1, static_cast<int>(std::ceil(drawnSizeMm.width() / 25.4 * FTargetDpi))),
        std::max(1, static_cast<int>(std::ceil(drawnSizeMm.height() / 25.4 * FTargetDpi))));
    const QString key =
        QStringLiteral("%1:%2x%3").arg(index).arg(target.width()).arg(target.height());
    if (const QImage* cached = FImages.object(key))
        return *cached;

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    const QSize natural = reader.size();
    // Only ever reduce; the JPEG reader scales while decoding, which is fast.
    if (natural.isValid() && natural.width() > target.width() && natural.height() > target.height())
        reader.setScaledSize(target);
    QImage img = reader.read();
    if (img.isNull())
        return {};
    if (img.width() > target.width() || img.height() > target.height())
        img = img.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (img.hasAlphaChannel())
        img = img.convertToFormat(QImage::Format_ARGB32);
    else
        img = img.convertToFormat(QImage::Format_RGB32);
    const qsizetype costKb = std::max<qsizetype>(1, img.sizeInBytes() / 1024);
    FImages.insert(key, new QImage(img), costKb);
    return img;
}

QRectF ReportPictureCache::fitRect(const QRectF& box, const QSizeF& natural, FitMode fit)
{
    if (!natural.isValid() || natural.isEmpty())
        return box;
    switch (fit) {
    case FitMode::Stretch:
        return box;
    case FitMode::Clip:
        return {box.topLeft(), natural};
    case FitMode::KeepAspect:
    case FitMode::KeepAspectTopLeft: {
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
