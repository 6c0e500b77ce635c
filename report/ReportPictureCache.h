#pragma once

#include "report/ReportEnums.h"

#include <QCache>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

// Decodes pictures at the size they are drawn and keeps the decoded images,
// least recently used first out, within a byte budget; the pictures' bytes
// are read only while a picture is decoded and never kept. Pictures are
// known by what they are (PictureRef::key()), so the same record's picture
// drawn twice at one size is decoded once.
class ReportPictureCache
{
public:
    static constexpr qint64 DefaultLimitBytes = 64 * 1024 * 1024;

    struct Drawn
    {
        QRectF rect;  // where the picture goes, in the box's units (millimetres)
        QImage image; // null when there is nothing to draw
    };

    explicit ReportPictureCache(qint64 limitBytes = DefaultLimitBytes);

    // The picture fitted into a box (millimetres) and decoded at `dpi` of its
    // drawn size, never above its own size. `load` reads its bytes and is
    // called only when the picture is not held at that size yet. A picture
    // that cannot be decoded draws nothing.
    Drawn draw(const QString& key, const std::function<QByteArray()>& load, const QRectF& box,
               FitMode fit, double dpi);

    // Bytes of decoded images held now; never above the limit.
    qint64 bytesHeld() const;

    // Where a picture of the given natural size goes inside a box.
    static QRectF fitRect(const QRectF& box, const QSizeF& natural, FitMode fit);

private:
    QCache<QString, QImage> FImages; // cost in KiB
    QCache<QString, QSize> FSizes;   // natural sizes in pixels; invalid when undecodable
};
