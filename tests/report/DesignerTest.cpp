/*
 * Exercises the report designer at two levels. DesignerDocument is driven directly, where every
 * edit must be exactly one undo step that restores the template. ReportDesignerDialog is driven by
 * keys, the mouse and tool buttons, with its file, choice and modal prompts going through
 * ScriptedReportPrompter. That prompter hands out queued answers (fileAnswers, confirmAnswers,
 * choiceAnswers, modalAnswers) and records each prompt as a tagged string in messages, which the
 * tests compare. The dialog tests cover saving and reopening .fr3 files, the unsaved-edit
 * question, pages and tabs, the property panel, zoom, clipboard and stacking order, and a
 * three-column list designed, saved and printed end to end.
 */
#include "ReportTestData.h"
#include "ScriptedReportPrompter.h"
#include "ToolButtons.h"

#include "report/DesignerBandItem.h"
#include "report/DesignerObjectItem.h"
#include "report/DesignerPageTabs.h"
#include "report/DesignerScene.h"
#include "report/DesignerSnap.h"
#include "report/DesignerView.h"
#include "report/FieldListWidget.h"
#include "report/MemoTextEdit.h"
#include "report/Report.h"
#include "report/ReportDesignerDialog.h"
#include "report/ReportPreviewDialog.h"
#include "report/ReportUnits.h"
#include "report/TemplateReader.h"
#include "report/TemplateWriter.h"
#include "tests/support/TestFiles.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>

namespace {
using ReportUnits::mmToPx;
using Doc = DesignerDocument;

// Three objects in the data band of page 0 of the built-in template, used throughout as fixed
// targets: a caption memo, the shooting-date field and the picture.
const ObjectRef Caption{0, "MasterData1", "Memo2"};
const ObjectRef Field{0, "MasterData1", "frxDBDataset1SATUEIBI"};
const ObjectRef Picture{0, "MasterData1", "Picture1"};

// A named edit for the parameterised undo test. Defining PrintTo makes gtest print the case's name
// rather than the raw bytes of the struct.
struct EditCase
{
    const char* name;
    std::function<void(Doc&)> edit;
};
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

class DesignerEdit : public testing::TestWithParam<EditCase>
{
};

// Every edit is one undo step that gives back exactly the model before it.
TEST_P(DesignerEdit, UndoAndRedoRestoreTheModel)
{
    Report report;
    Doc doc(report.reportTemplate());
    const ReportTemplate before = doc.reportTemplate();
    GetParam().edit(doc);
    const ReportTemplate after = doc.reportTemplate();
    // An edit that left the template unchanged would make the undo checks meaningless, so this is
    // asserted first.
    ASSERT_NE(after, before);
    // A count of one means the whole edit was pushed as a single command, even when it touches two
    // objects.
    EXPECT_EQ(doc.undoStack()->count(), 1);
    doc.undoStack()->undo();
    EXPECT_EQ(doc.reportTemplate(), before);
    doc.undoStack()->redo();
    EXPECT_EQ(doc.reportTemplate(), after);
}

// The last argument names each instance after its case, so a failure reads as, for example,
// Edits/DesignerEdit.UndoAndRedoRestoreTheModel/Move.
INSTANTIATE_TEST_SUITE_P(
    Edits, DesignerEdit,
    testing::Values(
        EditCase{"Move",
                 [](Doc& d) {
                     d.moveObjects({Caption, Field}, {mmToPx(2), mmToPx(1)});
                 }},
        EditCase{"Resize",
                 [](Doc& d) {
                     // A size delta in pixels: 10 narrower and 5 taller.
                     d.resizeObjects({Picture}, {-10, 5});
                 }},
        EditCase{"AlignRight",
                 [](Doc& d) {
                     d.align({Field, Caption}, Doc::Alignment::Right);
                 }},
        EditCase{"AlignTop",
                 [](Doc& d) {
                     d.align({Picture, Caption}, Doc::Alignment::Top);
                 }},
        EditCase{"SameSize",
                 [](Doc& d) {
                     d.sameSize({Field, Caption}, Doc::Extent::Both);
                 }},
        EditCase{"Font",
                 [](Doc& d) {
                     // Two properties changed on two objects still have to make one step.
                     d.editObjects({Caption, Field}, "font", [](ReportObject& o) {
                         o.font.pixelSize = 20;
                         o.font.bold = true;
                     });
                 }},
        EditCase{"Remove", [](Doc& d) { d.removeObjects({Picture}); }},
        EditCase{"AddObject",
                 [](Doc& d) {
                     // A memo added to the page header, a different band from the one the other
                     // edits touch.
                     d.addObject(0, "PageHeader1", ReportObject::memo({}, {0, 0, 40, 10}, "x", {}));
                 }},
        EditCase{"DropField",
                 [](Doc& d) {
                     d.dropField(0, "MasterData1", "frxDBDataset1", "KEYWORD", false, {5, 5});
                 }},
        EditCase{"BandHeight", [](Doc& d) { d.setBandHeight(0, "MasterData1", mmToPx(40)); }},
        EditCase{"AddBand", [](Doc& d) { d.addBand(0, BandKind::PageFooter, {}); }},
        EditCase{"RemoveBand", [](Doc& d) { d.removeBand(0, "PageHeader1"); }},
        EditCase{"AddPage", [](Doc& d) { d.addPage(0, "frxDBDataset1"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesignerDocument, AddsBandsInPrintOrderAndOnlyOnce)
{
    Doc doc(Report().reportTemplate());
    const QString footer = doc.addBand(0, BandKind::PageFooter, {});
    const QString title = doc.addBand(0, BandKind::ReportTitle, {});
    // A second page header is refused, and the refusal is an empty name.
    EXPECT_TRUE(doc.addBand(0, BandKind::PageHeader, {}).isEmpty()); // already there
    QStringList names;
    for (const auto& b : doc.reportTemplate().pages[0].bands)
        names << b.name;
    // Bands sit in print order whatever the order of the calls: title, header, data, footer.
    EXPECT_EQ(names, (QStringList{title, "PageHeader1", "MasterData1", footer}));
}

TEST(DesignerSnap, SnapsToNeighbourEdgesElseToTheGrid)
{
    // The grid is 4 px, and the single neighbour spans x 100 to 120 and y 50 to 60.
    const double grid = 4;
    const QList<QRectF> neighbours{QRectF(100, 50, 20, 10)};
    // Left edge 3 px from a neighbour's right edge: snaps onto it.
    EXPECT_EQ(DesignerSnap::snapMove(QRectF(123, 13, 10, 10), neighbours, grid).topLeft(),
              QPointF(120, 12));
    // Bottom edge 2 px above a neighbour's top: snaps down.
    EXPECT_EQ(DesignerSnap::snapMove(QRectF(9, 38, 10, 10), neighbours, grid).topLeft(),
              QPointF(8, 40));
    // The right edge at 97 is 3 px from the neighbour's left at 100 and moves to it. The bottom at
    // 31 has no neighbour edge nearby, so it rounds to the grid line at 32.
    EXPECT_EQ(DesignerSnap::snapResize(QRectF(0, 0, 97, 31), neighbours, grid),
              QRectF(0, 0, 100, 32));
}

// Three photo records serve as data. Members initialise in declaration order, so data, prompter
// and report exist before the dialog that refers to all three.
class DesignerDialogTest : public testing::Test
{
protected:
    std::unique_ptr<MemoryReportData> data = ReportTestData::photos(3, false);
    ScriptedReportPrompter prompter;
    Report report;
    ReportDesignerDialog dialog{report, data.get(), prompter};
};

TEST_F(DesignerDialogTest, FieldListFollowsTheDataSetOrder)
{
    QStringList shown;
    for (int i = 0; i < dialog.fieldList().count(); ++i)
        shown << dialog.fieldList().item(i)->text();
    // The list shows the data set's fields in the data set's own order.
    EXPECT_EQ(shown, ReportTestData::photoFields());
}

TEST_F(DesignerDialogTest, DroppedFieldsBecomeMemosAndPictures)
{
    // Finds the data band's scene item, so drops can be placed relative to its origin.
    DesignerBandItem* band = nullptr;
    for (QGraphicsItem* item : dialog.scene().items())
        if (auto* b = dynamic_cast<DesignerBandItem*>(item); b && b->bandName() == "MasterData1")
            band = b;
    ASSERT_TRUE(band);
    // 10 mm right and 24 mm down inside the data band.
    const QPointF at = band->origin() + QPointF(mmToPx(10), mmToPx(24));
    ASSERT_TRUE(dialog.view().dropFieldAt("TITLE", at));
    ASSERT_TRUE(dialog.view().dropFieldAt("GAZOU", at + QPointF(mmToPx(40), 0)));
    const ReportBand* data = dialog.document().band(0, "MasterData1");
    // Two drops append two objects: the memo is second to last and the picture is last.
    const ReportObject& memo = data->objects[data->objects.size() - 2];
    EXPECT_EQ(memo.kind, ObjectKind::Memo);
    EXPECT_EQ(memo.text, "[frxDBDataset1.\"TITLE\"]");
    EXPECT_NEAR(memo.rect.left(), mmToPx(10), 1e-6);
    const ReportObject& picture = data->objects.last();
    EXPECT_EQ(picture.kind, ObjectKind::Picture);
    EXPECT_EQ(picture.dataField, "GAZOU");
    // The designer edits the report's template in place.
    EXPECT_EQ(report.reportTemplate(), dialog.document().reportTemplate());
}

TEST_F(DesignerDialogTest, ArrowKeysMoveAndShiftArrowsResizeTheSelection)
{
    dialog.scene().selectRefs({Caption, Field});
    const QRectF caption = dialog.document().object(Caption)->rect;
    const QRectF field = dialog.document().object(Field)->rect;
    // One key press goes to the viewport and one to the view, and each moves the selection one
    // grid step. Both objects therefore end up two grid steps to the right.
    QTest::keyClick(dialog.view().viewport(), Qt::Key_Right);
    QTest::keyClick(&dialog.view(), Qt::Key_Right);
    // Shift+Down grows each object's height by one grid step instead of moving it.
    QTest::keyClick(&dialog.view(), Qt::Key_Down, Qt::ShiftModifier);
    const double g = dialog.scene().grid();
    EXPECT_EQ(dialog.document().object(Caption)->rect,
              caption.translated(2 * g, 0).adjusted(0, 0, 0, g));
    EXPECT_EQ(dialog.document().object(Field)->rect,
              field.translated(2 * g, 0).adjusted(0, 0, 0, g));
    // Undoing every step brings the caption back to where it started.
    while (dialog.document().undoStack()->canUndo())
        dialog.document().undoStack()->undo();
    EXPECT_EQ(dialog.document().object(Caption)->rect, caption);
}

TEST_F(DesignerDialogTest, DraggedObjectSnapsAndBandHeightFollowsItsEdge)
{
    DesignerObjectItem* item = dialog.scene().itemFor(Caption);
    ASSERT_TRUE(item);
    item->setSelected(true);
    // Moved 3 mm plus 0.7 px, which lands off the grid.
    item->setPos(item->pos() + QPointF(mmToPx(3) + 0.7, 0));
    dialog.scene().commitMove(item);
    const double left = dialog.document().object(Caption)->rect.left();
    EXPECT_NEAR(std::fmod(left, dialog.scene().grid()), 0, 1e-6);
    EXPECT_NEAR(left, mmToPx(4), 1e-6); // 1 mm + 3 mm, snapped to the 1 mm grid

    // One pixel past 35 mm is snapped back to 35 mm.
    dialog.scene().commitBandHeight(0, "MasterData1", mmToPx(35) + 1);
    EXPECT_NEAR(dialog.document().band(0, "MasterData1")->height, mmToPx(35), 1e-6);
}

TEST_F(DesignerDialogTest, NewReportSavesAsUntitledAndOpensAgain)
{
    QTemporaryDir dir;
    // newReport replaces the template with a blank A4 portrait page, with 10 mm margins and Arial
    // 13.
    dialog.newReport();
    EXPECT_EQ(report.fileName(), "untitled.fr3");
    const ReportPage& page = dialog.document().reportTemplate().pages.first();
    EXPECT_EQ(page.paperSize(), QSizeF(210, 297));
    EXPECT_EQ(page.setup.marginLeft, 10);
    EXPECT_EQ(page.setup.marginBottom, 10);
    EXPECT_EQ(page.font, (ReportFont{"Arial", 13}));
    ASSERT_FALSE(dialog.insertObject(ObjectKind::Memo).isEmpty());

    // The answered name has no extension, and the save adds .fr3 to it.
    prompter.fileAnswers = {dir.filePath("mine")};
    ASSERT_TRUE(dialog.save());
    EXPECT_EQ(report.fileName(), dir.filePath("mine.fr3"));
    EXPECT_EQ(TemplateReader::load(dir.filePath("mine.fr3")), dialog.document().reportTemplate());
    // A successful save marks the undo stack clean.
    EXPECT_TRUE(dialog.document().undoStack()->isClean());

    // Open it back after another change: the file's template returns.
    const ReportTemplate saved = dialog.document().reportTemplate();
    dialog.newReport();
    prompter.fileAnswers = {dir.filePath("mine.fr3")};
    // Opening the file puts its template into both the document and the report.
    dialog.openTemplate();
    EXPECT_EQ(dialog.document().reportTemplate(), saved);
    EXPECT_EQ(report.reportTemplate(), saved);
}

// A name typed without ".fr3" gets it before the overwrite question, so an
// existing template is never replaced without one.
TEST_F(DesignerDialogTest, SaveAsAsksBeforeOverwritingTheCompletedName)
{
    QTemporaryDir dir;
    const QString existing = writeTestFile(dir.filePath("list.fr3"), "keep me");
    ASSERT_FALSE(dialog.insertObject(ObjectKind::Memo).isEmpty());
    const QString before = report.fileName();

    prompter.fileAnswers = {dir.filePath("list")};
    // False declines the overwrite question.
    prompter.confirmAnswers = {false};
    EXPECT_FALSE(dialog.saveAs());
    // The file prompt was given fr3 as its default extension.
    EXPECT_EQ(prompter.defaultExtensions, QStringList{"fr3"});
    ASSERT_EQ(prompter.messages.size(), 1);
    // The question names the completed path, written with native separators.
    EXPECT_TRUE(prompter.messages[0].startsWith("confirm:" + QDir::toNativeSeparators(existing)))
        << prompter.messages[0].toStdString();
    EXPECT_EQ(report.fileName(), before);
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The declined save left the existing file as it was.
    EXPECT_EQ(kept.readAll(), "keep me");

    prompter.fileAnswers = {dir.filePath("list")};
    prompter.confirmAnswers = {true};
    EXPECT_TRUE(dialog.saveAs());
    // After the overwrite is confirmed, the report takes over the completed name.
    EXPECT_EQ(report.fileName(), existing);
    EXPECT_EQ(TemplateReader::load(existing), dialog.document().reportTemplate());
}

TEST_F(DesignerDialogTest, PreviewShowsTheTemplateBeingEditedThroughThePrompter)
{
    ASSERT_FALSE(dialog.insertObject(ObjectKind::Memo).isEmpty());
    int pages = 0;
    // Runs instead of the dialog's own exec. It records the preview's page count, or -1 if some
    // other dialog was shown, and reports Accepted.
    prompter.modalAnswers << [&](QDialog& shown) {
        auto* preview = dynamic_cast<ReportPreviewDialog*>(&shown);
        pages = preview ? preview->pageCount() : -1;
        return int(QDialog::Accepted);
    };
    dialog.show();
    // The preview tool is found by its action text and clicked.
    for (auto* button : dialog.findChildren<QToolButton*>())
        if (button->defaultAction() &&
            button->defaultAction()->text() == QStringLiteral("プレビュー"))
            QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(prompter.messages, QStringList{"modal:ReportPreviewDialog"});
    EXPECT_EQ(pages, 1);
}

// One answer to the unsaved-edit question and the outcome it must lead to.
struct UnsavedCase
{
    const char* name;
    const char* answer; // at the unsaved-edits question
    bool saveFails;     // the template's file cannot be written
    bool closes;        // the designer closes
    bool written;       // the file holds the edit afterwards
    // The prompter records an error message after the question.
    bool errorShown;
};
void PrintTo(const UnsavedCase& c, std::ostream* os)
{
    *os << c.name;
}

class DesignerUnsavedEdits : public testing::TestWithParam<UnsavedCase>
{
protected:
    std::unique_ptr<MemoryReportData> data = ReportTestData::photos(3, false);
    ScriptedReportPrompter prompter;
    Report report;
    QTemporaryDir dir;
};

// Closing with Escape after an edit asks 保存 / 保存しない / キャンセル; only a
// save that worked or an answer to give the edits up closes the designer.
TEST_P(DesignerUnsavedEdits, ClosingAsksAndKeepsTheDesignerOpenUnlessTheEditsAreSafe)
{
    const UnsavedCase& c = GetParam();
    // A path inside a folder that does not exist makes the save fail.
    const QString path =
        c.saveFails ? QStringLiteral("/nonexistent/folder/list.fr3") : dir.filePath("list.fr3");
    report.setFileName(path);
    ReportDesignerDialog dialog(report, data.get(), prompter);
    dialog.show();
    const ReportTemplate before = report.reportTemplate();
    ASSERT_FALSE(dialog.insertObject(ObjectKind::Memo).isEmpty());
    const ReportTemplate edited = dialog.document().reportTemplate();

    prompter.choiceAnswers = {QString::fromUtf8(c.answer)};
    // Escape tries to close the dialog, which raises the question.
    QTest::keyClick(&dialog, Qt::Key_Escape);

    ASSERT_GE(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0],
              QStringLiteral("choose:テンプレートの変更を保存しますか？ [保存/保存しない]"));
    EXPECT_EQ(dialog.isVisible(), !c.closes);
    EXPECT_EQ(QFile::exists(path), c.written);
    if (c.written) {
        EXPECT_EQ(TemplateReader::load(path), edited);
    }
    // An error, when there is one, is the second prompt recorded.
    EXPECT_EQ(prompter.messages.size() == 2 && prompter.messages[1].startsWith("error:"),
              c.errorShown)
        << prompter.messages.join('\n').toStdString();
    // Closed: the report holds what was saved, or what it held before when
    // the edits were given up; open: the edit is still there.
    if (c.closes) {
        EXPECT_EQ(report.reportTemplate(), c.written ? edited : before);
    } else {
        EXPECT_EQ(dialog.document().reportTemplate(), edited);
    }
}

// A failed save keeps the dialog open with the edit and shows an error. キャンセル keeps it open
// without writing anything.
INSTANTIATE_TEST_SUITE_P(
    Answers, DesignerUnsavedEdits,
    testing::Values(UnsavedCase{"Save", "保存", false, true, true, false},
                    UnsavedCase{"SaveFails", "保存", true, false, false, true},
                    UnsavedCase{"DoNotSave", "保存しない", false, true, false, false},
                    UnsavedCase{"Cancel", "キャンセル", false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesignerDialogTest, NewAndOpenAskAboutUnsavedEditsFirst)
{
    ASSERT_FALSE(dialog.insertObject(ObjectKind::Memo).isEmpty());
    const ReportTemplate edited = dialog.document().reportTemplate();
    // Two cancels are queued: one for newReport and one for openTemplate.
    prompter.choiceAnswers = {"キャンセル", "キャンセル"};
    dialog.newReport();
    dialog.openTemplate(); // no file dialog after キャンセル
    EXPECT_EQ(dialog.document().reportTemplate(), edited);
    // Only the two questions were recorded, so openTemplate asked for no file after キャンセル.
    EXPECT_EQ(prompter.messages.size(), 2);

    prompter.choiceAnswers = {"保存しない"};
    dialog.newReport();
    EXPECT_NE(dialog.document().reportTemplate(), edited);
    // Giving up the edits starts a blank template with nothing to undo.
    EXPECT_TRUE(dialog.document().undoStack()->isClean());
}

// Replaces a spin box's text as a user does.
void retype(QAbstractSpinBox* box, const QString& text)
{
    // Ctrl+A selects the whole text, so the typed keys replace it rather than being added to it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

void clickOk(QDialog& dialog)
{
    // Takes the first button box found, which must exist, and clicks its OK.
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// The built-in list turned into three landscape columns in the designer,
// saved, loaded back and printed: records run down three columns 92 mm apart.
TEST_F(DesignerDialogTest, AThreeColumnLandscapeListIsDesignedSavedAndPrinted)
{
    QTemporaryDir dir;
    dialog.show();
    // Runs when the page setup dialog opens: it picks 横, sets three columns 92 mm wide and presses
    // OK. It returns the result the dialog ended with.
    prompter.modalAnswers << [](QDialog& setup) {
        for (auto* radio : setup.findChildren<QRadioButton*>())
            if (radio->text() == QStringLiteral("横"))
                QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
        retype(setup.findChild<QSpinBox*>("columns"), "3");
        retype(setup.findChild<QDoubleSpinBox*>("columnWidth"), "92");
        clickOk(setup);
        return setup.result();
    };
    clickToolButton(dialog, QStringLiteral("ページ設定"));
    // Band settings act on the current band, so the data band is made current before the tool is
    // used.
    dialog.scene().setCurrentBand(0, "MasterData1");
    prompter.modalAnswers << [](QDialog& settings) {
        // The first double spin box in the band settings dialog is taken to be the band height.
        retype(settings.findChildren<QDoubleSpinBox*>().value(0), "30");
        for (auto* box : settings.findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("文字に合わせて伸びる"))
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        clickOk(settings);
        return settings.result();
    };
    clickToolButton(dialog, QStringLiteral("バンドの設定"));
    EXPECT_EQ(prompter.messages,
              (QStringList{"modal:PageSetupDialog", "modal:BandSettingsDialog"}));

    const ReportPage& page = dialog.document().reportTemplate().pages.first();
    // Landscape swaps the paper to 297 by 210 mm.
    EXPECT_EQ(page.paperSize(), QSizeF(297, 210));
    EXPECT_EQ(page.setup.columns, 3);
    EXPECT_DOUBLE_EQ(page.setup.columnWidth, 92);
    const ReportBand* band = dialog.document().band(0, "MasterData1");
    EXPECT_TRUE(band->canGrow);
    EXPECT_NEAR(band->height, mmToPx(30), 1e-9);
    // Each dialog closed with OK is one undo step.
    EXPECT_EQ(dialog.document().undoStack()->count(), 2);

    prompter.fileAnswers = {dir.filePath("three")};
    ASSERT_TRUE(dialog.saveAs());
    Report loaded;
    loaded.loadFromFile(dir.filePath("three.fr3"));
    EXPECT_EQ(loaded.reportTemplate(), dialog.document().reportTemplate());

    // 190 mm less the 7.5 mm header hold six 30 mm records a column.
    auto records = ReportTestData::photos(30, false);
    const PreparedReport printed = loaded.prepare(records.get());
    ASSERT_EQ(printed.pages.size(), 2);
    QList<QPointF> captions;
    for (const auto& item : printed.pages[0].items)
        if (item.text() == QStringLiteral("撮影日:"))
            captions << item.rect.topLeft();
    // Six rows times three columns gives 18 records on page one. The remaining 12 records go on
    // page two.
    ASSERT_EQ(captions.size(), 18);
    for (int i = 0; i < 18; ++i) {
        // Record i sits in column i / 6 and row i % 6. For example, record 8 (i = 7) is at x 10 +
        // 1 + 92 = 103 and y 10 + 7.5 + 0.5 + 30 = 48.
        EXPECT_NEAR(captions[i].x(), 10 + 1 + (i / 6) * 92, 1e-6) << "record " << i + 1;
        EXPECT_NEAR(captions[i].y(), 10 + 7.5 + 0.5 + (i % 6) * 30, 1e-6) << "record " << i + 1;
    }
}

// A memo's text is edited over several lines and kept so in the file.
TEST_F(DesignerDialogTest, MemoTextTakesSeveralLines)
{
    dialog.show();
    dialog.scene().selectRefs({Caption});
    auto* text = dialog.findChild<MemoTextEdit*>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("撮影日:"));
    QTest::mouseClick(text->viewport(), Qt::LeftButton);
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(text, "first line");
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, "second line");
    EXPECT_EQ(dialog.document().object(Caption)->text, QStringLiteral("撮影日:")); // not yet
    // Ctrl+Return commits the text as one edit, while plain Return only started a new line.
    QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);

    EXPECT_EQ(dialog.document().object(Caption)->text, QStringLiteral("first line\nsecond line"));
    EXPECT_EQ(dialog.document().undoStack()->count(), 1);
    // Writing the template and reading it back keeps the line break.
    const ReportTemplate reread =
        TemplateReader::read(TemplateWriter::write(dialog.document().reportTemplate()));
    EXPECT_EQ(reread, dialog.document().reportTemplate());
}

TEST_F(DesignerDialogTest, CtrlWheelAndTheZoomBoxZoom)
{
    dialog.show();
    DesignerView& view = dialog.view();
    auto* zoomBox = dialog.findChild<QComboBox*>("zoom");
    ASSERT_TRUE(zoomBox);
    // Sends one wheel event to the centre of the viewport. A delta of 120 is one notch.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at = view.viewport()->rect().center();
        QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    };
    wheel(240, Qt::ControlModifier); // two notches in
    // Each notch in multiplies the zoom by 1.25, so two notches give 1.25 × 1.25 = 1.5625. The
    // view's transform scales by the same factor.
    EXPECT_DOUBLE_EQ(view.zoom(), 1.5625);
    EXPECT_NEAR(view.transform().m11(), 1.5625, 1e-9);
    wheel(-120, Qt::ControlModifier);
    // One notch out divides by 1.25.
    EXPECT_DOUBLE_EQ(view.zoom(), 1.25);
    wheel(-120, Qt::NoModifier); // scrolls, no zoom
    EXPECT_DOUBLE_EQ(view.zoom(), 1.25);
    // Twenty notches in would pass the limit, so the zoom stops at MaxZoom and the box shows 400%.
    for (int i = 0; i < 20; ++i)
        wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.zoom(), DesignerView::MaxZoom);
    EXPECT_EQ(zoomBox->currentText(), QStringLiteral("400%"));

    // Picked in the box with the keyboard.
    zoomBox->setFocus();
    // Home picks the box's first entry, 25%.
    QTest::keyClick(zoomBox, Qt::Key_Home);
    EXPECT_DOUBLE_EQ(view.zoom(), 0.25);
    EXPECT_TRUE(dialog.document().undoStack()->isClean()); // zoom is no edit
}

TEST_F(DesignerDialogTest, CopyPasteDuplicateAndStackingOrder)
{
    dialog.show();
    const auto names = [&](const char* band) {
        QStringList out;
        for (const auto& o : dialog.document().band(0, band)->objects)
            out << o.name;
        return out;
    };
    // A pasted object lands two grid steps right of and below the original.
    const double g2 = dialog.scene().grid() * 2;
    const QRectF caption = dialog.document().object(Caption)->rect;

    // Copied from the data band, pasted into the page header.
    dialog.scene().selectRefs({Caption});
    clickToolButton(dialog, QStringLiteral("コピー"));
    dialog.scene().setCurrentBand(0, "PageHeader1");
    clickToolButton(dialog, QStringLiteral("貼り付け"));
    const ReportBand* header = dialog.document().band(0, "PageHeader1");
    const ReportObject& pasted = header->objects.last();
    EXPECT_EQ(pasted.text, QStringLiteral("撮影日:"));
    // The pasted copy gets a name not used in the data band.
    EXPECT_FALSE(names("MasterData1").contains(pasted.name));
    EXPECT_EQ(pasted.rect, caption.translated(g2, g2));
    // After the paste, only the copy is selected.
    EXPECT_EQ(dialog.scene().selectedRefs(), (QList<ObjectRef>{{0, "PageHeader1", pasted.name}}));

    // Duplicated in its own band, under a new name, and the copy selected.
    dialog.scene().selectRefs({Field});
    clickToolButton(dialog, QStringLiteral("複製"));
    const QStringList data = names("MasterData1");
    ASSERT_EQ(dialog.scene().selectedRefs().size(), 1);
    const ObjectRef copy = dialog.scene().selectedRefs().first();
    EXPECT_EQ(data.last(), copy.object);
    EXPECT_EQ(dialog.document().object(copy)->text, dialog.document().object(Field)->text);

    // The picture sent back, then brought to the front of its band.
    dialog.scene().selectRefs({Picture});
    // The order of a band's objects is its stacking order, with the first one at the back.
    clickToolButton(dialog, QStringLiteral("最背面へ"));
    EXPECT_EQ(names("MasterData1").first(), "Picture1");
    clickToolButton(dialog, QStringLiteral("最前面へ"));
    EXPECT_EQ(names("MasterData1").last(), "Picture1");

    // Four steps: paste, duplicate, send to back, bring to front.
    EXPECT_EQ(dialog.document().undoStack()->count(), 4);
    while (dialog.document().undoStack()->canUndo())
        dialog.document().undoStack()->undo();
    // Undoing everything leaves the document equal to the report's template again.
    EXPECT_EQ(dialog.document().reportTemplate(), report.reportTemplate());
}

TEST_F(DesignerDialogTest, BrokenFileIsReportedAndTheTemplateKept)
{
    QTemporaryDir dir;
    // A well-formed XML file that holds nothing but an empty root element.
    const QString other =
        writeTestFile(dir.filePath("other.fr3"), "<?xml version=\"1.0\"?>\n<TfrxReport/>");
    const ReportTemplate before = dialog.document().reportTemplate();
    prompter.fileAnswers = {other};
    dialog.openTemplate();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].contains(QStringLiteral("2行")))
        << prompter.messages[0].toStdString();
    // The failed open left the template as it was.
    EXPECT_EQ(dialog.document().reportTemplate(), before);
}

void clickTab(QTabBar& tabs, int index)
{
    // Clicks the middle of the tab at this index.
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
}

QStringList tabTexts(const QTabBar& tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs.count(); ++i)
        texts << tabs.tabText(i);
    return texts;
}

QStringList pageNames(const ReportTemplate& tpl)
{
    QStringList names;
    for (const auto& page : tpl.pages)
        names << page.name;
    return names;
}

// A new page is like the one shown, gets its own data band and becomes the
// page shown; the tabs switch pages and follow undo and redo.
TEST_F(DesignerDialogTest, PagesAreAddedSwitchedByTabAndUndone)
{
    dialog.show();
    auto* tabs = dialog.findChild<DesignerPageTabs*>();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabTexts(*tabs), QStringList{"Page1"});
    dialog.scene().selectRefs({Caption});

    clickToolButton(dialog, QStringLiteral("ページ追加"));
    const ReportTemplate& tpl = dialog.document().reportTemplate();
    ASSERT_EQ(tpl.pages.size(), 2);
    const ReportPage& first = tpl.pages[0];
    const ReportPage& added = tpl.pages[1];
    EXPECT_EQ(added.name, "Page2");
    ASSERT_EQ(added.bands.size(), 1);
    ReportPage alike = first; // paper, margins, columns and font
    alike.name = added.name;
    alike.bands = added.bands;
    EXPECT_EQ(added, alike);
    EXPECT_EQ(added.bands[0].kind, BandKind::MasterData);
    EXPECT_EQ(added.bands[0].dataSet, data->name());
    EXPECT_TRUE(added.bands[0].objects.isEmpty());
    EXPECT_EQ(dialog.scene().page(), 1);
    EXPECT_EQ(tabTexts(*tabs), (QStringList{"Page1", "Page2"}));
    EXPECT_EQ(tabs->currentIndex(), 1);
    // Showing the new page clears the selection.
    EXPECT_TRUE(dialog.scene().selectedRefs().isEmpty());

    // Inserted into the page shown.
    clickToolButton(dialog, QStringLiteral("テキスト"));
    // The band name is read from the added page rather than assumed.
    const QString band = added.bands[0].name;
    ASSERT_EQ(dialog.document().band(1, band)->objects.size(), 1);
    const ObjectRef memo{1, band, dialog.document().band(1, band)->objects[0].name};
    EXPECT_EQ(dialog.scene().selectedRefs(), QList<ObjectRef>{memo});

    clickTab(*tabs, 0);
    EXPECT_EQ(dialog.scene().page(), 0);
    // Switching tabs clears the selection and rebuilds the scene for the page shown.
    EXPECT_TRUE(dialog.scene().selectedRefs().isEmpty());
    EXPECT_TRUE(dialog.scene().itemFor(Caption));
    EXPECT_FALSE(dialog.scene().itemFor(memo));
    EXPECT_EQ(dialog.scene().currentBand(), "PageHeader1");
    clickTab(*tabs, 1);
    EXPECT_EQ(dialog.scene().page(), 1);
    EXPECT_TRUE(dialog.scene().itemFor(memo));

    // Undoing the insert and the page leaves the one page, shown.
    clickToolButton(dialog, QStringLiteral("元に戻す"));
    clickToolButton(dialog, QStringLiteral("元に戻す"));
    EXPECT_EQ(dialog.document().reportTemplate(), report.reportTemplate());
    EXPECT_EQ(dialog.document().reportTemplate().pages.size(), 1);
    EXPECT_EQ(dialog.scene().page(), 0);
    EXPECT_EQ(tabTexts(*tabs), QStringList{"Page1"});
    QCoreApplication::processEvents(); // the scene rebuilds after the edit
    EXPECT_TRUE(dialog.scene().itemFor(Caption));
    clickToolButton(dialog, QStringLiteral("やり直し"));
    EXPECT_EQ(tabTexts(*tabs), (QStringList{"Page1", "Page2"}));
    // After the redo, the selected tab matches the page the scene shows.
    EXPECT_EQ(tabs->currentIndex(), dialog.scene().page());
}

// The page shown is removed as one undo step, the page index kept in range;
// the last page stays, with a message.
TEST_F(DesignerDialogTest, RemovingPagesKeepsTheLastOne)
{
    dialog.show();
    auto* tabs = dialog.findChild<DesignerPageTabs*>();
    ASSERT_TRUE(tabs);
    clickToolButton(dialog, QStringLiteral("ページ追加"));
    clickToolButton(dialog, QStringLiteral("ページ追加"));
    EXPECT_EQ(tabTexts(*tabs), (QStringList{"Page1", "Page2", "Page3"}));
    const ReportTemplate three = dialog.document().reportTemplate();

    clickTab(*tabs, 1);
    clickToolButton(dialog, QStringLiteral("ページ削除"));
    EXPECT_EQ(pageNames(dialog.document().reportTemplate()), (QStringList{"Page1", "Page3"}));
    EXPECT_EQ(tabTexts(*tabs), (QStringList{"Page1", "Page3"}));
    // Removing Page2 shows Page3, which now has index 1.
    EXPECT_EQ(dialog.scene().page(), 1);
    EXPECT_EQ(tabs->currentIndex(), 1);

    clickToolButton(dialog, QStringLiteral("ページ削除")); // the last tab: the one before is shown
    EXPECT_EQ(pageNames(dialog.document().reportTemplate()), QStringList{"Page1"});
    EXPECT_EQ(dialog.scene().page(), 0);
    EXPECT_EQ(tabs->currentIndex(), 0);
    const int steps = dialog.document().undoStack()->count();

    // With one page left, the removal is refused with an information message and pushes no undo
    // step.
    clickToolButton(dialog, QStringLiteral("ページ削除"));
    EXPECT_EQ(prompter.messages, QStringList{"information:最後のページは削除できません。"});
    EXPECT_EQ(dialog.document().reportTemplate().pages.size(), 1);
    EXPECT_EQ(dialog.document().undoStack()->count(), steps);

    // Two undos bring both removed pages back in their places.
    dialog.document().undoStack()->undo();
    dialog.document().undoStack()->undo();
    EXPECT_EQ(dialog.document().reportTemplate(), three);
    EXPECT_EQ(tabTexts(*tabs), (QStringList{"Page1", "Page2", "Page3"}));
}

TEST_F(DesignerDialogTest, TwoPagesAreSavedAndOpenedAgain)
{
    QTemporaryDir dir;
    dialog.show();
    clickToolButton(dialog, QStringLiteral("ページ追加"));
    clickToolButton(dialog, QStringLiteral("テキスト"));
    const ReportTemplate designed = dialog.document().reportTemplate();
    ASSERT_EQ(designed.pages.size(), 2);
    ASSERT_EQ(designed.pages[1].bands.value(0).objects.size(), 1);

    prompter.fileAnswers = {dir.filePath("two")};
    // The answered name gets .fr3 added on saving.
    clickToolButton(dialog, QStringLiteral("名前を付けて保存"));
    EXPECT_EQ(TemplateReader::load(dir.filePath("two.fr3")), designed);

    clickToolButton(dialog, QStringLiteral("新規"));
    auto* tabs = dialog.findChild<DesignerPageTabs*>();
    EXPECT_EQ(tabTexts(*tabs), QStringList{"Page1"});
    prompter.fileAnswers = {dir.filePath("two.fr3")};
    clickToolButton(dialog, QStringLiteral("開く"));
    EXPECT_EQ(dialog.document().reportTemplate(), designed);
    EXPECT_EQ(tabTexts(*tabs), (QStringList{"Page1", "Page2"}));
    // Opening a file shows its first page.
    EXPECT_EQ(dialog.scene().page(), 0);
}

// Picks an entry of a combo box with the mouse from its list, opened with F4
// (a click would open it too, but its popup ignores the next release for a
// double-click interval).
void pick(QComboBox* box, const QString& text)
{
    ASSERT_TRUE(box);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    QTest::keyClick(box, Qt::Key_F4);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible());
    // The entry's rectangle inside the open list's viewport, clicked at its centre.
    const QRect item = list->visualRect(box->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    // Choosing an entry closes the popup.
    EXPECT_FALSE(list->isVisible());
}

QCheckBox* checkBox(QWidget& within, const QString& text)
{
    for (auto* box : within.findChildren<QCheckBox*>())
        if (box->text() == text)
            return box;
    // ADD_FAILURE records the miss but lets the caller go on. click() then stops on the null
    // pointer.
    ADD_FAILURE() << "no check box " << text.toStdString();
    return nullptr;
}

void click(QCheckBox* box)
{
    ASSERT_TRUE(box);
    // Clicked near the left edge, where the indicator is, rather than at the widget's centre.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

QGroupBox* group(QWidget& within, const QString& title)
{
    for (auto* g : within.findChildren<QGroupBox*>())
        if (g->title() == title)
            return g;
    // Returns null when no group has this title, and the caller asserts on that.
    return nullptr;
}

// Each change in the panel is one undo step on every selected object and
// is kept in the template file.
TEST_F(DesignerDialogTest, PropertyPanelEditsFontStyleColourAndFrame)
{
    dialog.show();
    dialog.scene().selectRefs({Caption, Field});
    QGroupBox* frame = group(dialog, QStringLiteral("枠線"));
    ASSERT_TRUE(frame);
    auto* undo = dialog.document().undoStack();
    // True only when the check holds for both selected objects.
    const auto both = [&](const std::function<bool(const ReportObject&)>& has) {
        return has(*dialog.document().object(Caption)) && has(*dialog.document().object(Field));
    };

    click(checkBox(dialog, QStringLiteral("斜体")));
    EXPECT_TRUE(both([](const ReportObject& o) { return o.font.italic && !o.font.underline; }));
    click(checkBox(dialog, QStringLiteral("下線")));
    EXPECT_TRUE(both([](const ReportObject& o) { return o.font.underline; }));
    pick(dialog.findChild<QComboBox*>("fontColour"), QStringLiteral("赤"));
    EXPECT_TRUE(both([](const ReportObject& o) { return o.font.color == QColor(255, 0, 0); }));
    // Three panel changes make three steps, each applied to both objects.
    EXPECT_EQ(undo->count(), 3);

    click(checkBox(*frame, QStringLiteral("左")));
    click(checkBox(*frame, QStringLiteral("下")));
    EXPECT_TRUE(both([](const ReportObject& o) {
        return o.frame.left && o.frame.bottom && !o.frame.top && !o.frame.right;
    }));
    auto* width = dialog.findChild<QDoubleSpinBox*>("frameWidth");
    ASSERT_TRUE(width);
    retype(width, "2.5");
    // Return commits the typed width.
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_TRUE(both([](const ReportObject& o) { return o.frame.width == 2.5; }));
    pick(dialog.findChild<QComboBox*>("frameColour"), QStringLiteral("青"));
    EXPECT_TRUE(both([](const ReportObject& o) { return o.frame.color == QColor(0, 0, 255); }));
    // Four more steps: two frame sides, the width and the colour.
    EXPECT_EQ(undo->count(), 7);

    const ReportTemplate reread =
        TemplateReader::read(TemplateWriter::write(dialog.document().reportTemplate()));
    EXPECT_EQ(reread, dialog.document().reportTemplate());

    undo->undo(); // the frame colour only
    // Black is the frame colour before the edit.
    EXPECT_TRUE(both([](const ReportObject& o) { return o.frame.color == Qt::black; }));
    EXPECT_TRUE(both([](const ReportObject& o) { return o.frame.width == 2.5; }));
}

// What the lists do not offer is shown as it is and kept through other edits
// and the file, until the user picks something else.
TEST_F(DesignerDialogTest, UnlistedColoursAndUninstalledFontsAreShownAndKept)
{
    const QString family = QStringLiteral("Nonexistent Mincho Pro");
    // Guards the test's premise that the family really is not installed.
    ASSERT_FALSE(QFontDatabase::families().contains(family));
    const QColor ink(12, 34, 56);
    const QColor pen(200, 100, 50);
    ReportTemplate tpl = dialog.document().reportTemplate();
    for (auto& band : tpl.pages[0].bands)
        for (auto& o : band.objects)
            if (o.name == Caption.object) {
                o.font.family = family;
                o.font.color = ink;
                o.frame.color = pen;
            }
    // reset installs the altered template without an undo step, as the count of one below shows.
    dialog.document().reset(tpl);
    dialog.show();
    QCoreApplication::processEvents();
    const QString otherFamily = dialog.document().object(Field)->font.family;
    ASSERT_NE(otherFamily, family);
    dialog.scene().selectRefs({Caption, Field});

    auto* familyBox = dialog.findChild<QComboBox*>("fontFamily");
    auto* inkBox = dialog.findChild<QComboBox*>("fontColour");
    auto* penBox = dialog.findChild<QComboBox*>("frameColour");
    ASSERT_TRUE(familyBox && inkBox && penBox);
    EXPECT_EQ(familyBox->currentText(), family);
    // Colours that are not in the lists are shown as （その他）.
    EXPECT_EQ(inkBox->currentText(), QStringLiteral("（その他）"));
    EXPECT_EQ(penBox->currentText(), QStringLiteral("（その他）"));

    // Passing through the family box and another edit change neither, and
    // the first object's family does not spread to the other.
    QTest::mouseClick(familyBox->lineEdit(), Qt::LeftButton);
    click(checkBox(dialog, QStringLiteral("太字")));
    QCoreApplication::processEvents();
    const ReportObject* o = dialog.document().object(Caption);
    EXPECT_TRUE(o->font.bold);
    EXPECT_EQ(o->font.family, family);
    EXPECT_EQ(o->font.color, ink);
    EXPECT_EQ(o->frame.color, pen);
    EXPECT_EQ(dialog.document().object(Field)->font.family, otherFamily);
    EXPECT_EQ(dialog.document().undoStack()->count(), 1);
    EXPECT_EQ(familyBox->currentText(), family);
    EXPECT_EQ(TemplateReader::read(TemplateWriter::write(dialog.document().reportTemplate())),
              dialog.document().reportTemplate());

    // Picked from the list, the colour is one of it; undone, the odd one is back.
    pick(inkBox, QStringLiteral("黒"));
    EXPECT_EQ(dialog.document().object(Caption)->font.color, QColor(0, 0, 0));
    QCoreApplication::processEvents();
    // Once a listed colour is picked, the （その他） entry leaves the box.
    EXPECT_EQ(inkBox->findText(QStringLiteral("（その他）")), -1);
    dialog.document().undoStack()->undo();
    QCoreApplication::processEvents();
    // After the undo, the odd colour is back and the box shows （その他） again.
    EXPECT_EQ(inkBox->currentText(), QStringLiteral("（その他）"));

    // A family typed by name is taken as typed, installed or not.
    familyBox->lineEdit()->selectAll();
    QTest::keyClicks(familyBox->lineEdit(), "Typed Gothic");
    QTest::keyClick(familyBox->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.document().object(Caption)->font.family, "Typed Gothic");
}

// Both rows of tools fit the designer's default size: none is left behind
// the overflow arrow, also after an edit with a long name.
TEST_F(DesignerDialogTest, EveryToolIsVisibleAtTheDefaultSize)
{
    // A step with a long name is on the undo stack before the dialog is first shown.
    dialog.document().editObjects({Picture}, QStringLiteral("画像の合わせ方"),
                                  [](ReportObject& o) { o.fit = FitMode::Stretch; });
    dialog.show();
    // The dialog opens at its default size of 1200 by 850.
    ASSERT_EQ(dialog.size(), QSize(1200, 850));
    const QList<QToolBar*> bars = dialog.findChildren<QToolBar*>();
    EXPECT_EQ(bars.size(), 2);
    for (QToolBar* bar : bars)
        for (QAction* action : bar->actions())
            if (!action->isSeparator()) {
                QWidget* tool = bar->widgetForAction(action);
                // A tool that does not fit is moved into the toolbar's overflow menu, and its
                // widget is then hidden or absent.
                EXPECT_TRUE(tool && tool->isVisible()) << action->text().toStdString();
            }
}
} // namespace

namespace {
// Tabbing through a box that shows the first object's value edits nothing;
// a typed value goes to every object selected as one step.
TEST_F(DesignerDialogTest, GeometryBoxesEditOnlyWhenChanged)
{
    dialog.show();
    QCoreApplication::processEvents();
    const double captionLeft = dialog.document().object(Caption)->rect.left();
    const double fieldLeft = dialog.document().object(Field)->rect.left();
    // The two left edges must differ, or copying the first object's value onto the second could
    // not be seen.
    ASSERT_NE(captionLeft, fieldLeft);
    auto* left = dialog.findChild<QDoubleSpinBox*>("left");
    ASSERT_TRUE(left);
    EXPECT_FALSE(left->isVisible()) << "with nothing selected there is no value to show";
    dialog.scene().selectRefs({Caption, Field});
    EXPECT_TRUE(left->isVisible());

    left->setFocus();
    // Tabbing out without typing must leave both objects alone and push no step.
    QTest::keyClick(left, Qt::Key_Tab);
    EXPECT_EQ(dialog.document().object(Field)->rect.left(), fieldLeft);
    EXPECT_EQ(dialog.document().undoStack()->count(), 0);

    left->setFocus();
    left->selectAll();
    QTest::keyClicks(left, "30");
    QTest::keyClick(left, Qt::Key_Tab);
    // The value is typed in millimetres and stored in pixels.
    EXPECT_NEAR(dialog.document().object(Caption)->rect.left(), ReportUnits::mmToPx(30), 1e-6);
    EXPECT_NEAR(dialog.document().object(Field)->rect.left(), ReportUnits::mmToPx(30), 1e-6);
    EXPECT_EQ(dialog.document().undoStack()->count(), 1);

    // Undone, the box shows the first object where it was.
    dialog.document().undoStack()->undo();
    QCoreApplication::processEvents();
    // The box shows millimetres, so the caption's left edge in pixels is converted back for the
    // comparison.
    EXPECT_NEAR(left->value(), ReportUnits::pxToMm(captionLeft), 0.01);
}
} // namespace
