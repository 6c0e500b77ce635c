#pragma once

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "report/ReportEnums.h"

// Decodes each picture once, reduced to about 300 dpi of the box it is drawn
// in, and keeps it for the next painting. Memory is bounded.
class ReportPictureCache
{
public:
    static constexpr double DefaultDpi = 300.0;

    explicit ReportPictureCache(double targetDpi = DefaultDpi);

    // The picture's natural size in millimetres (96 dpi), invalid when it cannot be decoded.
    QSizeF naturalSize(int index, const QByteArray& bytes);
    // The decoded picture for a box of the given size; null when undecodable.
    QImage image(int index, const QByteArray& bytes, const QSizeF& drawnSizeMm);

    // Where a picture of the given natural size goes inside a box.
    static QRectF fitRect(const QRectF& box, const QSizeF& natural, FitMode fit);

private:
    QCache<QString, QImage> FImages;
    QCache<int, QSizeF> FSizes;
    double FTargetDpi;
};
