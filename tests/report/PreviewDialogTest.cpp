#include "ReportTestData.h"
#include "ScriptedReportPrompter.h"

#include "report/BuiltInLayout.h"
#include "report/ReportPreviewDialog.h"

#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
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
    PageSettings landscape;
    landscape.orientation = PageOrientation::Landscape;
    dialog.applyPageSetup(landscape);
    ASSERT_EQ(dialog.pageCount(), 2);
    EXPECT_EQ(dialog.prepared().pages[0].size, QSizeF(297, 210));
    EXPECT_EQ(dialog.prepared().pages[0].plainText().count(QStringLiteral("撮影日:")), 12);
}

TEST_F(PreviewDialogTest, ExportsPdfAndSavesAndLoadsPreparedPages)
{
    QTemporaryDir dir;
    prompter.fileAnswers = {dir.filePath("out.pdf"), dir.filePath("out.lxp"),
                            dir.filePath("out.lxp")};
    dialog.exportPdf();
    QFile pdf(dir.filePath("out.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");

    const QString before = dialog.prepared().pages[1].plainText();
    const int pictures = static_cast<int>(dialog.prepared().pictures.size());
    dialog.savePrepared();
    dialog.loadPrepared();
    EXPECT_EQ(dialog.pageCount(), 2);
    EXPECT_EQ(dialog.prepared().pages[1].plainText(), before);
    EXPECT_EQ(dialog.prepared().pictures.size(), pictures);
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
}

TEST_F(PreviewDialogTest, BrokenPreparedFileIsReported)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("bad.lxp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<LuxnotePreparedReport formatVersion=\"1\"><Page");
    f.close();
    prompter.fileAnswers = {f.fileName()};
    dialog.loadPrepared();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].startsWith("error:"));
    EXPECT_EQ(dialog.pageCount(), 2);
}
} // namespace
