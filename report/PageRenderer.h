#pragma once

#include "report/PreparedReport.h"
#include "report/ReportPictureCache.h"

#include <QImage>
#include <QList>
#include <QRectF>

class QPainter;

// Paints prepared pages onto any QPainter: preview images, printers, PDF.
// The painter's origin is the paper's top left corner.
class PageRenderer
{
public:
    explicit PageRenderer(const PreparedReport& report,
                          double pictureDpi = ReportPictureCache::DefaultDpi);

    void paint(QPainter& painter, int page, double devicePixelsPerMm,
               const QList<QRectF>& highlightsMm = {});
    // The page as an image, white paper, for previews and thumbnails.
    QImage pageImage(int page, double pixelsPerMm, const QList<QRectF>& highlightsMm = {});

private:
    void paintItem(QPainter& painter, const PreparedItem& item);
    void paintText(QPainter& painter, const PreparedItem& item);
    void paintPicture(QPainter& painter, const PreparedItem& item);
    void paintFrame(QPainter& painter, const PreparedItem& item);

    const PreparedReport& FReport;
    ReportPictureCache FPictures;
};
