/*
 * Renders a prepared report through QPdfWriter into a temporary file beside the target, then
 * passes it through PdfPostPass into a QSaveFile that replaces the target on commit. paintPages is
 * shared with printing and sets each later page's size before starting it; exportPdf sets the
 * first page's size before the painter begins.
 */
#include "report/PdfExporter.h"

#include "report/PageRenderer.h"
#include "report/PdfPostPass.h"
#include "report/ReportError.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>

void PdfExporter::setPageFor(QPagedPaintDevice& device, const PreparedPage& page)
{
    const QSizeF size = page.size;
    // QPageSize takes portrait dimensions, so a wider-than-tall page is transposed and marked
    // landscape: 297 × 210 becomes a 210 × 297 size in landscape.
    const bool landscape = size.width() > size.height();
    const QSizeF portrait = landscape ? size.transposed() : size;
    device.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

void PdfExporter::paintPages(const PreparedReport& report, QPagedPaintDevice& device,
                             QPainter& painter, int from, int to, double devicePixelsPerMm,
                             double pictureDpi, const PageProgress& progress)
{
    PageRenderer renderer(report, pictureDpi);
    // Clamped to the last page; e.g. from 2 to 9 on a four-page report paints pages 2 and 3 and
    // reports progress 1/2 and 2/2.
    const int last = std::min(to, static_cast<int>(report.pages.size()) - 1);
    for (int i = from; i <= last; ++i) {
        // The first page's layout is set by the caller; each later page gets its layout just
        // before newPage starts it.
        if (i > from) {
            setPageFor(device, report.pages[i]);
            device.newPage();
        }
        renderer.paint(painter, i, devicePixelsPerMm);
        // A false return from the callback stops after the current page by throwing
        // ReportCancelled.
        if (progress && !progress(i - from + 1, last - from + 1))
            throw ReportCancelled();
    }
}

void PdfExporter::exportPdf(const PreparedReport& report, const QString& path,
                            const PdfOptions& options, const PageProgress& progress)
{
    const auto cannotWrite = [&path](const QString& reason) {
        return ReportError(
            QStringLiteral("PDFファイルを書き込めません: %1\r\n%2").arg(path, reason));
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw cannotWrite(file.errorString());
    // The writer's output goes to a file beside the target and is read back
    // through a mapping, so a long report is never held in memory whole.
    QTemporaryFile raw(QFileInfo(path).absolutePath() + QStringLiteral("/.luxnote-XXXXXX.pdf"));
    if (!raw.open())
        throw cannotWrite(raw.errorString());
    {
        QPdfWriter writer(&raw);
        // At 600 dpi a millimetre is 600 / 25.4, about 23.6 device pixels.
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
                   writer.resolution() / 25.4, options.pictureDpi, progress);
        painter.end();
    }
    if (!raw.flush())
        throw cannotWrite(raw.errorString());
    const qint64 size = raw.size();
    const uchar* mapped = size > 0 ? raw.map(0, size) : nullptr;
    if (!mapped)
        throw cannotWrite(raw.errorString());
    const QByteArrayView pdf(reinterpret_cast<const char*>(mapped), size);
    const PdfPostPass::Result pass = PdfPostPass::run(pdf, file, options.pictureQuality);
    if (!pass.recognised) {
        // Another writer's layout: the file goes out as it was written.
        file.write(pdf.data(), pdf.size());
    }
    raw.unmap(const_cast<uchar*>(mapped));
    // Until commit the target is untouched; a throw before it lets QSaveFile discard its output
    // and QTemporaryFile remove itself.
    if (!file.commit())
        throw cannotWrite(file.errorString());
}
