// The selection panel driven as a user drives it: ticks, typed conditions and
// the select button, on a catalogue made for the purpose.
#include "catalogue/PhotoReportData.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "controls/BandedGrid.h"
#include "controls/TDBDateEdit.h"
#include "controls/TDBReturnEdit.h"
#include "controls/TReturnEdit.h"
#include "mainwindow/RecordSelection.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "tests/catalogue/PhotoDiarySession.h"
#include "tests/support/UserInput.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class SelectionTest : public testing::Test
{
protected:
    ScriptedPrompter prompter;
    TempCatalogue catalogue;
    std::unique_ptr<PhotoDiarySession> session;
    std::unique_ptr<TFormPhotoDiary> window;

    void SetUp() override
    {
        // Rows around 5 December: the last second of the 5th, midnight of the 6th and one second
        // after, so date bounds are checked to the second; one place has an apostrophe and one
        // title a percent sign.
        photo("2024-11-30 23:00:00", "海", "夜");
        photo("2024-12-01 10:00:00", "O'Hare 空港", "春の桜", "OKINIIRI = 1");
        photo("2024-12-05 23:59:59", "湖", "冬の湖", "JUUYOU = 1");
        photo("2024-12-06 00:00:00", "湖畔", "朝");
        photo("2024-12-06 00:00:01", "山", "100%晴れ");
        session =
            std::make_unique<PhotoDiarySession>(prompter, catalogue, QStringLiteral("SYSDBA"));
        window = std::make_unique<TFormPhotoDiary>(*session->dm);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The selection panel is enabled only once the selected-records radio button is checked.
        click(window->RadioSitei);
        ASSERT_TRUE(window->PanelBottomRight->isEnabled());
    }
    void TearDown() override
    {
        EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
        // Restores the default locale a test may have changed.
        QLocale::setDefault(QLocale::system());
    }

    void photo(const char* shot, const char* place, const char* title, const char* extra = "")
    {
        // Only the place has its apostrophes doubled for the SQL literal, so shot times and titles
        // must carry none.
        CatalogueRows::execute(
            catalogue,
            QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, REGISTRANT, SATUEITI, "
                           "TITLE) values (GEN_ID(GEN_PHOTODIARY_ID, 1), '%1', 'SYSDBA', '%2', "
                           "'%3')")
                .arg(QLatin1String(shot), QString::fromUtf8(place).replace(u'\'', "''"),
                     QString::fromUtf8(title)));
        // extra is an assignment such as OKINIIRI = 1, applied by title, so titles have to be
        // unique.
        if (*extra)
            CatalogueRows::execute(catalogue,
                                   QStringLiteral("update PHOTODIARY set %1 where TITLE = '%2'")
                                       .arg(QLatin1String(extra), QString::fromUtf8(title)));
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    void select() { click(window->cxButtonSelectData); }
    // The titles in the list, top to bottom, and in the card moving through.
    QStringList listTitles()
    {
        // Finds the TITLE column by field name; -1 stays if no column has it.
        BandedGrid* grid = window->cxGridDBTPhoto;
        int title = -1;
        for (int c = 0; c < grid->gridLayout().columns.size(); ++c)
            if (grid->gridLayout().columns[c].fieldName == QLatin1String("TITLE"))
                title = c;
        QStringList titles;
        session->photos().recordCount(); // every row fetched, as scrolling to the end does
        for (int r = 0; r < grid->recordCount(); ++r)
            titles << grid->cellText(r, title);
        return titles;
    }
    QStringList cardTitles()
    {
        QStringList titles;
        DataSet& ds = session->photos();
        // The card's title edit at each record, walked from the first.
        for (ds.first(); !ds.eof(); ds.next())
            titles << window->DBEdit4->text();
        return titles;
    }
    QString countLabel() const
    {
        return window->LabelDataCount->isVisible() ? window->LabelDataCount->text() : QString();
    }
};

TEST_F(SelectionTest, APlaceShowsItsRecordsInTheListAndTheCardWithTheirCount)
{
    click(window->cxCheckBoxSatueiti);
    retypeText(window->EditSatueiti, QStringLiteral("湖"));
    select();
    // Places 湖 and 湖畔 both contain the typed text, so matching is by substring.
    const QStringList expected{QStringLiteral("冬の湖"), QStringLiteral("朝")};
    EXPECT_EQ(listTitles(), expected);
    EXPECT_EQ(cardTitles(), expected);
    QStringList printed; // what a report walks
    PhotoReportData& report = session->dm->frxDBDsPhotoLibrary;
    for (report.first(); !report.eof(); report.next())
        printed << report.displayText(QStringLiteral("TITLE"));
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(countLabel(), QStringLiteral("件数：2"));
    session->photos().first();
    EXPECT_EQ(window->LabelRecNo->text(), QStringLiteral("1 / 5")); // the whole table

    // Refresh keeps the selection.
    click(window->SpBtnDBRefresh);
    EXPECT_EQ(listTitles(), expected);

    // Back to every record; the count goes.
    click(window->RadioAllData);
    // Back on every record the selection panel is disabled again.
    EXPECT_FALSE(window->PanelBottomRight->isEnabled());
    EXPECT_EQ(listTitles().size(), 5);
    EXPECT_EQ(countLabel(), QString());
}

// すべてのデータを表示する first stores the record on screen; when the
// catalogue refuses it, the selection stays shown, and so does its radio
// button.
TEST_F(SelectionTest, ShowingAllThatCannotStoreTheRecordKeepsTheSelectionAndItsButton)
{
    click(window->cxCheckBoxSatueiti);
    retypeText(window->EditSatueiti, QStringLiteral("湖"));
    select();
    // A check constraint added after the selection makes the next store of the title 秘密 fail.
    CatalogueRows::execute(catalogue, QStringLiteral("alter table PHOTODIARY add constraint "
                                                     "NO_SECRET check (TITLE <> '秘密')"));
    retypeText(window->DBEdit4, QStringLiteral("秘密"));
    // OK for the error shown when the store fails.
    prompter.answerOk();
    click(window->RadioAllData);
    ASSERT_EQ(prompter.calls().back().kind, PromptKind::Error);
    EXPECT_TRUE(window->RadioSitei->isChecked());
    EXPECT_FALSE(window->RadioAllData->isChecked());
    EXPECT_TRUE(window->PanelBottomRight->isEnabled());
    EXPECT_EQ(countLabel(), QStringLiteral("件数：2"));
    // Still the two selected records: the dataset was not reopened.
    EXPECT_EQ(session->photos().recordCount(), 2);
    EXPECT_EQ(window->DBEdit4->text(), QStringLiteral("秘密"));

    // Once the record can be stored, the same click shows every record.
    retypeText(window->DBEdit4, QStringLiteral("湖の朝"));
    click(window->RadioAllData);
    EXPECT_TRUE(window->RadioAllData->isChecked());
    EXPECT_FALSE(window->PanelBottomRight->isEnabled());
    EXPECT_EQ(listTitles().size(), 5);
}

TEST_F(SelectionTest, AToDateAloneReachesMidnightAfterItWhateverTheLocale)
{
    // The same date text under a Japanese and a US default locale, so reading 2024/12/05 must not
    // follow the locale.
    for (const QLocale& locale : {QLocale(QLocale::Japanese, QLocale::Japan),
                                  QLocale(QLocale::English, QLocale::UnitedStates)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        // The tick stays on after the first pass; a second click would clear it.
        if (!window->cxCheckBoxSatueibi->isChecked())
            click(window->cxCheckBoxSatueibi);
        retypeText(window->cxDateEditSatueibiTo->lineEdit(), QStringLiteral("2024/12/05"));
        select();
        // Everything up to and including 2024-12-06 00:00:00: 朝 is in and 100%晴れ, a second later,
        // is out.
        EXPECT_EQ(listTitles(), (QStringList{QStringLiteral("夜"), QStringLiteral("春の桜"),
                                             QStringLiteral("冬の湖"), QStringLiteral("朝")}));
        EXPECT_EQ(countLabel(), QStringLiteral("件数：4"));
    }
    // From 1 December with no to date gives 春の桜 onward, four records.
    retypeText(window->cxDateEditSatueibiFrom->lineEdit(), QStringLiteral("2024/12/01"));
    retypeText(window->cxDateEditSatueibiTo->lineEdit(), QString());
    select();
    EXPECT_EQ(countLabel(), QStringLiteral("件数：4"));
}

TEST_F(SelectionTest, QuotesAndPercentSignsAreTheUsersText)
{
    click(window->cxCheckBoxSatueiti);
    // The apostrophe goes to the query as part of the parameter.
    retypeText(window->EditSatueiti, QStringLiteral("O'Hare"));
    select();
    EXPECT_EQ(listTitles(), QStringList{QStringLiteral("春の桜")});

    // Unticks the place so only the title condition applies.
    click(window->cxCheckBoxSatueiti);
    click(window->cxCheckBoxTitle);
    // The typed % acts as a wildcard between 0 and 晴, matching 100%晴れ.
    retypeText(window->EditTitle, QStringLiteral("0%晴"));
    select();
    EXPECT_EQ(listTitles(), QStringList{QStringLiteral("100%晴れ")});
}

TEST_F(SelectionTest, MessagesEndTheCommandWithTheRecordsAsTheyWere)
{
    prompter.answerOk();
    select();
    // Nothing ticked is a warning.
    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Warning);
    EXPECT_EQ(prompter.calls().back().text, RecordSelection::nothingTicked());

    click(window->cxCheckBoxOkiniiri);
    click(window->cxCheckBoxSatueibi);
    prompter.answerOk();
    select();
    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Information);
    // The date tick with both editors empty refuses although favourite is ticked, so all five
    // records and no count remain.
    EXPECT_EQ(prompter.calls().back().text, RecordSelection::noDates());
    EXPECT_EQ(listTitles().size(), 5);
    EXPECT_EQ(countLabel(), QString());

    click(window->cxCheckBoxSatueibi);
    // Unticks the date and adds important alongside favourite.
    click(window->cxCheckBoxJuuyou);
    prompter.answerOk();
    select(); // favourite and important: none is both
    EXPECT_EQ(prompter.calls().back().text, RecordSelection::nothingFound());
    EXPECT_EQ(countLabel(), QStringLiteral("件数：0"));
    EXPECT_EQ(listTitles().size(), 0);
}

TEST_F(SelectionTest, APendingChangeOnTheCardIsPostedFirst)
{
    session->photos().first();
    QLineEdit* title = window->DBEdit4;
    click(title);
    // Types ! at the end of the first record's title without leaving the edit, so the change is
    // still pending when select is clicked.
    QTest::keyClick(title, Qt::Key_End);
    QTest::keyClicks(title, "!");
    click(window->cxCheckBoxOkiniiri);
    select();
    // Only the favourite row is listed, and 夜 was not one.
    EXPECT_EQ(listTitles(), QStringList{QStringLiteral("春の桜")});
    click(window->SpBtnDBRefresh); // commits what was posted
    // The posted title is found in the catalogue after the refresh.
    EXPECT_EQ(CatalogueRows::value(catalogue, QStringLiteral("select count(*) from PHOTODIARY "
                                                             "where TITLE = '夜!'"))
                  .toInt(),
              1);
}

} // namespace
