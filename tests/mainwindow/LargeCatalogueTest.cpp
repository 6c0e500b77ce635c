// The main window on a catalogue larger than a few read windows: the counter
// and the card follow the navigator, the list's scroll bar, deletes, other
// users' records after 再読込, and a selection and its printing see every
// record, in the order of shooting date and record number.
#include "catalogue/PhotoReportData.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "controls/BandedGrid.h"
#include "controls/NaviButton.h"
#include "controls/TCaptionDBNavi.h"
#include "controls/TDBReturnEdit.h"
#include "controls/TReturnEdit.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "tests/catalogue/PhotoDiarySession.h"
#include "tests/support/UserInput.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Three records to each of 150 shooting minutes: the count is a multiple of three, so the shot
// formula below gives every minute exactly three records.
constexpr int kRecords = 450;

class LargeCatalogueTest : public testing::Test
{
protected:
    // TearDown requires the prompter to report finished and prints its failures otherwise, so
    // every dialog a test expects must be queued here before the click that raises it.
    ScriptedPrompter prompter;
    TempCatalogue catalogue;
    // Declared after the catalogue, so that in reverse destruction order the window goes first,
    // then the session, and only then the catalogue they read.
    std::unique_ptr<PhotoDiarySession> session;
    std::unique_ptr<TFormPhotoDiary> window;

    void SetUp() override
    {
        // Three records a shooting date, so that the record number orders them.
        {
            // The braces end this connection and its transaction before the session opens the same
            // catalogue.
            auto db = catalogue.open();
            Transaction tr(*db);
            SqlStatement insert(*db, tr);
            // gen_id with step 1 hands each inserted row the next number, so TOUROKUID rises with
            // n and orders the three records of a minute.
            insert.setSql(QStringLiteral(
                "insert into PHOTODIARY (TOUROKUID, SATUEIBI, REGISTRANT, TITLE) values "
                "(gen_id(GEN_PHOTODIARY_ID, 1), :SHOT, 'SYSDBA', :TITLE)"));
            for (int n = 0; n < kRecords; ++n) {
                // Since 7 and 450 share no factor, (n * 7) % 450 visits 0..449 once each, and
                // dividing by 3 puts exactly three rows on each minute 0..149. For example, n = 0
                // gives minute 0, n = 1 gives 7 / 3 = minute 2, and n = 64 gives 448 / 3 = minute
                // 149, so insert order is scattered across the dates.
                insert.setParam(QStringLiteral("SHOT"),
                                QDateTime(QDate(2020, 1, 1), QTime(0, 0))
                                    .addSecs(60 * ((n * 7) % kRecords / 3)));
                insert.setParam(QStringLiteral("TITLE"), QStringLiteral("写真%1").arg(n));
                insert.execute();
            }
            tr.commit();
        }
        session =
            std::make_unique<PhotoDiarySession>(prompter, catalogue, QStringLiteral("SYSDBA"));
        window = std::make_unique<TFormPhotoDiary>(*session->dm);
        window->resize(1024, 728);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    }

    // The titles in the catalogue's order, as plain SQL reads them.
    QStringList titles(const QString& where = QStringLiteral("1 = 1"))
    {
        auto db = catalogue.open();
        Transaction tr(*db);
        SqlStatement st(*db, tr);
        // The caller's condition is pasted into the text as SQL; the default 1 = 1 keeps every
        // row.
        st.setSql(QStringLiteral("select TITLE from PHOTODIARY where %1 "
                                 "order by SATUEIBI, TOUROKUID")
                      .arg(where));
        st.execute();
        QStringList out;
        while (st.next())
            out << st.field(0).toString();
        // The statement is closed before its transaction commits.
        st.close();
        tr.commit();
        return out;
    }
    // Clicks the centre of the widget's own rect.
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    void navigate(TNavigateBtn button) { click(window->DBNaviPhotoDiary->button(button)); }
    QString counter() const { return window->LabelRecNo->text(); }
    QString cardTitle() const { return window->DBEdit4->text(); }
    // Index of the grid column bound to TITLE, or -1 when no column is.
    int titleColumn()
    {
        const auto& columns = window->cxGridDBTPhoto->gridLayout().columns;
        for (int c = 0; c < columns.size(); ++c)
            if (columns[c].fieldName == QLatin1String("TITLE"))
                return c;
        return -1;
    }
};

TEST_F(LargeCatalogueTest, TheCardAndTheListFollowTheNavigatorAndTheScrollBar)
{
    const QStringList order = titles();
    ASSERT_EQ(order.size(), kRecords);
    // The window opens on the last record in date-then-number order, so the counter reads 450 /
    // 450.
    EXPECT_EQ(counter(), QStringLiteral("%1 / %1").arg(kRecords));
    EXPECT_EQ(cardTitle(), order.last());

    navigate(TNavigateBtn::nbFirst);
    EXPECT_EQ(counter(), QStringLiteral("1 / %1").arg(kRecords));
    EXPECT_EQ(cardTitle(), order.first());
    navigate(TNavigateBtn::nbNext);
    EXPECT_EQ(cardTitle(), order[1]);
    navigate(TNavigateBtn::nbLast);
    EXPECT_EQ(counter(), QStringLiteral("%1 / %1").arg(kRecords));
    navigate(TNavigateBtn::nbPrior);
    EXPECT_EQ(cardTitle(), order[kRecords - 2]);

    // The list's scroll bar dragged to the middle, then a click on a title.
    window->cxPageControl->setCurrentWidget(window->cxTabSheetList);
    BandedGrid* grid = window->cxGridDBTPhoto;
    QScrollBar* bar = grid->verticalScrollBar();
    // A range covering only the rows fetched so far would stay far below 450; the 40 leaves room
    // for the rows one page shows.
    EXPECT_GE(bar->maximum(), kRecords - 40) << "the bar spans every record";
    // Pressing, moving and releasing the slider mimics a drag rather than a single value change.
    bar->setSliderDown(true);
    bar->setSliderPosition(211);
    bar->setSliderDown(false);
    // Lets queued events run so the grid can fetch and paint the rows around position 211.
    QTest::qWait(0);
    const int title = titleColumn();
    // Slider position 211 makes 211 the top row, and grid rows are zero-based like the list of
    // titles.
    for (int r = 211; r < 216; ++r)
        EXPECT_EQ(grid->cellText(r, title), order[r]) << r;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(213, title).center());
    // Grid row 213 is zero-based while recNo and the counter count from 1, hence 214.
    EXPECT_EQ(session->photos().recNo(), 214);
    EXPECT_EQ(counter(), QStringLiteral("214 / %1").arg(kRecords));

    // And back to the top.
    bar->setSliderDown(true);
    bar->setSliderPosition(0);
    bar->setSliderDown(false);
    QTest::qWait(0);
    EXPECT_EQ(grid->cellText(0, title), order.first());
}

TEST_F(LargeCatalogueTest, ADeleteAndAnotherUsersNewestRecordKeepTheCounterRight)
{
    QStringList order = titles();
    // Queued before the click, because the delete asks for confirmation.
    prompter.answerYes();
    click(window->SpBtnDelete);
    // The window stood on the last record, so that is the one deleted.
    order.removeLast();
    EXPECT_EQ(counter(), QStringLiteral("%1 / %1").arg(kRecords - 1));
    EXPECT_EQ(cardTitle(), order.last());

    // Another user adds the newest record; 再読込 shows it, 最後 goes to it.
    CatalogueRows::insert(catalogue, QDateTime(QDate(2031, 1, 1), QTime(0, 0)),
                          QStringLiteral("SYSDBA"), QStringLiteral("最新の写真"));
    // 再読込 comes back to the first record of the shooting date it was on.
    const QDateTime shot = session->field("SATUEIBI")->asDateTime();
    click(window->SpBtnDBRefresh);
    EXPECT_EQ(session->field("SATUEIBI")->asDateTime(), shot);
    // 449 records left plus the new one make 450 again; the position is wherever the refresh
    // landed.
    EXPECT_EQ(counter(), QStringLiteral("%1 / %2").arg(session->photos().recNo()).arg(kRecords));
    // The new record is dated 2031, after every other, so it sorts last and every position before
    // it still matches the list read before the refresh.
    EXPECT_EQ(cardTitle(), order[session->photos().recNo() - 1]);
    navigate(TNavigateBtn::nbLast);
    EXPECT_EQ(counter(), QStringLiteral("%1 / %1").arg(kRecords));
    EXPECT_EQ(cardTitle(), QStringLiteral("最新の写真"));
}

TEST_F(LargeCatalogueTest, ASelectionLargerThanAWindowIsShownAndPrintedWhole)
{
    // Switches to a chosen selection, turns on the title condition and types its text before
    // running it.
    click(window->RadioSitei);
    click(window->cxCheckBoxTitle);
    retypeText(window->EditTitle, QStringLiteral("写真"));
    click(window->cxButtonSelectData);
    // CONTAINING is Firebird's substring test; every title was made as 写真 plus a number, so all
    // 450 rows match.
    const QStringList expected = titles(QStringLiteral("TITLE containing '写真'"));
    // Guards that the selection really holds more rows than the first read brings.
    ASSERT_GT(expected.size(), 200);
    EXPECT_EQ(session->photos().recordCount(), expected.size());

    QStringList printed; // what a report walks
    PhotoReportData& report = session->dm->frxDBDsPhotoLibrary;
    // The report source is walked from first to eof as a report would, and must yield the same
    // titles in the same date-then-number order.
    for (report.first(); !report.eof(); report.next())
        printed << report.displayText(QStringLiteral("TITLE"));
    EXPECT_EQ(printed, expected);
}

} // namespace
