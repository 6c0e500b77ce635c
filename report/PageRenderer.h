#pragma once

#include "report/PreparedReport.h"
#include "report/ReportPictureCache.h"

#include <QImage>
#include <QList>
#include <QRectF>

class QPainter;

// Paints prepared pages onto any QPainter: preview images, printers, PDF.
// The painter's origin is the paper's top left corner. Pictures are read and
// decoded when drawn, at the device's resolution but at most `pictureDpi`,
// through a bounded cache.
class PageRenderer
{
public:
    static constexpr double DefaultPictureDpi = 300.0;

    explicit PageRenderer(const PreparedReport& report, double pictureDpi = DefaultPictureDpi);

    void paint(QPainter& painter, int page, double devicePixelsPerMm,
               const QList<QRectF>& highlightsMm = {});
    // The page as an image, white paper, for previews and thumbnails. Its
    // logical size is the page at pixelsPerMm; it is drawn at
    // devicePixelRatio times that, or at less where that would take more than
    // ReportLimits::MaxPageImagePixels, and its device-pixel ratio says which.
    QImage pageImage(int page, double pixelsPerMm, double devicePixelRatio = 1.0,
                     const QList<QRectF>& highlightsMm = {});
    const ReportPictureCache& pictureCache() const { return FPictures; }

private:
    void paintItem(QPainter& painter, const PreparedItem& item, double pictureDpi);
    void paintText(QPainter& painter, const PreparedItem& item);
    void paintPicture(QPainter& painter, const PreparedItem& item, double pictureDpi);
    void paintFrame(QPainter& painter, const PreparedItem& item);

    const PreparedReport& FReport;
    double FPictureDpi;
    ReportPictureCache FPictures;
};
