#include "report/ReportDesignerDialog.h"

#include "report/BandSettingsDialog.h"
#include "report/DesignerPageTabs.h"
#include "report/DesignerPropertyPanel.h"
#include "report/DesignerScene.h"
#include "report/DesignerView.h"
#include "report/FieldListWidget.h"
#include "report/PageSetupDialog.h"
#include "report/Report.h"
#include "report/ReportData.h"
#include "report/ReportError.h"
#include "report/ReportFonts.h"
#include "report/ReportLimits.h"
#include "report/ReportPreviewDialog.h"
#include "report/ReportPrompter.h"
#include "report/ReportUnits.h"
#include "report/SaveFileChooser.h"
#include "report/TemplateReader.h"
#include "report/TemplateWriter.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString Filter = QStringLiteral("fr3ファイル (*.fr3);;すべてのファイル (*.*)");
const QString Untitled = QStringLiteral("untitled.fr3");
} // namespace

ReportDesignerDialog::ReportDesignerDialog(Report& report, ReportData* data,
                                           ReportPrompter& prompter, QWidget* parent)
    : QDialog(parent), FReport(report), FData(data), FPrompter(prompter),
      FDocument(report.reportTemplate()), FSavedTemplate(report.reportTemplate())
{
    setModal(true);
    setFont(ReportFonts::uiFont(font()));
    resize(1200, 850);
    FScene = new DesignerScene(FDocument, this);
    buildUi();
    connect(&FDocument, &DesignerDocument::changed, this,
            [this] { FReport.setTemplate(FDocument.reportTemplate()); });
    connect(FDocument.undoStack(), &QUndoStack::cleanChanged, this,
            &ReportDesignerDialog::updateTitle);
    updateTitle();
}

ReportDesignerDialog::~ReportDesignerDialog() = default;

void ReportDesignerDialog::buildUi()
{
    auto* splitter = new QSplitter(this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(new QLabel(FData ? FData->name() : QString(), left));
    FFields = new FieldListWidget(FData, left);
    leftLayout->addWidget(FFields);
    auto* middle = new QWidget(splitter);
    auto* middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->setSpacing(0);
    FPageTabs = new DesignerPageTabs(FDocument, *FScene, middle);
    FView = new DesignerView(FDocument, *FScene, FData, middle);
    middleLayout->addWidget(FPageTabs);
    middleLayout->addWidget(FView, 1);
    FProperties = new DesignerPropertyPanel(FDocument, *FScene, splitter);
    splitter->addWidget(left);
    splitter->addWidget(middle);
    splitter->addWidget(FProperties);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({170, 760, 270});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildDocumentBar());
    layout->addWidget(buildObjectBar());
    layout->addWidget(splitter, 1);
}

QToolBar* ReportDesignerDialog::buildDocumentBar()
{
    auto* bar = new QToolBar(this);
    connect(bar->addAction(QStringLiteral("新規")), &QAction::triggered, this,
            &ReportDesignerDialog::newReport);
    connect(bar->addAction(QStringLiteral("開く")), &QAction::triggered, this,
            &ReportDesignerDialog::openTemplate);
    QAction* saveAction = bar->addAction(QStringLiteral("保存"));
    saveAction->setShortcut(QKeySequence::Save);
    connect(saveAction, &QAction::triggered, this, &ReportDesignerDialog::save);
    connect(bar->addAction(QStringLiteral("名前を付けて保存")), &QAction::triggered, this,
            &ReportDesignerDialog::saveAs);
    bar->addSeparator();
    // Fixed texts keep the row as wide as it was laid out; the step undone
    // or redone is named in the tip.
    QUndoStack* stack = FDocument.undoStack();
    QAction* undo = bar->addAction(QStringLiteral("元に戻す"));
    undo->setShortcut(QKeySequence::Undo);
    undo->setEnabled(stack->canUndo());
    connect(undo, &QAction::triggered, stack, &QUndoStack::undo);
    connect(stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(stack, &QUndoStack::undoTextChanged, undo, [undo](const QString& text) {
        undo->setToolTip(text.isEmpty() ? undo->text() : QStringLiteral("元に戻す: %1").arg(text));
    });
    QAction* redo = bar->addAction(QStringLiteral("やり直し"));
    redo->setShortcut(QKeySequence::Redo);
    redo->setEnabled(stack->canRedo());
    connect(redo, &QAction::triggered, stack, &QUndoStack::redo);
    connect(stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(stack, &QUndoStack::redoTextChanged, redo, [redo](const QString& text) {
        redo->setToolTip(text.isEmpty() ? redo->text() : QStringLiteral("やり直し: %1").arg(text));
    });
    bar->addSeparator();
    connect(bar->addAction(QStringLiteral("プレビュー")), &QAction::triggered, this,
            &ReportDesignerDialog::preview);
    bar->addSeparator();
    connect(bar->addAction(QStringLiteral("ページ追加")), &QAction::triggered, this,
            &ReportDesignerDialog::addPage);
    connect(bar->addAction(QStringLiteral("ページ削除")), &QAction::triggered, this,
            &ReportDesignerDialog::removeCurrentPage);
    connect(bar->addAction(QStringLiteral("ページ設定")), &QAction::triggered, this,
            &ReportDesignerDialog::pageSetup);
    bar->addSeparator();
    auto* bandButton = new QToolButton(bar);
    bandButton->setText(QStringLiteral("バンド追加"));
    bandButton->setPopupMode(QToolButton::InstantPopup);
    auto* bandMenu = new QMenu(bandButton);
    const QList<std::pair<QString, BandKind>> bands{
        {QStringLiteral("レポートタイトル"), BandKind::ReportTitle},
        {QStringLiteral("ページヘッダー"), BandKind::PageHeader},
        {QStringLiteral("カラムヘッダー"), BandKind::ColumnHeader},
        {QStringLiteral("マスターデータ"), BandKind::MasterData},
        {QStringLiteral("カラムフッター"), BandKind::ColumnFooter},
        {QStringLiteral("ページフッター"), BandKind::PageFooter},
        {QStringLiteral("レポートサマリー"), BandKind::ReportSummary}};
    for (const auto& [text, kind] : bands)
        connect(bandMenu->addAction(text), &QAction::triggered, this,
                [this, k = kind] { addBand(k); });
    bandButton->setMenu(bandMenu);
    bar->addWidget(bandButton);
    connect(bar->addAction(QStringLiteral("バンド削除")), &QAction::triggered, this,
            &ReportDesignerDialog::removeCurrentBand);
    connect(bar->addAction(QStringLiteral("バンドの設定")), &QAction::triggered, this,
            &ReportDesignerDialog::bandSettings);

    // The zoom box follows Ctrl+wheel and sets the zoom when a step is picked.
    bar->addSeparator();
    auto* zoomBox = new QComboBox(bar);
    zoomBox->setObjectName(QStringLiteral("zoom"));
    for (int percent : {25, 50, 75, 100, 150, 200, 300, 400})
        zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent);
    zoomBox->setCurrentIndex(zoomBox->findData(100));
    bar->addWidget(zoomBox);
    connect(zoomBox, &QComboBox::activated, this, [this, zoomBox](int index) {
        FView->setZoom(zoomBox->itemData(index).toInt() / 100.0);
    });
    connect(FView, &DesignerView::zoomChanged, zoomBox, [zoomBox](double zoom) {
        const QSignalBlocker block(zoomBox);
        const int percent = static_cast<int>(std::lround(zoom * 100));
        const int index = zoomBox->findData(percent);
        if (index < 0)
            zoomBox->setPlaceholderText(QStringLiteral("%1%").arg(percent));
        zoomBox->setCurrentIndex(index);
    });
    return bar;
}

QToolBar* ReportDesignerDialog::buildObjectBar()
{
    auto* bar = new QToolBar(this);
    const QList<std::pair<QString, ObjectKind>> kinds{
        {QStringLiteral("テキスト"), ObjectKind::Memo},
        {QStringLiteral("画像"), ObjectKind::Picture},
        {QStringLiteral("線"), ObjectKind::Line},
        {QStringLiteral("四角形"), ObjectKind::Rectangle}};
    for (const auto& [text, kind] : kinds)
        connect(bar->addAction(text), &QAction::triggered, this,
                [this, k = kind] { insertObject(k); });
    bar->addSeparator();
    connect(bar->addAction(QStringLiteral("削除")), &QAction::triggered, this,
            [this] { FDocument.removeObjects(FScene->selectedRefs()); });
    QAction* copy = bar->addAction(QStringLiteral("コピー"));
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, &ReportDesignerDialog::copySelection);
    QAction* paste = bar->addAction(QStringLiteral("貼り付け"));
    paste->setShortcut(QKeySequence::Paste);
    connect(paste, &QAction::triggered, this, &ReportDesignerDialog::paste);
    QAction* duplicate = bar->addAction(QStringLiteral("複製"));
    duplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(duplicate, &QAction::triggered, this, [this] {
        const double step = FScene->grid() * 2;
        const QList<ObjectRef> copies =
            FDocument.duplicateObjects(FScene->selectedRefs(), QPointF(step, step));
        FScene->rebuild(); // the copies get their items now, to be selected
        FScene->selectRefs(copies);
    });
    bar->addSeparator();
    connect(bar->addAction(QStringLiteral("最前面へ")), &QAction::triggered, this, [this] {
        FDocument.restack(FScene->selectedRefs(), DesignerDocument::Stacking::Front);
    });
    connect(bar->addAction(QStringLiteral("最背面へ")), &QAction::triggered, this, [this] {
        FDocument.restack(FScene->selectedRefs(), DesignerDocument::Stacking::Back);
    });
    bar->addSeparator();
    using A = DesignerDocument::Alignment;
    const QList<std::pair<QString, A>> aligns{
        {QStringLiteral("左揃え"), A::Left},      {QStringLiteral("右揃え"), A::Right},
        {QStringLiteral("上揃え"), A::Top},       {QStringLiteral("下揃え"), A::Bottom},
        {QStringLiteral("左右中央"), A::CenterH}, {QStringLiteral("上下中央"), A::CenterV}};
    for (const auto& [text, a] : aligns)
        connect(bar->addAction(text), &QAction::triggered, this, [this, k = a] { align(k); });
    connect(bar->addAction(QStringLiteral("同じ幅")), &QAction::triggered, this,
            [this] { sameSize(true, false); });
    connect(bar->addAction(QStringLiteral("同じ高さ")), &QAction::triggered, this,
            [this] { sameSize(false, true); });
    return bar;
}

void ReportDesignerDialog::updateTitle()
{
    setWindowTitle(QStringLiteral("レポートデザイナー - %1%2")
                       .arg(QFileInfo(FReport.fileName()).fileName(),
                            FDocument.undoStack()->isClean() ? QString() : QStringLiteral(" *")));
}

bool ReportDesignerDialog::mayLeaveTemplate()
{
    if (FDocument.undoStack()->isClean())
        return true;
    switch (FPrompter.choose(this, QStringLiteral("テンプレートの変更を保存しますか？"),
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
    FDocument.reset(ReportTemplate::newReport(FData ? FData->name() : QString()));
    FSavedTemplate = FDocument.reportTemplate();
    showFirstPage();
    FReport.setFileName(Untitled);
    updateTitle();
}

void ReportDesignerDialog::openTemplate()
{
    if (!mayLeaveTemplate())
        return;
    const QString path =
        FPrompter.openFileName(this, QStringLiteral("fr3ファイルを開く"),
                               QFileInfo(FReport.fileName()).absolutePath(), Filter);
    if (path.isEmpty())
        return;
    try {
        const ReportTemplate tpl = TemplateReader::load(path);
        FDocument.reset(tpl);
        FSavedTemplate = tpl;
        showFirstPage();
        FReport.setFileName(path);
        updateTitle();
    } catch (const ReportError& e) {
        FPrompter.error(this, e.message());
    }
}

bool ReportDesignerDialog::save()
{
    const QString path = FReport.fileName();
    if (path.isEmpty() || QFileInfo(path).isRelative())
        return saveAs();
    try {
        TemplateWriter::save(FDocument.reportTemplate(), path);
        FDocument.undoStack()->setClean();
        FSavedTemplate = FDocument.reportTemplate();
        return true;
    } catch (const ReportError& e) {
        FPrompter.error(this, e.message());
        return false;
    }
}

bool ReportDesignerDialog::saveAs()
{
    const QString name = FReport.fileName().isEmpty() ? Untitled : FReport.fileName();
    const QString path = SaveFileChooser::choose(
        FPrompter, this, QStringLiteral("名前を付けて保存"), name, Filter, QStringLiteral("fr3"));
    if (path.isEmpty())
        return false;
    FReport.setFileName(path);
    updateTitle();
    return save();
}

void ReportDesignerDialog::preview()
{
    ReportPreviewDialog dialog(FDocument.reportTemplate(), FData, FPrompter, this);
    if (!dialog.wasCancelled())
        FPrompter.showModal(dialog);
}

QString ReportDesignerDialog::insertObject(ObjectKind kind)
{
    using ReportUnits::mmToPx;
    const QString band = FScene->currentBand();
    if (band.isEmpty())
        return {};
    ReportObject o;
    o.kind = kind;
    o.rect = QRectF(0, 0, mmToPx(kind == ObjectKind::Line ? 30 : 25),
                    mmToPx(kind == ObjectKind::Line ? 0 : (kind == ObjectKind::Memo ? 5 : 20)));
    if (kind == ObjectKind::Memo) {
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
    if (name.isEmpty())
        FPrompter.information(this, QStringLiteral("このバンドはすでにあります。"));
    else
        FScene->setCurrentBand(FScene->page(), name);
    return name;
}

void ReportDesignerDialog::addPage()
{
    // No more than a template file may hold, so what is saved opens again.
    if (FDocument.reportTemplate().pages.size() >= ReportLimits::MaxTemplatePages) {
        FPrompter.information(
            this,
            QStringLiteral("ページは %1 ページまでです。").arg(ReportLimits::MaxTemplatePages));
        return;
    }
    const int page = FDocument.addPage(FScene->page(), FData ? FData->name() : QString());
    if (page >= 0)
        FScene->setPage(page);
}

void ReportDesignerDialog::removeCurrentPage()
{
    if (FDocument.reportTemplate().pages.size() <= 1) {
        FPrompter.information(this, QStringLiteral("最後のページは削除できません。"));
        return;
    }
    FDocument.removePage(FScene->page());
}

void ReportDesignerDialog::copySelection()
{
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

void ReportDesignerDialog::sameSize(bool width, bool height)
{
    FDocument.sameSize(FScene->selectedRefs(), width, height);
}

void ReportDesignerDialog::done(int result)
{
    if (!mayLeaveTemplate())
        return; // the designer stays open with its edits
    FReport.setTemplate(FDocument.reportTemplate());
    QDialog::done(result);
}
