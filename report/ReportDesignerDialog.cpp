/*
 * Runs the modal designer over a DesignerDocument that holds a working copy of the report's
 * template and pushes each change back into the report. The undo stack's clean state marks unsaved
 * edits and drives the asterisk in the title. FSavedTemplate keeps the last opened or saved
 * template for when edits are given up. New, open and closing all pass through mayLeaveTemplate
 * first. Actions that create objects rebuild the scene before selecting, so the new items exist to
 * be selected.
 */
#include "report/ReportDesignerDialog.h"

#include "prompt/Prompter.h"
#include "report/BandSettingsDialog.h"
#include "report/DesignerScene.h"
#include "report/PageSetupDialog.h"
#include "report/Report.h"
#include "report/ReportData.h"
#include "report/ReportError.h"
#include "report/ReportFonts.h"
#include "report/ReportLimits.h"
#include "report/ReportPreviewDialog.h"
#include "report/ReportUnits.h"
#include "report/SaveFileChooser.h"
#include "report/TemplateReader.h"
#include "report/TemplateWriter.h"

#include <QFileInfo>

namespace {
const std::vector<FileFilter> Filters{{QStringLiteral("fr3ファイル"), QStringLiteral("*.fr3")},
                                      {QStringLiteral("すべてのファイル"), QStringLiteral("*.*")}};
// This name has no folder, so save() treats it as relative and asks for a path through saveAs().
const QString Untitled = QStringLiteral("untitled.fr3");
} // namespace

ReportDesignerDialog::ReportDesignerDialog(Report& report, ReportData* data, Prompter& prompter,
                                           QWidget* parent)
    : QDialog(parent), FReport(report), FData(data), FPrompter(prompter),
      FDocument(report.reportTemplate()), FSavedTemplate(report.reportTemplate())
{
    setModal(true);
    setFont(ReportFonts::uiFont(font()));
    resize(1200, 850);
    // The scene must exist before buildUi(), which hands it to the page tabs, the view and the
    // property panel.
    FScene = new DesignerScene(FDocument, this);
    buildUi();
    // Each document change copies the template into the report, so the report follows the designer
    // edit by edit, not only on save.
    connect(&FDocument, &DesignerDocument::changed, this,
            [this] { FReport.setTemplate(FDocument.reportTemplate()); });
    connect(FDocument.undoStack(), &QUndoStack::cleanChanged, this,
            &ReportDesignerDialog::updateTitle);
    updateTitle();
}

ReportDesignerDialog::~ReportDesignerDialog() = default;

void ReportDesignerDialog::updateTitle()
{
    // For example, /work/sales.fr3 with unsaved edits gives "レポートデザイナー - sales.fr3 *".
    setWindowTitle(QStringLiteral("レポートデザイナー - %1%2")
                       .arg(QFileInfo(FReport.fileName()).fileName(),
                            FDocument.undoStack()->isClean() ? QString() : QStringLiteral(" *")));
}

bool ReportDesignerDialog::mayLeaveTemplate()
{
    if (FDocument.undoStack()->isClean())
        return true;
    // Index 0 is the first choice and 1 the second; any other answer, such as cancelling, keeps
    // the template open.
    switch (FPrompter.choose(MessageKind::Confirmation, {},
                             QStringLiteral("テンプレートの変更を保存しますか？"),
                             {QStringLiteral("保存"), QStringLiteral("保存しない")})) {
    case 0:
        return save(); // a failed or cancelled save keeps the template open
    case 1:
        // Given up: the report goes back to the template last opened or saved.
        FDocument.reset(FSavedTemplate);
        return true;
    default:
        return false;
    }
}

void ReportDesignerDialog::showFirstPage()
{
    FScene->setPage(0);
    FScene->selectRefs({}); // nothing of the template before stays selected
}

void ReportDesignerDialog::newReport()
{
    if (!mayLeaveTemplate())
        return;
    // The data set's name goes to the new template, or an empty string when there is no data.
    FDocument.reset(ReportTemplate::newReport(FData ? FData->name() : QString()));
    // The fresh template becomes the one restored when later edits are given up.
    FSavedTemplate = FDocument.reportTemplate();
    showFirstPage();
    FReport.setFileName(Untitled);
    updateTitle();
}

void ReportDesignerDialog::openTemplate()
{
    if (!mayLeaveTemplate())
        return;
    // The chooser starts in the current file's folder; for the relative untitled.fr3 that resolves
    // against the working directory. A cancelled chooser yields an empty path.
    const QString path = FPrompter
                             .openFileName({.title = QStringLiteral("fr3ファイルを開く"),
                                            .folder = QFileInfo(FReport.fileName()).absolutePath(),
                                            .filters = Filters})
                             .value_or(QString());
    if (path.isEmpty())
        return;
    try {
        // Loading comes first, so a file that fails to read leaves the document, the saved copy
        // and the file name as they were, and only shows the error.
        const ReportTemplate tpl = TemplateReader::load(path);
        FDocument.reset(tpl);
        FSavedTemplate = tpl;
        showFirstPage();
        FReport.setFileName(path);
        updateTitle();
    } catch (const ReportError& e) {
        FPrompter.error(e.message());
    }
}

bool ReportDesignerDialog::save()
{
    const QString path = FReport.fileName();
    // An empty or folderless name such as untitled.fr3 goes to saveAs(), which sets the chosen
    // path and calls back here to write.
    if (path.isEmpty() || QFileInfo(path).isRelative())
        return saveAs();
    try {
        TemplateWriter::save(FDocument.reportTemplate(), path);
        // Only a successful write marks the stack clean, which clears the title's asterisk, and
        // moves the saved copy forward. After a failure the edits still count as unsaved.
        FDocument.undoStack()->setClean();
        FSavedTemplate = FDocument.reportTemplate();
        return true;
    } catch (const ReportError& e) {
        FPrompter.error(e.message());
        return false;
    }
}

bool ReportDesignerDialog::saveAs()
{
    const QString name = FReport.fileName().isEmpty() ? Untitled : FReport.fileName();
    const QString path = SaveFileChooser::choose(FPrompter, QStringLiteral("名前を付けて保存"),
                                                 name, Filters, QStringLiteral("fr3"));
    if (path.isEmpty())
        return false;
    // The report takes the new name before the write, so it keeps that name even when save()
    // fails.
    FReport.setFileName(path);
    updateTitle();
    return save();
}

void ReportDesignerDialog::preview()
{
    // Previews the document's current template, unsaved edits included; a preview dialog that
    // reports it was cancelled is not shown.
    ReportPreviewDialog dialog(FDocument.reportTemplate(), FData, FPrompter, this);
    if (!dialog.wasCancelled())
        FPrompter.showModal(dialog);
}

QString ReportDesignerDialog::insertObject(ObjectKind kind)
{
    using ReportUnits::mmToPx;
    // Objects go into the current band; with no current band, nothing is inserted and the returned
    // name is empty.
    const QString band = FScene->currentBand();
    if (band.isEmpty())
        return {};
    ReportObject o;
    o.kind = kind;
    // Default sizes in millimetres: a line is 30 wide and 0 high, a memo 25 by 5, and a picture or
    // rectangle 25 by 20, all at the band's top left.
    o.rect = QRectF(0, 0, mmToPx(kind == ObjectKind::Line ? 30 : 25),
                    mmToPx(kind == ObjectKind::Line ? 0 : (kind == ObjectKind::Memo ? 5 : 20)));
    if (kind == ObjectKind::Memo) {
        // A memo takes the font of the page shown; value() gives a default page if the index is
        // out of range.
        o.font = FDocument.reportTemplate().pages.value(FScene->page()).font;
        o.text = QStringLiteral("テキスト");
    }
    const QString name = FDocument.addObject(FScene->page(), band, o);
    FScene->rebuild();
    FScene->selectRefs({{FScene->page(), band, name}});
    return name;
}

QString ReportDesignerDialog::addBand(BandKind kind)
{
    const QString name = FDocument.addBand(FScene->page(), kind, FData ? FData->name() : QString());
    // An empty name means no band was added, and the user is told the band already exists.
    if (name.isEmpty())
        FPrompter.information(QStringLiteral("このバンドはすでにあります。"));
    else
        FScene->setCurrentBand(FScene->page(), name);
    return name;
}

void ReportDesignerDialog::addPage()
{
    // No more than a template file may hold, so what is saved opens again.
    if (FDocument.reportTemplate().pages.size() >= ReportLimits::MaxTemplatePages) {
        FPrompter.information(
            QStringLiteral("ページは %1 ページまでです。").arg(ReportLimits::MaxTemplatePages));
        return;
    }
    const int page = FDocument.addPage(FScene->page(), FData ? FData->name() : QString());
    // A negative page index means no page was added, so the view stays where it is.
    if (page >= 0)
        FScene->setPage(page);
}

void ReportDesignerDialog::removeCurrentPage()
{
    if (FDocument.reportTemplate().pages.size() <= 1) {
        FPrompter.information(QStringLiteral("最後のページは削除できません。"));
        return;
    }
    FDocument.removePage(FScene->page());
}

void ReportDesignerDialog::copySelection()
{
    // Each copy replaces what was copied before. Objects are held by value, so later edits to the
    // originals leave the copies as they were.
    FCopied.clear();
    for (const ObjectRef& ref : FScene->selectedRefs())
        if (const ReportObject* o = FDocument.object(ref))
            FCopied.append(*o);
}

void ReportDesignerDialog::paste()
{
    const QString band = FScene->currentBand();
    if (band.isEmpty() || FCopied.isEmpty())
        return;
    // Copies land two grid steps right and down; for example, a 5 px grid gives an offset of 10,
    // 10.
    const double step = FScene->grid() * 2;
    const QList<ObjectRef> pasted = FDocument.pasteObjects(
        FScene->page(), band, FCopied, QPointF(step, step), QStringLiteral("貼り付け"));
    FScene->rebuild(); // the copies get their items now, to be selected
    FScene->selectRefs(pasted);
}

void ReportDesignerDialog::pageSetup()
{
    const int page = FScene->page();
    const auto& pages = FDocument.reportTemplate().pages;
    // The page shown may lie outside the template's pages, and then there is nothing to set up.
    if (page < 0 || page >= pages.size())
        return;
    PageSetupDialog dialog(pages[page].setup, this);
    if (FPrompter.showModal(dialog) == QDialog::Accepted)
        FDocument.setPageSetup(page, dialog.setup());
}

void ReportDesignerDialog::bandSettings()
{
    const ReportBand* band = FDocument.band(FScene->page(), FScene->currentBand());
    if (!band)
        return;
    BandSettingsDialog dialog(*band, this);
    if (FPrompter.showModal(dialog) != QDialog::Accepted)
        return;
    // The whole band is replaced by the dialog's copy, as one undo step named バンドの設定.
    const ReportBand chosen = dialog.band();
    FDocument.editBand(FScene->page(), band->name, QStringLiteral("バンドの設定"),
                       [&chosen](ReportBand& b) { b = chosen; });
}

void ReportDesignerDialog::removeCurrentBand()
{
    const QString band = FScene->currentBand();
    if (!band.isEmpty())
        FDocument.removeBand(FScene->page(), band);
}

void ReportDesignerDialog::align(DesignerDocument::Alignment alignment)
{
    FDocument.align(FScene->selectedRefs(), alignment);
}

void ReportDesignerDialog::sameSize(DesignerDocument::Extent extent)
{
    FDocument.sameSize(FScene->selectedRefs(), extent);
}

void ReportDesignerDialog::done(int result)
{
    if (!mayLeaveTemplate())
        return; // the designer stays open with its edits
    // After 保存しない the document was reset to the saved copy, so this hands the report the template
    // it should keep.
    FReport.setTemplate(FDocument.reportTemplate());
    QDialog::done(result);
}
