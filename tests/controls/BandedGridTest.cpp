/*
 * Tests BandedGrid over the photo fixture's dataset. The layout has two display rows per record: a
 * picture spanning both rows in one band, and in the other band two mark columns and a spacer
 * above an editable title. The checks cover three things. The grid's current record, scrolling and
 * cell texts follow the dataset. A click moves the dataset and reports the row and column caption.
 * Pictures are decoded only for records on screen, once each. An in-place edit goes through the
 * dataset's before-edit hook, so a refusal closes the editor.
 */
#include "controls/BandedGrid.h"
#include "data/AbortOperation.h"
#include "data/Field.h"
#include "tests/controls/PhotoFixture.h"
#include "ui/ScriptedPrompter.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

class BandedGridTest : public PhotoFixture
{
protected:
    // The columns are indexed in the order of `layout.columns`: 0 is the picture, 1 the heart, 2
    // the star, 3 the spacer and 4 the title. `cellText`, `cellRect` and `editCell` use these
    // indexes.
    BandedGridTest()
    {
        GridLayout layout;
        layout.rowsPerRecord = 2;
        layout.bands = {{"画像", 100}, {"写真データ", 200}};
        auto column = [](QString field, QString caption, GridColumn::Kind kind, int band, int row,
                         int span, int width, bool editable) {
            GridColumn c;
            c.fieldName = field;
            c.caption = caption;
            c.kind = kind;
            c.band = band;
            c.row = row;
            c.rowSpan = span;
            c.width = width;
            c.editable = editable;
            return c;
        };
        GridColumn picture = column("GAZOU", "画像", GridColumn::Kind::Picture, 0, 0, 2, 0, false);
        GridColumn heart = column("OKINIIRI", "❤", GridColumn::Kind::Mark, 1, 0, 1, 20, false);
        // A mark column shows its glyph only for the listed value. A 0 shows an empty cell.
        heart.marks = {{"1", "❤"}};
        GridColumn star = column("JUUYOU", "★", GridColumn::Kind::Mark, 1, 0, 1, 20, false);
        star.marks = {{"1", "★"}};
        GridColumn empty = column("", "", GridColumn::Kind::Unbound, 1, 0, 1, 160, false);
        GridColumn title = column("TITLE", "タイトル", GridColumn::Kind::Text, 1, 1, 1, 200, true);
        layout.columns = {picture, heart, star, empty, title};
        grid.setGridLayout(layout);
        // The height is the header plus three records plus 4 pixels, so at most four records are
        // even partly visible.
        grid.resize(400, grid.headerHeight() + 3 * grid.recordHeight() + 4);
        grid.setDataSource(&photoSource);
        grid.show();
    }
    // The prompter is declared before the grid because the grid takes it by reference, and members
    // are built in declaration order.
    ScriptedPrompter prompter;
    BandedGrid grid{prompter};
};

TEST_F(BandedGridTest, MarksAndCurrentRecordFollowTheDataset)
{
    openAll();
    // Give the first record the marks 1 and 0.
    photos.edit();
    photos.fieldByName("OKINIIRI")->setValue(1);
    photos.fieldByName("JUUYOU")->setValue(0);
    photos.post();
    EXPECT_EQ(grid.cellText(0, 1), "❤");
    EXPECT_EQ(grid.cellText(0, 2), "");
    EXPECT_EQ(grid.cellText(0, 4), photos.fieldByName("TITLE")->asString());
    EXPECT_EQ(grid.currentRecord(), 0);

    photos.last();
    // The fixture has 20 records. With about three on screen, showing the last one makes the first
    // visible record at least 17.
    EXPECT_EQ(grid.currentRecord(), 19);
    EXPECT_GE(grid.firstVisibleRecord(), 17); // scrolled to show it
}

TEST_F(BandedGridTest, ClickMovesTheDatasetAndNamesTheColumn)
{
    openAll();
    grid.show();
    QSignalSpy clicks(&grid, &BandedGrid::cellClicked);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(1, 4).center());
    // `recNo` counts from 1, so clicking grid row 1 makes it 2.
    EXPECT_EQ(photos.recNo(), 2);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(2, 0).center());
    EXPECT_EQ(photos.recNo(), 3);
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[0][1].toString(), "タイトル");
    EXPECT_EQ(clicks[1][1].toString(), "画像");
    // The first argument of the signal is the grid row that was clicked.
    EXPECT_EQ(clicks[1][0].toInt(), 2);
}

TEST_F(BandedGridTest, DecodesOnlyThePicturesOnScreen)
{
    openAll();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // A paint reads pictures for a bounded time and leaves the rest to the
    // next turns of the event loop: on a busy machine that takes a few.
    const auto paintUntil = [this](int decodes) {
        grid.viewport()->repaint();
        (void)QTest::qWaitFor([&] { return grid.decodeCount() >= decodes; }, 5000);
    };
    grid.viewport()->repaint();
    const int onScreen = grid.visibleRecordCount();
    EXPECT_LE(onScreen, 4);
    paintUntil(onScreen);
    EXPECT_EQ(grid.decodeCount(), onScreen);
    grid.viewport()->repaint(); // kept, not decoded again
    EXPECT_EQ(grid.decodeCount(), onScreen);
    // Through the dataset's one blob cache: each picture on screen read once.
    EXPECT_EQ(photos.blobReads(), onScreen);
    photos.last();
    // For example, with 4 records on screen and the first visible record at 17 after `last()`, the
    // three records 17, 18 and 19 are new, so the total is 4 + 3 = 7.
    const int expected = onScreen + (20 - grid.firstVisibleRecord());
    paintUntil(expected);
    QTest::qWait(50); // no more than those
    EXPECT_EQ(grid.decodeCount(), expected);
}

TEST_F(BandedGridTest, InPlaceEditFollowsTheEditRules)
{
    openAll();
    grid.show();
    grid.editCell(0, 4);
    ASSERT_NE(grid.cellEditor(), nullptr);
    // The hook throws AbortOperation, so the edit that the first keystroke starts is refused.
    photos.setBeforeEdit([](DataSet&) { throw AbortOperation(); });
    QTest::keyClicks(grid.cellEditor(), "x");
    EXPECT_EQ(grid.cellEditor(), nullptr); // refused: the editor closed
    EXPECT_EQ(photos.state(), DataSet::State::Browse);

    photos.setBeforeEdit({});
    grid.editCell(1, 4);
    QTest::keyClicks(grid.cellEditor(), "!");
    QTest::keyClick(grid.cellEditor(), Qt::Key_Return);
    EXPECT_EQ(photos.recNo(), 2);
    // Return commits the text into the field but does not post, so the dataset stays in Edit.
    EXPECT_EQ(photos.state(), DataSet::State::Edit);
    EXPECT_TRUE(photos.fieldByName("TITLE")->asString().endsWith("!"));
    EXPECT_EQ(grid.cellText(1, 4), photos.fieldByName("TITLE")->asString());
}

} // namespace
