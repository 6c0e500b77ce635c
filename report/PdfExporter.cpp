#include "report/PdfExporter.h"

#include "report/PageRenderer.h"
#include "report/PdfImageCompactor.h"
#include "report/PdfTextMapFixer.h"
#include "report/ReportError.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

void PdfExporter::setPageFor(QPagedPaintDevice& device, const PreparedPage& page)
{
    const QSizeF size = page.size;
    const bool landscape = size.width() > size.height();
    const QSizeF portrait = landscape ? size.transposed() : size;
    device.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

void PdfExporter::paintPages(const PreparedReport& report, QPagedPaintDevice& device,
                             QPainter& painter, int from, int to, double devicePixelsPerMm,
                             double pictureDpi)
{
    PageRenderer renderer(report, pictureDpi);
    for (int i = from; i <= to && i < report.pages.size(); ++i) {
        if (i > from) {
            setPageFor(device, report.pages[i]);
            device.newPage();
        }
        renderer.paint(painter, i, devicePixelsPerMm);
    }
}

void PdfExporter::exportPdf(const PreparedReport& report, const QString& path,
                            const PdfOptions& options)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(
            QStringLiteral("PDFファイルを書き込めません: %1\r\n%2").arg(path, file.errorString()));
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Luxnote"));
        writer.setTitle(options.title);
        if (!report.pages.isEmpty())
            setPageFor(writer, report.pages.first());
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("PDFファイルを作成できません: %1").arg(path));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        paintPages(report, writer, painter, 0, static_cast<int>(report.pages.size()) - 1,
                   writer.resolution() / 25.4, options.pictureDpi);
        painter.end();
    }
    const QByteArray compacted =
        PdfImageCompactor::compact(PdfTextMapFixer::fix(pdf), options.pictureQuality);
    if (file.write(compacted) != compacted.size() || !file.commit())
        throw ReportError(
            QStringLiteral("PDFファイルを書き込めません: %1\r\n%2").arg(path, file.errorString()));
}
