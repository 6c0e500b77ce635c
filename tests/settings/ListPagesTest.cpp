// The three list pages: the grids and their buttons, the SYSDBA rule, the
// keyword page's theme box, and what OK stores: DISPORDER from the grid
// row, blanks kept around text, blank rows left out, refused rows named,
// and a save that reaches the catalogue whole or not at all.
#include "settings/ListStore.h"
#include "settings/ThemeChoiceBox.h"
#include "tests/settings/SetteiFixture.h"

#include <QComboBox>

namespace {

const QStringList kThemes{"insert into THEME (DISPORDER, THEME) values (0, '風景')",
                          "insert into THEME (DISPORDER, THEME) values (1, '花')",
                          "insert into THEME (DISPORDER, THEME) values (2, '鉄道')"};

class ListPagesTest : public SetteiTest
{
protected:
    void showPage(QWidget* page)
    {
        show();
        clickTab(page);
        ASSERT_EQ(currentPage(), page);
    }
    // The user clicks into the keyword page's theme box, then picks the
    // theme with the arrow keys.
    void chooseTheme(const QString& theme)
    {
        ThemeChoiceBox* box = window->cxDBLookupComboThemeSettei;
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        ASSERT_TRUE(box->hasFocus());
        for (int i = 0; i < 10 && box->currentText() != theme; ++i)
            QTest::keyClick(box,
                            box->findText(theme) < box->currentIndex() ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(box->currentText(), theme);
    }
    QStringList storedKeywords()
    {
        return storedRows(catalogue, QStringLiteral("select THEME, DISPORDER, KEYWORD from KEYWORD "
                                                    "order by THEME, DISPORDER"));
    }
};

TEST_F(ListPagesTest, DisporderIsTheGridRowBlanksAroundTextStayAndBlankRowsGo)
{
    start();
    showPage(window->cxTabSTheme);
    typeIntoCell(window->StringGridTheme, 0, QStringLiteral("風景"));
    click(window->BitBtnThemeAppend);
    typeText(window->StringGridTheme->indexWidget(window->StringGridTheme->currentIndex()),
             QStringLiteral("　 "));
    click(window->BitBtnThemeAppend);
    EXPECT_EQ(window->StringGridTheme->rowCount(), 3);
    typeText(window->StringGridTheme->indexWidget(window->StringGridTheme->currentIndex()),
             QStringLiteral(" 花 "));
    clickOk(true);
    EXPECT_EQ(storedThemes(catalogue), (QStringList{"0|風景", "2| 花 "}));
    EXPECT_EQ(gridTexts(window->StringGridTheme), (QStringList{"風景", " 花 "}));
    // The next save numbers them as they now stand.
    QTest::keyClick(window->StringGridTheme, Qt::Key_Down);
    clickOk(false);
    EXPECT_EQ(storedThemes(catalogue), (QStringList{"0|風景", "1| 花 "}));
    expectPrompts({TFormSettei::continueQuestion(), TFormSettei::continueQuestion()});
}

TEST_F(ListPagesTest, UpDownAndDeleteWorkOnTheCurrentRow)
{
    runSql(catalogue, {"insert into SATUEISHA (DISPORDER, SATUEISHA) values (0, '山田')",
                       "insert into SATUEISHA (DISPORDER, SATUEISHA) values (1, '佐藤')",
                       "insert into SATUEISHA (DISPORDER, SATUEISHA) values (2, '鈴木')"});
    start();
    showPage(window->cxTabSSatueisha);
    ListGrid* grid = window->StringGridSatueisha;
    EXPECT_EQ(gridTexts(grid), (QStringList{"山田", "佐藤", "鈴木"}));

    click(window->BitBtnUpSatueisha); // on the first row: nothing moves
    EXPECT_TRUE(window->IsChanged);
    EXPECT_EQ(gridTexts(grid), (QStringList{"山田", "佐藤", "鈴木"}));
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    click(window->BitBtnUpSatueisha);
    EXPECT_EQ(gridTexts(grid), (QStringList{"山田", "鈴木", "佐藤"}));
    EXPECT_EQ(grid->currentRow(), 1) << "the moved entry stays current";
    EXPECT_EQ(grid->selectedItems(), QList<QTableWidgetItem*>{grid->item(1, 0)})
        << "and the highlight moves with it";
    click(window->BitBtnDownSatueisha);
    click(window->BitBtnDownSatueisha); // on the last row: nothing moves
    EXPECT_EQ(gridTexts(grid), (QStringList{"山田", "佐藤", "鈴木"}));
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->selectedItems(), QList<QTableWidgetItem*>{grid->item(2, 0)});

    QTest::keyClick(grid, Qt::Key_Up);
    click(window->BitBtnDeleteSatueisha);
    EXPECT_EQ(gridTexts(grid), (QStringList{"山田", "鈴木"}));
    click(window->BitBtnDeleteSatueisha);
    click(window->BitBtnDeleteSatueisha);
    EXPECT_EQ(gridTexts(grid), QStringList{""}) << "a single row is kept, emptied";
    clickOk(false);
    EXPECT_TRUE(storedRows(catalogue, QStringLiteral("select * from SATUEISHA")).isEmpty());
}

TEST_F(ListPagesTest, OnlySysdbaChangesThemesAndPhotographersAndTheServerRefusesTypedChanges)
{
    runSql(catalogue, kThemes);
    start(QStringLiteral("yamada"));
    show();
    struct Case
    {
        QWidget* page;
        QPushButton* button;
    };
    const Case cases[] = {
        {window->cxTabSTheme, window->BitBtnThemeUp},
        {window->cxTabSTheme, window->BitBtnThemeDown},
        {window->cxTabSTheme, window->BitBtnThemeAppend},
        {window->cxTabSTheme, window->BitBtnThemeDelete},
        {window->cxTabSSatueisha, window->BitBtnUpSatueisha},
        {window->cxTabSSatueisha, window->BitBtnDownSatueisha},
        {window->cxTabSSatueisha, window->BitBtnAppendSatueisha},
        {window->cxTabSSatueisha, window->BitBtnDeleteSatueisha},
        {window->cxTabSSynonym, window->BitBtnUpSynonym},
        {window->cxTabSSynonym, window->BitBtnAppendSynonym},
        {window->cxTabSSynonym, window->BitBtnDeleteSynonym},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        clickTab(c.page);
        ASSERT_EQ(currentPage(), c.page);
        prompter.answerOk();
        click(c.button);
        EXPECT_FALSE(window->IsChanged);
        EXPECT_EQ(prompter.calls().back().text, TFormSettei::sysdbaOnly());
    }
    EXPECT_EQ(gridTexts(window->StringGridTheme), (QStringList{"風景", "花", "鉄道"}));

    // A typed change is the server's to refuse on a catalogue that holds the
    // rule itself: told with the same warning, the stored list as it was.
    clickTab(window->cxTabSTheme);
    typeIntoCell(window->StringGridTheme, 1, QStringLiteral("花火"));
    prompter.answerOk();
    click(window->BitBtnOK);
    EXPECT_TRUE(window->IsChanged);
    EXPECT_EQ(storedThemes(catalogue), (QStringList{"0|風景", "1|花", "2|鉄道"}));
    click(window->BitBtnCancel);
    show();

    // The keyword buttons know no such rule.
    clickTab(window->cxTabSKeyword);
    chooseTheme(QStringLiteral("風景"));
    click(window->BitBtnKeywordAppend);
    typeText(window->StringGridKeyword->indexWidget(window->StringGridKeyword->currentIndex()),
             QStringLiteral("山"));
    click(window->BitBtnKeywordUp);
    clickOk(false);
    EXPECT_EQ(storedKeywords(), (QStringList{"風景|0|山"}));
    QStringList shown(12, TFormSettei::sysdbaOnly());
    expectPrompts(shown << TFormSettei::continueQuestion());
}

// Choosing another theme first stores the keywords edited under the theme
// shown; every other theme's keywords stay as they were, and the card's
// keyword list offers what was stored.
TEST_F(ListPagesTest, KeywordsAreSavedPerThemeAndTheCardListFollows)
{
    runSql(catalogue, kThemes);
    runSql(catalogue, {"insert into KEYWORD (DISPORDER, THEME, KEYWORD) values (0, '花', '桜')",
                       "insert into KEYWORD (DISPORDER, THEME, KEYWORD) values (1, '花', '梅')",
                       "insert into KEYWORD (DISPORDER, THEME, KEYWORD) values (0, '鉄道', '駅')"});
    start();
    showPage(window->cxTabSKeyword);
    EXPECT_EQ(gridTexts(window->StringGridKeyword), QStringList{""}) << "no theme chosen yet";
    chooseTheme(QStringLiteral("花"));
    EXPECT_EQ(gridTexts(window->StringGridKeyword), (QStringList{"桜", "梅"}));

    QTest::keyClick(window->StringGridKeyword, Qt::Key_Down);
    click(window->BitBtnKeywordUp);
    click(window->BitBtnKeywordAppend);
    typeText(window->StringGridKeyword->indexWidget(window->StringGridKeyword->currentIndex()),
             QStringLiteral("菊"));
    chooseTheme(QStringLiteral("鉄道"));
    EXPECT_FALSE(window->IsChanged);
    EXPECT_EQ(gridTexts(window->StringGridKeyword), QStringList{"駅"});
    EXPECT_EQ(storedKeywords(), (QStringList{"花|0|梅", "花|1|桜", "花|2|菊", "鉄道|0|駅"}));

    // The card's keyword list, filtered to the first theme, was read again.
    Table& card = dm().IBTableKeyword;
    card.setFilter(QStringLiteral("THEME"), QStringLiteral("花"));
    EXPECT_EQ(card.columnTexts(QStringLiteral("KEYWORD")).size(), 3);

    // The window shows the chosen theme again on the next showing.
    click(window->BitBtnCancel);
    show();
    EXPECT_EQ(window->cxDBLookupComboThemeSettei->currentText(), QStringLiteral("鉄道"));
    EXPECT_EQ(gridTexts(window->StringGridKeyword), QStringList{"駅"});
    expectPrompts({});
}

TEST_F(ListPagesTest, AListOfMoreThanAHundredRowsIsShownAndStoredWhole)
{
    QStringList inserts;
    for (int i = 0; i < 130; ++i)
        inserts << QStringLiteral("insert into THEME (DISPORDER, THEME) values (%1, 'T%1')").arg(i);
    runSql(catalogue, inserts);
    start();
    showPage(window->cxTabSTheme);
    ASSERT_EQ(window->StringGridTheme->rowCount(), 130);
    EXPECT_EQ(window->StringGridTheme->textAt(129), QStringLiteral("T129"));
    click(window->BitBtnThemeDelete);
    clickOk(false);
    const QStringList stored = storedThemes(catalogue);
    ASSERT_EQ(stored.size(), 129);
    EXPECT_EQ(stored.first(), QStringLiteral("0|T1"));
    EXPECT_EQ(stored.last(), QStringLiteral("128|T129"));
}

// A row the database refuses is named in a warning; the other rows are
// stored all the same.
TEST_F(ListPagesTest, RowsTheDatabaseRefusesAreNamedAndTheOthersStored)
{
    start();
    showPage(window->cxTabSTheme);
    const QString tooLong(41, u'長');
    typeIntoCell(window->StringGridTheme, 0, QStringLiteral("風景"));
    click(window->BitBtnThemeAppend);
    typeText(window->StringGridTheme->indexWidget(window->StringGridTheme->currentIndex()),
             tooLong);
    click(window->BitBtnThemeAppend);
    typeText(window->StringGridTheme->indexWidget(window->StringGridTheme->currentIndex()),
             QStringLiteral("花"));
    prompter.answerOk();
    clickOk(false);
    EXPECT_EQ(storedThemes(catalogue), (QStringList{"0|風景", "2|花"}));
    ASSERT_EQ(prompter.calls().size(), 3u);
    const QString warning = prompter.calls()[1].text;
    EXPECT_EQ(prompter.calls()[1].kind, PromptKind::Warning);
    EXPECT_TRUE(warning.startsWith(QStringLiteral("次の行は保存できませんでした。\r\n2行目「") +
                                   tooLong + QStringLiteral("」：")))
        << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("40"))) << "says how long the column is";
    EXPECT_EQ(gridTexts(window->StringGridTheme), (QStringList{"風景", "花"}));
}

// Another user holds the second row locked: the save cannot delete it and
// ends. The first row, already deleted by then, comes back: the list is
// whole whatever is committed later, and the edits stay in the grid.
TEST_F(ListPagesTest, ASaveThatCannotFinishLeavesTheListAsItWas)
{
    runSql(catalogue, kThemes);
    start();
    showPage(window->cxTabSTheme);
    typeIntoCell(window->StringGridTheme, 2, QStringLiteral("夜景"));

    auto other = catalogue.open();
    Transaction lock(*other);
    SqlStatement update(*other, lock);
    update.setSql(QStringLiteral("update THEME set THEME = THEME where DISPORDER = 1"));
    update.execute();

    prompter.answerOk();
    QTest::mouseClick(window->BitBtnOK, Qt::LeftButton);
    ASSERT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(prompter.calls()[1].kind, PromptKind::Error);
    EXPECT_TRUE(prompter.calls()[1].text.startsWith(TFormSettei::listSaveFailure() + "\r\n"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->IsChanged);
    EXPECT_EQ(gridTexts(window->StringGridTheme), (QStringList{"風景", "花", "夜景"}));
    EXPECT_EQ(dm().IBTableTheme.recordCount(), 3);

    lock.rollback();
    dm().IBTranPhotoDiary.commitRetaining(); // as the card's next post does
    EXPECT_EQ(storedThemes(catalogue), (QStringList{"0|風景", "1|花", "2|鉄道"}));

    // Once the other user is done, OK stores the edits.
    clickOk(false);
    EXPECT_EQ(storedThemes(catalogue), (QStringList{"0|風景", "1|花", "2|夜景"}));
}

} // namespace
