#include "ReportTestData.h"
#include "ScriptedReportPrompter.h"

#include "report/DesignerBandItem.h"
#include "report/DesignerObjectItem.h"
#include "report/DesignerScene.h"
#include "report/DesignerSnap.h"
#include "report/DesignerView.h"
#include "report/FieldListWidget.h"
#include "report/Report.h"
#include "report/ReportDesignerDialog.h"
#include "report/ReportUnits.h"
#include "report/TemplateReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {
using ReportUnits::mmToPx;
using Doc = DesignerDocument;

const ObjectRef Caption{0, "MasterData1", "Memo2"};
const ObjectRef Field{0, "MasterData1", "frxDBDataset1SATUEIBI"};
const ObjectRef Picture{0, "MasterData1", "Picture1"};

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
    ASSERT_NE(after, before);
    EXPECT_EQ(doc.undoStack()->count(), 1);
    doc.undoStack()->undo();
    EXPECT_EQ(doc.reportTemplate(), before);
    doc.undoStack()->redo();
    EXPECT_EQ(doc.reportTemplate(), after);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, DesignerEdit,
    testing::Values(
        EditCase{"Move",
                 [](Doc& d) {
                     d.moveObjects({Caption, Field}, {mmToPx(2), mmToPx(1)});
                 }},
        EditCase{"Resize",
                 [](Doc& d) {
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
                     d.sameSize({Field, Caption}, true, true);
                 }},
        EditCase{"Font",
                 [](Doc& d) {
                     d.editObjects({Caption, Field}, "font", [](ReportObject& o) {
                         o.font.pixelSize = 20;
                         o.font.bold = true;
                     });
                 }},
        EditCase{"Remove", [](Doc& d) { d.removeObjects({Picture}); }},
        EditCase{"AddObject",
                 [](Doc& d) {
                     d.addObject(0, "PageHeader1", ReportObject::memo({}, {0, 0, 40, 10}, "x", {}));
                 }},
        EditCase{"DropField",
                 [](Doc& d) {
                     d.dropField(0, "MasterData1", "frxDBDataset1", "KEYWORD", false, {5, 5});
                 }},
        EditCase{"BandHeight", [](Doc& d) { d.setBandHeight(0, "MasterData1", mmToPx(40)); }},
        EditCase{"AddBand", [](Doc& d) { d.addBand(0, BandKind::PageFooter, {}); }},
        EditCase{"RemoveBand", [](Doc& d) { d.removeBand(0, "PageHeader1"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesignerDocument, AddsBandsInPrintOrderAndOnlyOnce)
{
    Doc doc(Report().reportTemplate());
    const QString footer = doc.addBand(0, BandKind::PageFooter, {});
    const QString title = doc.addBand(0, BandKind::ReportTitle, {});
    EXPECT_TRUE(doc.addBand(0, BandKind::PageHeader, {}).isEmpty()); // already there
    QStringList names;
    for (const auto& b : doc.reportTemplate().pages[0].bands)
        names << b.name;
    EXPECT_EQ(names, (QStringList{title, "PageHeader1", "MasterData1", footer}));
}

TEST(DesignerSnap, SnapsToNeighbourEdgesElseToTheGrid)
{
    const double grid = 4;
    const QList<QRectF> neighbours{QRectF(100, 50, 20, 10)};
    // Left edge 3 px from a neighbour's right edge: snaps onto it.
    EXPECT_EQ(DesignerSnap::snapMove(QRectF(123, 13, 10, 10), neighbours, grid).topLeft(),
              QPointF(120, 12));
    // Bottom edge 2 px above a neighbour's top: snaps down.
    EXPECT_EQ(DesignerSnap::snapMove(QRectF(9, 38, 10, 10), neighbours, grid).topLeft(),
              QPointF(8, 40));
    EXPECT_EQ(DesignerSnap::snapResize(QRectF(0, 0, 97, 31), neighbours, grid),
              QRectF(0, 0, 100, 32));
}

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
    EXPECT_EQ(shown, ReportTestData::photoFields());
}

TEST_F(DesignerDialogTest, DroppedFieldsBecomeMemosAndPictures)
{
    DesignerBandItem* band = nullptr;
    for (QGraphicsItem* item : dialog.scene().items())
        if (auto* b = dynamic_cast<DesignerBandItem*>(item); b && b->bandName() == "MasterData1")
            band = b;
    ASSERT_TRUE(band);
    const QPointF at = band->origin() + QPointF(mmToPx(10), mmToPx(24));
    ASSERT_TRUE(dialog.view().dropFieldAt("TITLE", at));
    ASSERT_TRUE(dialog.view().dropFieldAt("GAZOU", at + QPointF(mmToPx(40), 0)));
    const ReportBand* data = dialog.document().band(0, "MasterData1");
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
    QTest::keyClick(dialog.view().viewport(), Qt::Key_Right);
    QTest::keyClick(&dialog.view(), Qt::Key_Right);
    QTest::keyClick(&dialog.view(), Qt::Key_Down, Qt::ShiftModifier);
    const double g = dialog.scene().grid();
    EXPECT_EQ(dialog.document().object(Caption)->rect,
              caption.translated(2 * g, 0).adjusted(0, 0, 0, g));
    EXPECT_EQ(dialog.document().object(Field)->rect,
              field.translated(2 * g, 0).adjusted(0, 0, 0, g));
    while (dialog.document().undoStack()->canUndo())
        dialog.document().undoStack()->undo();
    EXPECT_EQ(dialog.document().object(Caption)->rect, caption);
}

TEST_F(DesignerDialogTest, DraggedObjectSnapsAndBandHeightFollowsItsEdge)
{
    DesignerObjectItem* item = dialog.scene().itemFor(Caption);
    ASSERT_TRUE(item);
    item->setSelected(true);
    item->setPos(item->pos() + QPointF(mmToPx(3) + 0.7, 0));
    dialog.scene().commitMove(item);
    const double left = dialog.document().object(Caption)->rect.left();
    EXPECT_NEAR(std::fmod(left, dialog.scene().grid()), 0, 1e-6);
    EXPECT_NEAR(left, mmToPx(4), 1e-6); // 1 mm + 3 mm, snapped to the 1 mm grid

    dialog.scene().commitBandHeight(0, "MasterData1", mmToPx(35) + 1);
    EXPECT_NEAR(dialog.document().band(0, "MasterData1")->height, mmToPx(35), 1e-6);
}

TEST_F(DesignerDialogTest, NewReportSavesAsUntitledAndOpensAgain)
{
    QTemporaryDir dir;
    dialog.newReport();
    EXPECT_EQ(report.fileName(), "untitled.fr3");
    const ReportPage& page = dialog.document().reportTemplate().pages.first();
    EXPECT_EQ(page.paperSize(), QSizeF(210, 297));
    EXPECT_EQ(page.marginLeft, 10);
    EXPECT_EQ(page.marginBottom, 10);
    EXPECT_EQ(page.font, (ReportFont{"Arial", 13}));
    ASSERT_FALSE(dialog.insertObject(ObjectKind::Memo).isEmpty());

    prompter.fileAnswers = {dir.filePath("mine")};
    ASSERT_TRUE(dialog.save());
    EXPECT_EQ(report.fileName(), dir.filePath("mine.fr3"));
    EXPECT_EQ(TemplateReader::load(dir.filePath("mine.fr3")), dialog.document().reportTemplate());
    EXPECT_TRUE(dialog.document().undoStack()->isClean());

    // Open it back after another change: the file's template returns.
    const ReportTemplate saved = dialog.document().reportTemplate();
    dialog.newReport();
    prompter.fileAnswers = {dir.filePath("mine.fr3")};
    dialog.openTemplate();
    EXPECT_EQ(dialog.document().reportTemplate(), saved);
    EXPECT_EQ(report.reportTemplate(), saved);
}

TEST_F(DesignerDialogTest, BrokenFileIsReportedAndTheTemplateKept)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("other.fr3"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?>\n<TfrxReport/>");
    f.close();
    const ReportTemplate before = dialog.document().reportTemplate();
    prompter.fileAnswers = {f.fileName()};
    dialog.openTemplate();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].contains(QStringLiteral("2行")))
        << prompter.messages[0].toStdString();
    EXPECT_EQ(dialog.document().reportTemplate(), before);
}
} // namespace
