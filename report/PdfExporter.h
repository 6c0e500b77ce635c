#pragma once

#include "report/PreparedReport.h"
#include "report/ReportCancelled.h"

#include <QString>

class QPagedPaintDevice;
class QPainter;

// How pictures go into a PDF: reduced to this resolution of their box and
// stored as JPEG of this quality (see PdfPostPass). The defaults keep a
// page of eighteen photos under 150 KB; 300 dpi at quality 50 comes to about
// 160 KB.
struct PdfOptions
{
    double pictureDpi = 250;
    int pictureQuality = 60;
    QString title;
};

// Writes a prepared report as a PDF with embedded fonts and extractable text.
// The file is replaced atomically; failures throw ReportError. Stopped through
// the progress callback, it throws ReportCancelled and leaves no file.
class PdfExporter
{
public:
    static void exportPdf(const PreparedReport& report, const QString& path,
                          const PdfOptions& options = {}, const PageProgress& progress = {});
    // Paints pages from..to (0-based, inclusive) onto a paged device whose
    // painter is active; used by the PDF export and by printing.
    static void paintPages(const PreparedReport& report, QPagedPaintDevice& device,
                           QPainter& painter, int from, int to, double devicePixelsPerMm,
                           double pictureDpi = 300, const PageProgress& progress = {});
    static void setPageFor(QPagedPaintDevice& device, const PreparedPage& page);
};
