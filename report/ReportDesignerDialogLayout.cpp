// The designer's controls and their places: the two toolbars above the field list, the
// page tabs with the page view, and the property panel.

#include "report/DesignerPageTabs.h"
#include "report/DesignerPropertyPanel.h"
#include "report/DesignerScene.h"
#include "report/DesignerView.h"
#include "report/FieldListWidget.h"
#include "report/ReportData.h"
#include "report/ReportDesignerDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// Lays the dialog out as two toolbars above a three-pane splitter. The left pane holds the data
// set's name and field list, the middle pane the page tabs over the page view, and the right pane
// the property panel.
void ReportDesignerDialog::buildUi()
{
    auto* splitter = new QSplitter(this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    // Without data the label is empty.
    leftLayout->addWidget(new QLabel(FData ? FData->name() : QString(), left));
    FFields = new FieldListWidget(FData, left);
    leftLayout->addWidget(FFields);
    auto* middle = new QWidget(splitter);
    auto* middleLayout = new QVBoxLayout(middle);
    // No margins or spacing, so the page tabs sit directly on the view.
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->setSpacing(0);
    FPageTabs = new DesignerPageTabs(FDocument, *FScene, middle);
    FView = new DesignerView(FDocument, *FScene, FData, middle);
    middleLayout->addWidget(FPageTabs);
    // The view, not the tabs, takes any extra height.
    middleLayout->addWidget(FView, 1);
    FProperties = new DesignerPropertyPanel(FDocument, *FScene, splitter);
    splitter->addWidget(left);
    splitter->addWidget(middle);
    splitter->addWidget(FProperties);
    // Only the middle pane grows when the dialog is resized; the side panes keep their width.
    splitter->setStretchFactor(1, 1);
    // The starting widths 170 + 760 + 270 add up to the 1200 pixel dialog width set in the
    // constructor.
    splitter->setSizes({170, 760, 270});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildDocumentBar());
    layout->addWidget(buildObjectBar());
    // The splitter takes all spare height, so both toolbars keep theirs.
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
    // QKeySequence::Save maps to the platform's usual save keys.
    saveAction->setShortcut(QKeySequence::Save);
    // save() returns a bool; from the toolbar that result is dropped, and failures show through
    // the prompter.
    connect(saveAction, &QAction::triggered, this, &ReportDesignerDialog::save);
    connect(bar->addAction(QStringLiteral("名前を付けて保存")), &QAction::triggered, this,
            &ReportDesignerDialog::saveAs);
    bar->addSeparator();
    // Fixed texts keep the row as wide as it was laid out; the step undone
    // or redone is named in the tip.
    QUndoStack* stack = FDocument.undoStack();
    QAction* undo = bar->addAction(QStringLiteral("元に戻す"));
    undo->setShortcut(QKeySequence::Undo);
    // The starting state comes from the stack, because the signals below fire only on later
    // changes.
    undo->setEnabled(stack->canUndo());
    connect(undo, &QAction::triggered, stack, &QUndoStack::undo);
    connect(stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(stack, &QUndoStack::undoTextChanged, undo, [undo](const QString& text) {
        // For example, undo text 貼り付け gives the tip 元に戻す: 貼り付け; with nothing to undo, the tip
        // falls back to the action's own text.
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
    // InstantPopup opens the band menu on the first click, since the button has no action of its
    // own.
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
    // The kind is copied into the lambda, so each menu entry adds its own band kind.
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
    // Each entry carries its percentage as data, which findData() and itemData() use below.
    for (int percent : {25, 50, 75, 100, 150, 200, 300, 400})
        zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent);
    zoomBox->setCurrentIndex(zoomBox->findData(100));
    bar->addWidget(zoomBox);
    // activated fires only when the user picks an entry, not when code sets the index, so syncing
    // the box never sets the zoom again.
    connect(zoomBox, &QComboBox::activated, this, [this, zoomBox](int index) {
        FView->setZoom(zoomBox->itemData(index).toInt() / 100.0);
    });
    connect(FView, &DesignerView::zoomChanged, zoomBox, [zoomBox](double zoom) {
        // Blocking the box's signals keeps the sync below from feeding back into the view.
        const QSignalBlocker block(zoomBox);
        const int percent = static_cast<int>(std::lround(zoom * 100));
        const int index = zoomBox->findData(percent);
        // A zoom between steps, such as 1.25, rounds to 125, which no entry holds; the placeholder
        // then shows 125%, while index -1 leaves no entry selected.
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
    // Each inserted object goes into the current band at its default size.
    for (const auto& [text, kind] : kinds)
        connect(bar->addAction(text), &QAction::triggered, this,
                [this, k = kind] { insertObject(k); });
    bar->addSeparator();
    // Removes every selected object in one call to the document.
    connect(bar->addAction(QStringLiteral("削除")), &QAction::triggered, this,
            [this] { FDocument.removeObjects(FScene->selectedRefs()); });
    QAction* copy = bar->addAction(QStringLiteral("コピー"));
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, &ReportDesignerDialog::copySelection);
    QAction* paste = bar->addAction(QStringLiteral("貼り付け"));
    paste->setShortcut(QKeySequence::Paste);
    connect(paste, &QAction::triggered, this, &ReportDesignerDialog::paste);
    QAction* duplicate = bar->addAction(QStringLiteral("複製"));
    // Ctrl+D has no standard key sequence, so it is spelled out.
    duplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(duplicate, &QAction::triggered, this, [this] {
        // Copies sit two grid steps right and down from their originals, as with paste.
        const double step = FScene->grid() * 2;
        const QList<ObjectRef> copies =
            FDocument.duplicateObjects(FScene->selectedRefs(), QPointF(step, step));
        FScene->rebuild(); // the copies get their items now, to be selected
        FScene->selectRefs(copies);
    });
    bar->addSeparator();
    // Moves the selection to the front or the back of the stacking order.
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
    // Each alignment button passes its own copied value to align().
    for (const auto& [text, a] : aligns)
        connect(bar->addAction(text), &QAction::triggered, this, [this, k = a] { align(k); });
    connect(bar->addAction(QStringLiteral("同じ幅")), &QAction::triggered, this,
            [this] { sameSize(DesignerDocument::Extent::Width); });
    connect(bar->addAction(QStringLiteral("同じ高さ")), &QAction::triggered, this,
            [this] { sameSize(DesignerDocument::Extent::Height); });
    return bar;
}
