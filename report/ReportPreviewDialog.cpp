/*
 * Shows a prepared report page by page and offers printing, PDF export, saving and opening
 * prepared files, zoom, search and page setup. layOut runs the template over the data and hands
 * the result to setReport, which rebuilds the renderer, thumbnail list and outline. Every view
 * change ends in refreshPage, which renders the current page at the current zoom and then calls
 * updateStates to sync the controls with signals blocked. FTemplate is the dialog's own copy: page
 * setup edits it, and opening a prepared file empties it. Long work runs under a Prompter progress
 * window, and a cancel there ends in ReportCancelled, which is caught here.
 */
#include "report/ReportPreviewDialog.h"

#include "prompt/Prompter.h"
#include "report/PageSetupDialog.h"
#include "report/PdfExporter.h"
#include "report/PreparedReportFile.h"
#include "report/PreviewPageView.h"
#include "report/ReportCancelled.h"
#include "report/ReportError.h"
#include "report/ReportFonts.h"
#include "report/ReportLayouter.h"
#include "report/ReportPrintJob.h"
#include "report/SaveFileChooser.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Preset zoom percentages in ascending order. Zoom in and zoom out step to the nearest preset
// above or below the current zoom.
const QList<int> ZoomSteps{25, 50, 75, 100, 125, 150, 200, 300, 400};
// At 0.6 pixels per millimetre, an A4 page (210 x 297 mm) becomes a thumbnail of about 126 x 178
// pixels before the device ratio is applied.
constexpr double ThumbnailPixelsPerMm = 0.6;

// Told each page of an export or a print.
PageProgress pageCallback(Progress& progress)
{
    // Captures the progress by reference, so the callback must not outlive it. Returning false
    // asks the exporter or print job to stop.
    return [&progress](int done, int) {
        progress.setValue(done);
        return !progress.wasCancelled();
    };
}
} // namespace

ReportPreviewDialog::ReportPreviewDialog(const ReportTemplate& tpl, ReportData* data,
                                         Prompter& prompter, QWidget* parent)
    : QDialog(parent), FTemplate(tpl), FData(data), FPrompter(prompter)
{
    setWindowTitle(QStringLiteral("プレビュー"));
    setModal(true);
    setFont(ReportFonts::uiFont(font()));
    resize(1000, 800);
    buildUi();
    connectUi();
    // Layout comes last because setReport fills the widgets that buildUi creates.
    layOut();
}

bool ReportPreviewDialog::layOut()
{
    // The inner block limits the progress window's lifetime; failure carries the error text out of
    // it.
    QString failure;
    {
        // A long report shows how far it has come, stays responsive, and can
        // be stopped; a short one is done before the progress window would show.
        const std::unique_ptr<Progress> progress =
            progressWindow(QStringLiteral("印刷の準備をしています…"), 0);
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        // The value is updated on every call, but the label and event processing run at most once
        // every 50 ms.
        const auto onProgress = [&](int records) {
            progress->setValue(records);
            if (sinceEvents.elapsed() >= 50) {
                progress->setLabelText(QStringLiteral("印刷の準備をしています… %1件").arg(records));
                QCoreApplication::processEvents();
                sinceEvents.restart();
            }
            return !progress->wasCancelled();
        };
        try {
            setReport(
                ReportLayouter::layout(FTemplate, FData, QDateTime::currentDateTime(), onProgress));
            // FCancelled also tells applyPageSetup whether to put the old template back.
            FCancelled = false;
        } catch (const ReportCancelled&) {
            FCancelled = true; // the report stays as it was
        } catch (const ReportError& e) {
            // A template that makes more than a report may hold: the report
            // stays as it was, as when the user stops it, and the user is told
            // once the progress window is gone.
            FCancelled = true;
            failure = e.message();
        }
    }
    if (!failure.isEmpty())
        FPrompter.error(failure);
    // Returns true only when a new layout was installed.
    return !FCancelled;
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

std::unique_ptr<Progress> ReportPreviewDialog::progressWindow(const QString& label, int maximum)
{
    // Every progress window takes the dialog's title and waits ProgressDelayMs before it appears.
    return FPrompter.progress(
        {.title = windowTitle(), .label = label, .maximum = maximum, .delayMs = ProgressDelayMs});
}

// Builds the toolbar, the side tabs with the outline first and thumbnails second, and the
// scrolling page view. Signals are connected afterwards in connectUi.
void ReportPreviewDialog::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    FActPrint = bar->addAction(QStringLiteral("印刷"));
    FActOpen = bar->addAction(QStringLiteral("開く"));
    FActSave = bar->addAction(QStringLiteral("保存"));
    FActPdf = bar->addAction(QStringLiteral("PDF出力"));
    bar->addSeparator();
    FActZoomOut = bar->addAction(QStringLiteral("縮小"));
    FZoomBox = new QComboBox(bar);
    for (int z : ZoomSteps)
        FZoomBox->addItem(QStringLiteral("%1%").arg(z), z);
    bar->addWidget(FZoomBox);
    FActZoomIn = bar->addAction(QStringLiteral("拡大"));
    FActFitWidth = bar->addAction(QStringLiteral("ページ幅"));
    FActFitPage = bar->addAction(QStringLiteral("ページ全体"));
    bar->addSeparator();
    FFindEdit = new QLineEdit(bar);
    FFindEdit->setPlaceholderText(QStringLiteral("検索する文字"));
    FFindEdit->setMaximumWidth(160);
    bar->addWidget(FFindEdit);
    FActFind = bar->addAction(QStringLiteral("次を検索"));
    FActSide = bar->addAction(QStringLiteral("アウトライン"));
    FActSide->setCheckable(true);
    FActSide->setChecked(true);
    FActSetup = bar->addAction(QStringLiteral("ページ設定"));
    bar->addSeparator();
    FActFirst = bar->addAction(QStringLiteral("|<"));
    FActPrev = bar->addAction(QStringLiteral("<"));
    FPageSpin = new QSpinBox(bar);
    bar->addWidget(FPageSpin);
    FPageCount = new QLabel(bar);
    bar->addWidget(FPageCount);
    FActNext = bar->addAction(QStringLiteral(">"));
    FActLast = bar->addAction(QStringLiteral(">|"));
    bar->addSeparator();
    FActClose = bar->addAction(QStringLiteral("閉じる"));
    // Page Up and Page Down turn the page, and the platform's find-next key repeats the search.
    FActPrev->setShortcut(QKeySequence(Qt::Key_PageUp));
    FActNext->setShortcut(QKeySequence(Qt::Key_PageDown));
    FActFind->setShortcut(QKeySequence::FindNext);

    auto* splitter = new QSplitter(this);
    layout->addWidget(splitter, 1);
    FSide = new QTabWidget(splitter);
    FThumbnails = new QListWidget(FSide);
    // Thumbnails sit top to bottom in a fixed grid; items get their icons only in fillThumbnails.
    FThumbnails->setViewMode(QListView::IconMode);
    FThumbnails->setFlow(QListView::TopToBottom);
    FThumbnails->setIconSize(QSize(110, 160));
    FThumbnails->setMovement(QListView::Static);
    FOutline = new QTreeWidget(FSide);
    FOutline->setHeaderHidden(true);
    FSide->addTab(FOutline, QStringLiteral("アウトライン"));
    FSide->addTab(FThumbnails, QStringLiteral("サムネイル"));
    FScroll = new QScrollArea(splitter);
    FScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FScroll->setBackgroundRole(QPalette::Dark);
    // Created without a parent; setWidget hands it to the scroll area.
    FView = new PreviewPageView;
    FScroll->setWidget(FView);
    splitter->addWidget(FSide);
    splitter->addWidget(FScroll);
    // Only the page view takes extra width when the dialog grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 820});
}

void ReportPreviewDialog::connectUi()
{
    connect(FActPrint, &QAction::triggered, this, &ReportPreviewDialog::print);
    connect(FActOpen, &QAction::triggered, this, &ReportPreviewDialog::loadPrepared);
    connect(FActSave, &QAction::triggered, this, &ReportPreviewDialog::savePrepared);
    connect(FActPdf, &QAction::triggered, this, &ReportPreviewDialog::exportPdf);
    connect(FActZoomIn, &QAction::triggered, this, [this] {
        // The ±0.5 keeps a zoom equal to a preset from counting as above or below it. At 100%,
        // zoom in goes to 125 and zoom out to 75; a fitted 87% goes to 100 or 75. At either end of
        // the list nothing happens.
        for (int z : ZoomSteps)
            if (z > FZoom * 100 + 0.5) {
                setZoom(z / 100.0);
                return;
            }
    });
    connect(FActZoomOut, &QAction::triggered, this, [this] {
        for (auto it = ZoomSteps.rbegin(); it != ZoomSteps.rend(); ++it)
            if (*it < FZoom * 100 - 0.5) {
                setZoom(*it / 100.0);
                return;
            }
    });
    // activated fires only on the user's choice, so setCurrentIndex in updateStates does not call
    // setZoom again.
    connect(FZoomBox, &QComboBox::activated, this,
            [this](int index) { setZoom(FZoomBox->itemData(index).toInt() / 100.0); });
    connect(FActFitWidth, &QAction::triggered, this, &ReportPreviewDialog::fitWidth);
    connect(FActFitPage, &QAction::triggered, this, &ReportPreviewDialog::fitPage);
    connect(FActFind, &QAction::triggered, this, [this] { findNext(FFindEdit->text()); });
    connect(FFindEdit, &QLineEdit::returnPressed, this, [this] { findNext(FFindEdit->text()); });
    connect(FActSide, &QAction::toggled, FSide, &QWidget::setVisible);
    connect(FActSetup, &QAction::triggered, this, &ReportPreviewDialog::pageSetup);
    connect(FActFirst, &QAction::triggered, this, [this] { goToPage(0); });
    connect(FActPrev, &QAction::triggered, this, [this] { goToPage(FPage - 1); });
    connect(FActNext, &QAction::triggered, this, [this] { goToPage(FPage + 1); });
    connect(FActLast, &QAction::triggered, this, [this] { goToPage(pageCount() - 1); });
    connect(FActClose, &QAction::triggered, this, &QDialog::accept);
    // The spin box counts pages from 1, while FPage counts from 0.
    connect(FPageSpin, &QSpinBox::valueChanged, this, [this](int v) { goToPage(v - 1); });
    // goToPage ignores rows out of range, so a row of -1 does nothing.
    connect(FThumbnails, &QListWidget::currentRowChanged, this, &ReportPreviewDialog::goToPage);
    // Both activating an item and a single click go to the page index stored in the item's
    // Qt::UserRole data.
    connect(FOutline, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { goToPage(item->data(0, Qt::UserRole).toInt()); });
    connect(FOutline, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { goToPage(item->data(0, Qt::UserRole).toInt()); });
    // Switching tabs starts the one-time thumbnail rendering once the thumbnail tab is current.
    connect(FSide, &QTabWidget::currentChanged, this, &ReportPreviewDialog::fillThumbnails);
}

void ReportPreviewDialog::setReport(PreparedReport report)
{
    // The renderer is rebuilt from the stored report. Search hits are dropped because they index
    // pages and items of the previous report.
    FReport = std::move(report);
    FRenderer = std::make_unique<PageRenderer>(FReport);
    FHits.clear();
    FHitIndex = -1;
    // The current page is kept while it is still valid, otherwise clamped to the last page, or to
    // 0 for an empty report.
    FPage = std::clamp(FPage, 0, std::max(0, pageCount() - 1));
    {
        // Signals are blocked so that clearing and refilling the list does not move to another
        // page.
        const QSignalBlocker block(FThumbnails);
        FThumbnails->clear();
        for (int i = 0; i < pageCount(); ++i)
            FThumbnails->addItem(new QListWidgetItem(QString::number(i + 1)));
    }
    // New items have no icons yet. They are drawn now if the thumbnail tab is showing, otherwise
    // when it is next shown.
    FThumbnailsDone = false;
    fillThumbnails();
    refreshOutline();
    refreshPage();
}

void ReportPreviewDialog::refreshOutline()
{
    FOutline->clear();
    // Without outline entries, each page gets an entry of its own, with the page index in
    // Qt::UserRole for navigation.
    if (FReport.outline.isEmpty()) {
        for (int i = 0; i < pageCount(); ++i) {
            auto* item = new QTreeWidgetItem(FOutline, {QStringLiteral("%1ページ").arg(i + 1)});
            item->setData(0, Qt::UserRole, i);
        }
        return;
    }
    for (const OutlineEntry& e : FReport.outline) {
        auto* item = new QTreeWidgetItem(FOutline, {e.text});
        item->setData(0, Qt::UserRole, e.page);
    }
}

void ReportPreviewDialog::fillThumbnails()
{
    // Drawn when the thumbnail page is first shown, so opening a long report
    // does not wait for them.
    if (FThumbnailsDone || FSide->currentWidget() != FThumbnails)
        return;
    FThumbnailsDone = true;
    // Every page is rendered in one go on the GUI thread, under a wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Small images: pictures on them are decoded at this size too.
    const double ratio = FThumbnails->devicePixelRatioF();
    for (int i = 0; i < pageCount(); ++i) {
        const QImage image = FRenderer->pageImage(i, ThumbnailPixelsPerMm, ratio);
        FThumbnails->item(i)->setIcon(QIcon(QPixmap::fromImage(image)));
    }
    QApplication::restoreOverrideCursor();
}

double ReportPreviewDialog::screenPixelsPerMm() const
{
    // Logical dots per inch divided by 25.4 mm per inch: 96 dpi gives about 3.78 pixels per
    // millimetre.
    return logicalDpiX() / 25.4;
}

void ReportPreviewDialog::refreshPage()
{
    // In a fit mode the zoom is recomputed from the current page and the viewport less a 30-pixel
    // margin. Fit page takes the smaller ratio, and the zoom never drops below 0.05. For example,
    // a 210 mm page in an 820-pixel viewport at 3.78 px/mm gives 790 / 793.8 ≈ 0.995.
    if (FZoomMode != ZoomMode::Fixed && pageCount() > 0) {
        const QSizeF page = FReport.pages[FPage].size;
        const QSize room = FScroll->viewport()->size() - QSize(30, 30);
        const double byWidth = room.width() / (page.width() * screenPixelsPerMm());
        const double byHeight = room.height() / (page.height() * screenPixelsPerMm());
        FZoom =
            std::max(0.05, FZoomMode == ZoomMode::Width ? byWidth : std::min(byWidth, byHeight));
    }
    if (pageCount() > 0) {
        // Rendered in device pixels, so a scaled screen shows it sharp.
        const double ratio = FView->devicePixelRatioF();
        // The page is rendered again on every refresh, with this page's search hits highlighted.
        FView->setPageImage(
            FRenderer->pageImage(FPage, FZoom * screenPixelsPerMm(), ratio, highlights()));
    }
    updateStates();
}

void ReportPreviewDialog::updateStates()
{
    // Signals are blocked so that setting the spin box and thumbnail row here does not call
    // goToPage back.
    const QSignalBlocker b1(FPageSpin);
    const QSignalBlocker b2(FThumbnails);
    // With no pages the range is 0 to 0, so the spin box shows 0.
    FPageSpin->setRange(pageCount() > 0 ? 1 : 0, pageCount());
    FPageSpin->setValue(FPage + 1);
    FPageCount->setText(QStringLiteral(" / %1 ").arg(pageCount()));
    FThumbnails->setCurrentRow(FPage);
    const int zoomPercent = static_cast<int>(std::lround(FZoom * 100));
    const int index = FZoomBox->findData(zoomPercent);
    // A zoom matching a preset selects that preset. Any other zoom, such as a fitted 99%, clears
    // the selection and shows the percentage as placeholder text.
    if (index >= 0) {
        FZoomBox->setCurrentIndex(index);
    } else {
        FZoomBox->setEditable(false);
        FZoomBox->setCurrentIndex(-1);
        FZoomBox->setPlaceholderText(QStringLiteral("%1%").arg(zoomPercent));
    }
    FActFirst->setEnabled(FPage > 0);
    FActPrev->setEnabled(FPage > 0);
    FActNext->setEnabled(FPage + 1 < pageCount());
    FActLast->setEnabled(FPage + 1 < pageCount());
    // Page setup needs a template, and a loaded prepared report has none.
    FActSetup->setEnabled(!FTemplate.pages.isEmpty());
    FActPrint->setEnabled(pageCount() > 0);
    FActPdf->setEnabled(pageCount() > 0);
}

QList<QRectF> ReportPreviewDialog::highlights() const
{
    QList<QRectF> rects;
    // Rectangles of the hits on the current page only, in the page's millimetres.
    for (const FindHit& hit : FHits)
        if (hit.page == FPage)
            rects.append(FReport.pages[hit.page].items[hit.item].rect);
    return rects;
}

void ReportPreviewDialog::goToPage(int page)
{
    // Pages out of range and the current page are ignored, so repeated signals do not render the
    // page again.
    if (page < 0 || page >= pageCount() || page == FPage)
        return;
    FPage = page;
    refreshPage();
}

void ReportPreviewDialog::setZoom(double zoom)
{
    FZoomMode = ZoomMode::Fixed;
    // A manual zoom ends any fit mode and is held between 10% and 800%.
    FZoom = std::clamp(zoom, 0.1, 8.0);
    refreshPage();
}

void ReportPreviewDialog::fitWidth()
{
    FZoomMode = ZoomMode::Width;
    refreshPage();
}

void ReportPreviewDialog::fitPage()
{
    FZoomMode = ZoomMode::Page;
    refreshPage();
}

void ReportPreviewDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only the fit modes depend on the viewport size, so a fixed zoom is not rendered again on
    // resize.
    if (FZoomMode != ZoomMode::Fixed)
        refreshPage();
}

bool ReportPreviewDialog::findNext(const QString& text)
{
    // The hit list is rebuilt when the text changes or nothing was found last time. Otherwise each
    // call moves to the next hit, wrapping around: with 3 hits the index runs 0, 1, 2, 0.
    if (text != FFindText || FHits.isEmpty()) {
        FFindText = text;
        FHits = FReport.find(text);
        FHitIndex = -1;
    }
    if (FHits.isEmpty()) {
        // The page is refreshed even with no hits, so earlier highlights disappear.
        refreshPage();
        FPrompter.information(QStringLiteral("「%1」は見つかりません。").arg(text));
        return false;
    }
    FHitIndex = (FHitIndex + 1) % FHits.size();
    const FindHit& hit = FHits[FHitIndex];
    FPage = hit.page;
    refreshPage();
    const QRectF r = FReport.pages[hit.page].items[hit.item].rect;
    const double scale = FZoom * screenPixelsPerMm();
    // Scrolls the hit's centre into view with a 50-pixel margin, converting millimetres to view
    // pixels at the current zoom.
    FScroll->ensureVisible(static_cast<int>(r.center().x() * scale),
                           static_cast<int>(r.center().y() * scale), 50, 50);
    return true;
}

void ReportPreviewDialog::applyPageSetup(const PageSetup& setup)
{
    // The whole template is copied first, so a stopped or failed layout can restore it.
    const ReportTemplate before = FTemplate;
    for (ReportPage& page : FTemplate.pages)
        page.setSetup(setup);
    if (!layOut())
        FTemplate = before; // stopped: the pages shown still belong to the old settings
}

void ReportPreviewDialog::pageSetup()
{
    if (FTemplate.pages.isEmpty())
        return;
    PageSetupDialog dialog(FTemplate.pages.first().setup, this);
    if (FPrompter.showModal(dialog) == QDialog::Accepted)
        applyPageSetup(dialog.setup());
}

void ReportPreviewDialog::setDocumentName(const QString& name)
{
    // A blank name is ignored and the previous default file name stays.
    if (!name.trimmed().isEmpty())
        FDocumentName = name;
}

void ReportPreviewDialog::exportPdf()
{
    const QString path = SaveFileChooser::choose(
        FPrompter, QStringLiteral("PDFファイルに出力"), FDocumentName + QStringLiteral(".pdf"),
        {{QStringLiteral("PDFファイル"), QStringLiteral("*.pdf")}}, QStringLiteral("pdf"));
    // An empty path means the user closed the chooser.
    if (path.isEmpty())
        return;
    const std::unique_ptr<Progress> progress =
        progressWindow(QStringLiteral("PDFファイルに出力しています…"), pageCount());
    try {
        PdfOptions options;
        options.title = windowTitle();
        PdfExporter::exportPdf(FReport, path, options, pageCallback(*progress));
    } catch (const ReportCancelled&) {
        // Stopped by the user: no file was written.
    } catch (const ReportError& e) {
        FPrompter.error(e.message());
    }
}

void ReportPreviewDialog::savePrepared()
{
    // Prepared files use PreparedReportFile's own extension, suggested after the document name.
    const QString ext = PreparedReportFile::extension();
    const QString path =
        SaveFileChooser::choose(FPrompter, QStringLiteral("印刷結果を保存"),
                                QStringLiteral("%1.%2").arg(FDocumentName, ext),
                                {{QStringLiteral("印刷結果"), QStringLiteral("*.") + ext}}, ext);
    if (path.isEmpty())
        return;
    try {
        PreparedReportFile::save(FReport, path);
    } catch (const ReportError& e) {
        FPrompter.error(e.message());
    }
}

void ReportPreviewDialog::loadPrepared()
{
    const QString ext = PreparedReportFile::extension();
    const QString path =
        FPrompter
            .openFileName(
                {.title = QStringLiteral("印刷結果を開く"),
                 .filters = {{QStringLiteral("印刷結果"), QStringLiteral("*.") + ext},
                             {QStringLiteral("すべてのファイル"), QStringLiteral("*.*")}}})
            .value_or(QString());
    if (path.isEmpty())
        return;
    try {
        PreparedReport loaded = PreparedReportFile::load(path);
        // The page is reset before setReport, which would otherwise clamp the old page number into
        // the new report.
        FPage = 0;
        // A loaded report has no template behind it: page setup is off.
        FTemplate.pages.clear();
        setReport(std::move(loaded));
    } catch (const ReportError& e) {
        FPrompter.error(e.message());
    }
}

void ReportPreviewDialog::print()
{
    if (pageCount() == 0)
        return;
    // The printer comes from the factory set through setPrinterFactory.
    const std::unique_ptr<QPrinter> printer = FNewPrinter();
    // The dialog starts on the report's own paper; what the user picks there stands.
    PdfExporter::setPageFor(*printer, FReport.pages.first());
    // The printer's range starts at every page. rangeOf then turns the user's choice (all, a range
    // or the current page) into first and last pages, using FPage for the current page.
    printer->setFromTo(1, pageCount());
    QPrintDialog dialog(printer.get(), this);
    dialog.setMinMax(1, pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    if (FPrompter.showModal(dialog) != QDialog::Accepted)
        return;
    const ReportPrintJob::Range range = ReportPrintJob::rangeOf(*printer, FPage, pageCount());
    const std::unique_ptr<Progress> progress =
        progressWindow(QStringLiteral("印刷しています…"), range.to - range.from + 1);
    try {
        ReportPrintJob::print(FReport, *printer, range, pageCallback(*progress));
    } catch (const ReportCancelled&) {
        // Stopped by the user: the job was aborted.
    } catch (const ReportError& e) {
        FPrompter.error(e.message());
    }
}

void ReportPreviewDialog::setPrinterFactory(PrinterFactory factory)
{
    FNewPrinter = std::move(factory);
}
