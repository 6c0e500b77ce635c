#pragma once

#include "report/PageRenderer.h"
#include "report/PageSetup.h"
#include "report/PreparedReport.h"
#include "report/ReportTemplate.h"

#include <QDialog>
#include <QPrinter>
#include <functional>
#include <memory>

class PreviewPageView;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class ReportData;
class Progress;
class Prompter;

// The modal print preview: page view with zoom, page navigator, thumbnails,
// outline and find; page setup lays the report out again; print, PDF export,
// and save and load of prepared reports. Prepared pages are never edited.
class ReportPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    // Prepares the template over the data; page setup can lay it out again.
    ReportPreviewDialog(const ReportTemplate& tpl, ReportData* data, Prompter& prompter,
                        QWidget* parent = nullptr);
    ~ReportPreviewDialog() override;

    // How long a layout runs before its progress window shows.
    static constexpr int ProgressDelayMs = 400;

    const PreparedReport& prepared() const { return FReport; }
    // The user stopped the last layout, or it failed and said why; a preview
    // whose first layout was stopped has nothing to show and is not shown.
    bool wasCancelled() const { return FCancelled; }
    // The name files of this report are offered under (PDF, prepared
    // report), such as the template's; "report" until set.
    void setDocumentName(const QString& name);
    int currentPage() const { return FPage; }
    int pageCount() const { return static_cast<int>(FReport.pages.size()); }
    double zoom() const { return FZoom; }
    QList<QRectF> highlights() const;

    void goToPage(int page);
    void setZoom(double zoom);
    void fitWidth();
    void fitPage();
    bool findNext(const QString& text);
    void applyPageSetup(const PageSetup& setup);
    void exportPdf();
    void savePrepared();
    void loadPrepared();
    void print();
    void pageSetup();

    // Where print() prints; the program's default printer unless a test gives another.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
    void setPrinterFactory(PrinterFactory factory);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildUi();
    void connectUi();
    bool layOut();
    // A progress window with キャンセル that shows only when the work takes
    // longer than ProgressDelayMs, so short work goes by without it; a
    // maximum of 0 shows a busy bar.
    std::unique_ptr<Progress> progressWindow(const QString& label, int maximum);
    void setReport(PreparedReport report);
    void refreshPage();
    void refreshOutline();
    void fillThumbnails();
    void updateStates();
    double screenPixelsPerMm() const;

    ReportTemplate FTemplate;
    ReportData* FData;
    Prompter& FPrompter;
    PreparedReport FReport;
    std::unique_ptr<PageRenderer> FRenderer;
    int FPage = 0;
    double FZoom = 1.0;
    enum class ZoomMode
    {
        Fixed,
        Width,
        Page
    } FZoomMode = ZoomMode::Fixed;
    QList<FindHit> FHits;
    int FHitIndex = -1;
    QString FFindText;
    QString FDocumentName = QStringLiteral("report");
    bool FThumbnailsDone = false;
    bool FCancelled = false;
    PrinterFactory FNewPrinter = [] {
        return std::make_unique<QPrinter>(QPrinter::HighResolution);
    };

    QScrollArea* FScroll = nullptr;
    PreviewPageView* FView = nullptr;
    QTabWidget* FSide = nullptr;
    QListWidget* FThumbnails = nullptr;
    QTreeWidget* FOutline = nullptr;
    QSpinBox* FPageSpin = nullptr;
    QLabel* FPageCount = nullptr;
    QComboBox* FZoomBox = nullptr;
    QLineEdit* FFindEdit = nullptr;
    QAction* FActPrint = nullptr;
    QAction* FActOpen = nullptr;
    QAction* FActSave = nullptr;
    QAction* FActPdf = nullptr;
    QAction* FActZoomIn = nullptr;
    QAction* FActZoomOut = nullptr;
    QAction* FActFitWidth = nullptr;
    QAction* FActFitPage = nullptr;
    QAction* FActFind = nullptr;
    QAction* FActSide = nullptr;
    QAction* FActSetup = nullptr;
    QAction* FActFirst = nullptr;
    QAction* FActPrev = nullptr;
    QAction* FActNext = nullptr;
    QAction* FActLast = nullptr;
    QAction* FActClose = nullptr;
};
