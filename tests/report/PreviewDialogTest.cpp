#include "ReportTestData.h"
#include "ScriptedReportPrompter.h"
#include "ToolButtons.h"

#include "report/BuiltInLayout.h"
#include "report/PreviewPageView.h"
#include "report/ReportLimits.h"
#include "report/ReportPreviewDialog.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
class PreviewDialogTest : public testing::Test
{
protected:
    std::unique_ptr<MemoryReportData> data = ReportTestData::photos(19);
    ScriptedReportPrompter prompter;
    ReportPreviewDialog dialog{BuiltInLayout::create(), data.get(), prompter};
};

TEST_F(PreviewDialogTest, OpensAtFullSizeOnTheFirstPage)
{
    EXPECT_EQ(dialog.pageCount(), 2);
    EXPECT_EQ(dialog.currentPage(), 0);
    EXPECT_DOUBLE_EQ(dialog.zoom(), 1.0);
    dialog.goToPage(1);
    EXPECT_EQ(dialog.currentPage(), 1);
    dialog.goToPage(7); // out of range: stays
    EXPECT_EQ(dialog.currentPage(), 1);

    // Thumbnails are drawn when their page is shown; choosing one navigates.
    auto* side = dialog.findChild<QTabWidget*>();
    auto* thumbnails = dialog.findChild<QListWidget*>();
    ASSERT_TRUE(side && thumbnails);
    side->setCurrentWidget(thumbnails);
    ASSERT_EQ(thumbnails->count(), 2);
    EXPECT_FALSE(thumbnails->item(0)->icon().isNull());
    thumbnails->setCurrentRow(0);
    EXPECT_EQ(dialog.currentPage(), 0);
}

// The page is rendered in device pixels and shown at its logical size; the
// suite runs once more with QT_SCALE_FACTOR=2, where this tells sharp from blurred.
TEST_F(PreviewDialogTest, RendersAtTheScreensDevicePixelRatio)
{
    dialog.show();
    auto* view = dialog.findChild<PreviewPageView*>();
    ASSERT_NE(view, nullptr);
    const double ratio = view->devicePixelRatioF();
    const QImage& image = view->pageImage();
    EXPECT_DOUBLE_EQ(image.devicePixelRatio(), ratio);
    // A4 at 100 %: 210 mm at the screen's logical dots per inch, times the ratio.
    const double logicalWidth = 210 * view->logicalDpiX() / 25.4;
    EXPECT_NEAR(image.width(), logicalWidth * ratio, 2);
    EXPECT_NEAR(view->width() - 24, logicalWidth, 2);

    // Thumbnails are small images, whatever the ratio.
    auto* side = dialog.findChild<QTabWidget*>();
    auto* thumbnails = dialog.findChild<QListWidget*>();
    side->setCurrentWidget(thumbnails);
    const QIcon icon = thumbnails->item(0)->icon();
    ASSERT_FALSE(icon.availableSizes().isEmpty());
    EXPECT_LE(icon.availableSizes().first().width(), 130 * ratio);
}

TEST_F(PreviewDialogTest, FitPageIsSmallerThanFitWidthForPortrait)
{
    dialog.resize(900, 700);
    dialog.fitWidth();
    const double width = dialog.zoom();
    dialog.fitPage();
    EXPECT_LT(dialog.zoom(), width);
    dialog.setZoom(2.0);
    EXPECT_DOUBLE_EQ(dialog.zoom(), 2.0);
}

TEST_F(PreviewDialogTest, FindMovesToTheHitAndHighlightsIt)
{
    EXPECT_TRUE(dialog.findNext(QStringLiteral("No.19")));
    EXPECT_EQ(dialog.currentPage(), 1);
    ASSERT_EQ(dialog.highlights().size(), 1);
    EXPECT_FALSE(dialog.findNext(QStringLiteral("見当たらない")));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].contains(QStringLiteral("見つかりません")));
}

TEST_F(PreviewDialogTest, PageSetupLaysTheReportOutAgain)
{
    // The built-in list's own settings (two columns), turned to landscape.
    PageSetup landscape = BuiltInLayout::create().pages.first().setup;
    landscape.orientation = PageOrientation::Landscape;
    dialog.applyPageSetup(landscape);
    ASSERT_EQ(dialog.pageCount(), 2);
    EXPECT_EQ(dialog.prepared().pages[0].size, QSizeF(297, 210));
    EXPECT_EQ(dialog.prepared().pages[0].plainText().count(QStringLiteral("撮影日:")), 12);
}

TEST_F(PreviewDialogTest, ExportsPdfAndSavesAndLoadsPreparedPages)
{
    QTemporaryDir dir;
    // Names typed without an extension get the file type's own.
    prompter.fileAnswers = {dir.filePath("out"), dir.filePath("out"), dir.filePath("out.lxp")};
    dialog.exportPdf();
    EXPECT_EQ(prompter.defaultExtensions, QStringList{"pdf"});
    QFile pdf(dir.filePath("out.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");

    const QString before = dialog.prepared().pages[1].plainText();
    // The prepared pages refer to the records' pictures; the saved file holds
    // them, so the loaded pages draw the same without the data.
    EXPECT_TRUE(dialog.prepared().pictures.isEmpty());
    const QImage drawn = PageRenderer(dialog.prepared()).pageImage(1, 2.0);
    dialog.savePrepared();
    dialog.loadPrepared();
    EXPECT_EQ(dialog.pageCount(), 2);
    EXPECT_EQ(dialog.prepared().pages[1].plainText(), before);
    EXPECT_EQ(dialog.prepared().pictures.size(), 19);
    EXPECT_EQ(dialog.prepared().pictureData, nullptr);
    EXPECT_EQ(PageRenderer(dialog.prepared()).pageImage(1, 2.0), drawn);
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
}

TEST_F(PreviewDialogTest, BrokenPreparedFileIsReported)
{
    QTemporaryDir dir;
    prompter.fileAnswers = {
        writeTestFile(dir.filePath("bad.lxp"), "<LuxnotePreparedReport formatVersion=\"1\"><Page")};
    dialog.loadPrepared();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].startsWith("error:"));
    EXPECT_EQ(dialog.pageCount(), 2);
}

// Opened from the toolbar, a prepared report too large to read or with a
// page no paper has is refused with a message, and the pages shown stay.
TEST_F(PreviewDialogTest, HostilePreparedFilesAreRefusedAndThePagesKept)
{
    QTemporaryDir dir;
    QFile huge(dir.filePath("huge.lxp"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(ReportLimits::MaxPreparedFileBytes + 1)); // sparse: takes no disk
    huge.close();
    QFile wide(dir.filePath("wide.lxp"));
    ASSERT_TRUE(wide.open(QIODevice::WriteOnly));
    wide.write("<LuxnotePreparedReport formatVersion=\"1\">\n"
               "<Page width=\"20000\" height=\"20000\"/>\n</LuxnotePreparedReport>");
    wide.close();
    dialog.show();
    const QString before = dialog.prepared().pages[1].plainText();
    for (const auto& [path, says] :
         {std::pair{huge.fileName(), QStringLiteral("大きすぎます")},
          std::pair{wide.fileName(), QStringLiteral("width=\"20000\"")}}) {
        SCOPED_TRACE(path.toStdString());
        prompter.messages.clear();
        prompter.fileAnswers = {path};
        clickToolButton(dialog, QStringLiteral("開く"));
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_TRUE(prompter.messages[0].startsWith("error:"))
            << prompter.messages[0].toStdString();
        EXPECT_TRUE(prompter.messages[0].contains(says)) << prompter.messages[0].toStdString();
        EXPECT_EQ(dialog.pageCount(), 2);
        EXPECT_EQ(dialog.prepared().pages[1].plainText(), before);
    }
}
} // namespace

namespace {
// Runs a poppler tool and gives its output.
QString poppler(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PreviewPrintTest : public PreviewDialogTest
{
protected:
    QTemporaryDir dir;
    QString output = dir.filePath("printed.pdf");

    void SetUp() override
    {
        // The printer writes a PDF file, so the test can read what was printed.
        dialog.setPrinterFactory([this] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(output);
            return printer;
        });
        dialog.show();
    }
    // The print dialog answered as a user would set it up and confirm it.
    void answerPrintDialog(std::function<void(QPrinter&)> setUp)
    {
        prompter.modalAnswers << [setUp](QDialog& shown) {
            auto* printDialog = dynamic_cast<QPrintDialog*>(&shown);
            EXPECT_NE(printDialog, nullptr);
            if (!printDialog)
                return int(QDialog::Rejected);
            setUp(*printDialog->printer());
            return int(QDialog::Accepted);
        };
    }
};

TEST_F(PreviewPrintTest, PrintsTheRangeOnThePaperTheUserChose)
{
    answerPrintDialog([](QPrinter& printer) {
        printer.setPageSize(QPageSize(QPageSize::A5));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
    });
    clickToolButton(dialog, QStringLiteral("印刷"));
    EXPECT_EQ(prompter.messages, QStringList{"modal:QPrintDialog"});

    const QString info = poppler("pdfinfo", {output});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains("(A5)")) << info.toStdString(); // as chosen
    const QString text = poppler("pdftotext", {output, "-"});
    EXPECT_TRUE(text.contains("No.19")) << text.toStdString();
    EXPECT_FALSE(text.contains("No.1\n")) << text.toStdString();
}

TEST_F(PreviewPrintTest, PrintsTheCurrentPage)
{
    dialog.goToPage(1);
    answerPrintDialog([](QPrinter& printer) { printer.setPrintRange(QPrinter::CurrentPage); });
    dialog.print();
    const QString text = poppler("pdftotext", {output, "-"});
    EXPECT_EQ(text.count('\f'), 1);
    EXPECT_TRUE(text.contains(QRegularExpression("2\\s*/\\s*2"))) << text.toStdString();
    EXPECT_TRUE(text.contains("No.19")) << text.toStdString();
}

TEST_F(PreviewPrintTest, AFailedPrintJobIsReported)
{
    output = "/nonexistent/folder/printed.pdf"; // the printer cannot start the job
    answerPrintDialog([](QPrinter&) {});
    dialog.print();
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.messages[1], QStringLiteral("error:印刷を開始できません。"));

    // A cancelled print dialog prints nothing and says nothing.
    prompter.messages.clear();
    prompter.modalAnswers << [](QDialog&) { return int(QDialog::Rejected); };
    dialog.print();
    EXPECT_EQ(prompter.messages, QStringList{"modal:QPrintDialog"});
}

TEST_F(PreviewDialogTest, PageSetupGoesThroughThePrompter)
{
    prompter.modalAnswers << [](QDialog& shown) {
        QRadioButton* landscape = nullptr;
        for (auto* radio : shown.findChildren<QRadioButton*>())
            if (radio->text() == QStringLiteral("横"))
                landscape = radio;
        EXPECT_NE(landscape, nullptr);
        if (landscape) // on its round mark: the button is wider than mark and label
            QTest::mouseClick(landscape, Qt::LeftButton, {}, QPoint(6, landscape->height() / 2));
        EXPECT_TRUE(landscape && landscape->isChecked());
        return int(QDialog::Accepted);
    };
    dialog.show();
    clickToolButton(dialog, QStringLiteral("ページ設定"));
    EXPECT_EQ(prompter.messages, QStringList{"modal:PageSetupDialog"});
    EXPECT_EQ(dialog.prepared().pages[0].size, QSizeF(297, 210));
}
} // namespace

namespace {
// Records that take a while to read, as a slow network catalogue would.
class SlowReportData : public MemoryReportData
{
public:
    SlowReportData() : MemoryReportData(*ReportTestData::photos(400, false)) {}
    QString displayText(const QString& field) const override
    {
        QThread::usleep(300);
        return MemoryReportData::displayText(field);
    }
};

// The progress window the prompter was asked for: its label starts with the
// text, and its キャンセル was pressed.
bool cancelledWindow(const ScriptedPrompter& prompter, const QString& label)
{
    for (const ScriptedPrompter::ProgressRecord& window : prompter.progressWindows())
        if (window.request.label.startsWith(label))
            return window.cancelled;
    return false;
}

// A long preparation shows its progress; "キャンセル" clicked there stops it,
// and the preview is then not shown.
TEST(PreviewPreparation, ShowsProgressAndCanBeCancelled)
{
    SlowReportData data;
    ScriptedReportPrompter prompter;
    prompter.cancelProgress(10); // after ten records
    ReportPreviewDialog dialog(BuiltInLayout::create(), &data, prompter);
    EXPECT_TRUE(cancelledWindow(prompter, QStringLiteral("印刷の準備")));
    ASSERT_EQ(prompter.progressWindows().size(), 1u);
    EXPECT_EQ(prompter.progressWindows()[0].value, 10); // stopped at once
    EXPECT_EQ(prompter.progressWindows()[0].request.delayMs, ReportPreviewDialog::ProgressDelayMs);
    EXPECT_TRUE(dialog.wasCancelled());
    EXPECT_EQ(dialog.pageCount(), 0);
    EXPECT_TRUE(prompter.messages.isEmpty());
}

// A template that makes more pages than a report may hold is refused with
// a message, and the preview is then not shown.
TEST(PreviewPreparation, TooManyPagesAreReportedAndNothingShown)
{
    ReportTemplate tpl = ReportTemplate::newReport(QStringLiteral("rows"));
    tpl.pages[0].bands[0].startNewPage = true;
    MemoryReportData rows(QStringLiteral("rows"), {QStringLiteral("N")});
    for (int i = 0; i <= ReportLimits::MaxPreparedPages; ++i)
        rows.appendRow({{QStringLiteral("N"), i}});
    ScriptedReportPrompter prompter;
    ReportPreviewDialog dialog(tpl, &rows, prompter);
    EXPECT_TRUE(dialog.wasCancelled());
    EXPECT_EQ(dialog.pageCount(), 0);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].startsWith(QStringLiteral("error:ページが多すぎます")))
        << prompter.messages[0].toStdString();
}

// A long export or print shows its progress over the pages; "キャンセル"
// there stops it without a message, and an export writes no file.
class PreviewLongWork : public testing::Test
{
protected:
    // Pictures that take a while to read, so drawing the pages is slow on
    // any machine: 72 records on 4 pages, 20 ms each.
    class SlowPictures : public MemoryReportData
    {
    public:
        SlowPictures() : MemoryReportData(*ReportTestData::photos(72)) {}
        QByteArray bytes(int row, const QString& field) const override
        {
            QThread::msleep(20);
            return MemoryReportData::bytes(row, field);
        }
    };

    SlowPictures data;
    ScriptedReportPrompter prompter;
    ReportPreviewDialog dialog{BuiltInLayout::create(), &data, prompter};
    QTemporaryDir dir;
};

TEST_F(PreviewLongWork, ExportCanBeCancelled)
{
    dialog.show();
    prompter.fileAnswers = {dir.filePath("list.pdf")};
    prompter.cancelProgress(1); // after the first page
    clickToolButton(dialog, QStringLiteral("PDF出力"));
    EXPECT_TRUE(cancelledWindow(prompter, QStringLiteral("PDFファイルに出力")));
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::Files | QDir::Hidden));
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
}

TEST_F(PreviewLongWork, PrintCanBeCancelled)
{
    dialog.setPrinterFactory([this] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(dir.filePath("printed.pdf"));
        return printer;
    });
    dialog.show();
    prompter.modalAnswers << [](QDialog&) { return int(QDialog::Accepted); };
    prompter.cancelProgress(1); // after the first page
    clickToolButton(dialog, QStringLiteral("印刷"));
    EXPECT_TRUE(cancelledWindow(prompter, QStringLiteral("印刷しています")));
    EXPECT_EQ(prompter.messages, QStringList{"modal:QPrintDialog"});
}
} // namespace
