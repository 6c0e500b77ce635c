// What a user types reaches the record whatever is clicked next, and a post
// that fails keeps it: driven through real mouse and key events on the main
// window.
#include "catalogue/TDTMPhotoDiary.h"
#include "controls/BandedGrid.h"
#include "controls/NaviButton.h"
#include "controls/TCaptionDBNavi.h"
#include "controls/TDBDateEdit.h"
#include "controls/TDBHyperLinkEdit.h"
#include "controls/TDBLookupCombo.h"
#include "controls/TDBReturnEdit.h"
#include "mainwindow/PostConflict.h"
#include "mainwindow/RecordCommands.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "tests/catalogue/PhotoDiarySession.h"
#include "tests/support/UserInput.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Inserted in this order with rising dates; the tests rely on the list showing r1, r2, r3 as rows
// 0, 1, 2.
const QDateTime kDay1(QDate(2024, 3, 9), QTime(10, 5));
const QDateTime kDay2(QDate(2024, 4, 14), QTime(6, 30, 45));
const QDateTime kDay3(QDate(2024, 6, 15), QTime(11, 10, 33));

// Members are initialized in declaration order, so all three rows exist in the catalogue before
// SetUp opens the session. window is declared after session and is therefore destroyed first,
// which matters because it holds a reference to session->dm.
class DataEntryTest : public testing::Test
{
protected:
    ScriptedPrompter prompter;
    TempCatalogue catalogue;
    int r1 =
        CatalogueRows::insert(catalogue, kDay1, QStringLiteral("SYSDBA"), QStringLiteral("一"));
    int r2 =
        CatalogueRows::insert(catalogue, kDay2, QStringLiteral("SYSDBA"), QStringLiteral("二"));
    int r3 =
        CatalogueRows::insert(catalogue, kDay3, QStringLiteral("SYSDBA"), QStringLiteral("三"));
    std::unique_ptr<PhotoDiarySession> session;
    std::unique_ptr<TFormPhotoDiary> window;

    // The window must be exposed before any simulated click can land; every test then starts on r1
    // through the First button.
    void SetUp() override
    {
        session =
            std::make_unique<PhotoDiarySession>(prompter, catalogue, QStringLiteral("SYSDBA"));
        window = std::make_unique<TFormPhotoDiary>(*session->dm);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        click(window->DBNaviPhotoDiary->button(TNavigateBtn::nbFirst));
        ASSERT_EQ(currentId(), r1);
    }
    // Fails a test that queued a prompter answer which no box ever consumed.
    void TearDown() override
    {
        EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    }

    DataSet& photos() { return session->photos(); }
    int currentId() { return session->field("TOUROKUID")->asInteger(); }
    // Reads through CatalogueRows on the catalogue rather than from the session's dataset, so text
    // still held only in an editor does not count as stored.
    QVariant stored(const char* column, int id)
    {
        return CatalogueRows::value(catalogue, QStringLiteral("select %1 from PHOTODIARY where "
                                                              "TOUROKUID = %2")
                                                   .arg(QLatin1String(column))
                                                   .arg(id));
    }
    void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void clickNext() { click(window->DBNaviPhotoDiary->button(TNavigateBtn::nbNext)); }
    // A linear search over the grid layout's columns; on a miss it records a non-fatal failure and
    // returns -1, and the test carries on.
    int gridColumn(const QString& field)
    {
        const auto& columns = window->cxGridDBTPhoto->gridLayout().columns;
        for (int c = 0; c < columns.size(); ++c)
            if (columns[c].fieldName == field)
                return c;
        ADD_FAILURE() << "no grid column for " << field.toStdString();
        return -1;
    }
    // Opens the list page and the cell editor of a record's column by double-click.
    QLineEdit* openCell(int record, const QString& field)
    {
        window->cxPageControl->setCurrentWidget(window->cxTabSheetList);
        BandedGrid* grid = window->cxGridDBTPhoto;
        const QPoint at = grid->cellRect(record, gridColumn(field)).center();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        return grid->cellEditor();
    }
};

TEST_F(DataEntryTest, ADateTypedOnTheCardIsStoredByAClickOnPost)
{
    // Retyping is enough to put the dataset in Edit and enable the Post button, with no other
    // step.
    retypeText(window->cxDBDateEdit1->lineEdit(), QStringLiteral("2023/01/02 03:04:05"));
    EXPECT_EQ(photos().state(), DataSet::State::Edit);
    EXPECT_TRUE(window->SpBtnPost->isEnabled());

    click(window->SpBtnPost);
    EXPECT_EQ(photos().state(), DataSet::State::Browse);
    EXPECT_EQ(stored("SATUEIBI", r1).toDateTime(), QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5)));
    // The date editor shows the stored value back in the same format it was typed in.
    EXPECT_EQ(window->cxDBDateEdit1->text(), QStringLiteral("2023/01/02 03:04:05"));
}

TEST_F(DataEntryTest, ADateTypedOnTheCardGoesWithItsRecordWhenNextIsClicked)
{
    retypeText(window->cxDBDateEdit1->lineEdit(), QStringLiteral("2023/05/06 07:08:09"));
    // Leaving the record through Next has to post it: after first() the field reads the typed
    // date, while r2 still shows its own kDay2.
    clickNext();
    EXPECT_EQ(currentId(), r2);
    EXPECT_EQ(session->field("SATUEIBI")->asDateTime(), kDay2);
    photos().first();
    EXPECT_EQ(session->field("SATUEIBI")->asDateTime(),
              QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9)));
}

TEST_F(DataEntryTest, ATypedDateThatIsNoDateIsToldAndKeptWhenAButtonTakesTheRecord)
{
    QLineEdit* shot = window->cxDBDateEdit1->lineEdit();
    // Month 13 and day 45 cannot be parsed, so Post raises a warning and leaves both the Edit
    // state and the text as they were.
    retypeText(shot, QStringLiteral("2024/13/45"));
    prompter.answerOk();
    click(window->SpBtnPost);
    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Warning);
    EXPECT_EQ(prompter.calls().back().text, QStringLiteral("「撮影日」の日付が正しくありません。"));
    EXPECT_EQ(photos().state(), DataSet::State::Edit);
    EXPECT_EQ(shot->text(), QStringLiteral("2024/13/45"));

    // The same in a list cell: the move does not happen, the cell stays open.
    click(window->SpBtnCancel);
    // Cancel first so the card's bad date does not follow the test into the list.
    QLineEdit* cell = openCell(0, QStringLiteral("SATUEIBI"));
    ASSERT_NE(cell, nullptr);
    // Ctrl+A selects the cell's text, so typeText replaces it instead of appending.
    QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
    // 2024 has no 30 February, so the Next click is refused, the record stays r1 and the same
    // editor stays open.
    typeText(cell, QStringLiteral("2024/02/30"));
    prompter.answerOk();
    clickNext();
    EXPECT_EQ(prompter.calls().back().text, QStringLiteral("「撮影日」の日付が正しくありません。"));
    EXPECT_EQ(currentId(), r1);
    ASSERT_EQ(window->cxGridDBTPhoto->cellEditor(), cell);
    EXPECT_EQ(cell->text(), QStringLiteral("2024/02/30"));

    QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
    // 2024 is a leap year, so 29 February is accepted and this time Next moves to r2.
    typeText(cell, QStringLiteral("2024/02/29 08:00:00"));
    clickNext();
    EXPECT_EQ(currentId(), r2);
    photos().first();
    EXPECT_EQ(session->field("SATUEIBI")->asDateTime(), QDateTime(QDate(2024, 2, 29), QTime(8, 0)));
}

// Whatever move leaves a changed record, the change is committed there and
// then: another user reads it at once, and a crash a moment later loses
// nothing.
TEST_F(DataEntryTest, EveryMoveStoresTheRecordItLeavesForEveryone)
{
    BandedGrid* grid = window->cxGridDBTPhoto;
    const auto showList = [this] {
        window->cxPageControl->setCurrentWidget(window->cxTabSheetList);
    };
    // Three ways of leaving r1: the Next button, a click on list row 2 (r3), and the Down key in
    // the list.
    const QList<std::pair<QString, std::function<void()>>> moves{
        {QStringLiteral("次へ"), [this] { clickNext(); }},
        {QStringLiteral("一覧の行をクリック"),
         [&] {
             showList();
             const QPoint at = grid->cellRect(2, gridColumn(QStringLiteral("TITLE"))).center();
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
         }},
        {QStringLiteral("一覧で下矢印"),
         [&] {
             showList();
             QTest::keyClick(grid, Qt::Key_Down);
         }},
    };
    for (const auto& [name, leave] : moves) {
        SCOPED_TRACE(name.toStdString());
        // Each pass starts again from the card page on r1, so the previous move's place does not
        // carry over.
        window->cxPageControl->setCurrentWidget(window->cxTabSheetCard);
        click(window->DBNaviPhotoDiary->button(TNavigateBtn::nbFirst));
        // The title typed is the move's own name, so each pass stores a value different from the
        // one before, and a stale value would fail the check.
        retypeText(window->DBEdit4, name);
        leave();
        EXPECT_NE(currentId(), r1);
        EXPECT_EQ(photos().state(), DataSet::State::Browse);
        EXPECT_EQ(stored("TITLE", r1).toString(), name);
    }
}

// 再読込 stores the record on screen first; when the catalogue refuses it,
// nothing is rolled back or re-read: the box says so and the typing stays.
TEST_F(DataEntryTest, RefreshThatCannotStoreTheRecordSaysSoAndKeepsIt)
{
    // The check constraint makes the server refuse a row whose title is exactly this word.
    CatalogueRows::execute(catalogue, QStringLiteral("alter table PHOTODIARY add constraint "
                                                     "NO_SECRET check (TITLE <> '秘密')"));
    retypeText(window->DBEdit4, QStringLiteral("秘密"));
    prompter.answerOk();
    click(window->SpBtnDBRefresh);
    // One prompt is the login from opening the session, and the second must be the failure.
    ASSERT_EQ(prompter.calls().size(), 2u) << "the login, then the failure";
    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Error);
    // The message is the post failure, a CRLF, then the notice that the refresh stopped; the
    // server's own text may follow.
    EXPECT_TRUE(prompter.calls().back().text.startsWith(
        RecordCommands::postFailure() + QStringLiteral("\r\n") + RecordCommands::refreshStopped()));
    EXPECT_EQ(photos().state(), DataSet::State::Edit);
    EXPECT_EQ(window->DBEdit4->text(), QStringLiteral("秘密"));

    // Another user's change meanwhile: the conflict box, as for 登録.
    retypeText(window->DBEdit4, QStringLiteral("私の題"));
    // An outside update to r1 while it is being edited makes the next post meet a conflict.
    CatalogueRows::execute(
        catalogue,
        QStringLiteral("update PHOTODIARY set TITLE = '他人の題' where TOUROKUID = %1").arg(r1));
    // Cancelling the conflict box keeps the typing and the Edit state; the second refresh then
    // answers with overwrite and stores it.
    prompter.answerCancel();
    click(window->SpBtnDBRefresh);
    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Choice);
    EXPECT_EQ(photos().state(), DataSet::State::Edit);
    EXPECT_EQ(window->DBEdit4->text(), QStringLiteral("私の題"));
    prompter.answerChoice(PostConflict::overwrite());
    click(window->SpBtnDBRefresh);
    EXPECT_EQ(photos().state(), DataSet::State::Browse);
    EXPECT_EQ(stored("TITLE", r1).toString(), QStringLiteral("私の題"));
}

// A window left open ends its transaction after each quiet period, so the
// server can collect the record versions others make meanwhile; the user's
// place stays, and a record being typed is never touched.
TEST_F(DataEntryTest, AQuietWindowEndsItsTransactionAndKeepsThePlace)
{
    // Reads a single column of Firebird's MON$DATABASE monitoring table as a number.
    const auto monitor = [this](const char* column) {
        return CatalogueRows::value(
                   catalogue,
                   QStringLiteral("select %1 from MON$DATABASE").arg(QLatin1String(column)))
            .toLongLong();
    };
    // Polls up to 100 times at 20 ms, about 2 s in all, until the oldest active transaction
    // reaches atLeast, then returns the last value read.
    const auto waitForOldestActive = [&](qlonglong atLeast) {
        for (int i = 0; i < 100 && monitor("MON$OLDEST_ACTIVE") < atLeast; ++i)
            QTest::qWait(20);
        return monitor("MON$OLDEST_ACTIVE");
    };
    clickNext();
    // Taken before the quiet period is shortened; once the window has ended its transaction, the
    // oldest active one can no longer be below this number.
    const qlonglong before = monitor("MON$NEXT_TRANSACTION");
    // 50 ms puts several renewals inside the 2 s polling window.
    window->quietRenewal().setQuietPeriod(std::chrono::milliseconds(50));
    EXPECT_GE(waitForOldestActive(before), before);
    EXPECT_EQ(currentId(), r2);
    EXPECT_EQ(photos().state(), DataSet::State::Browse);

    retypeText(window->DBEdit4, QStringLiteral("入力中"));
    // While a record is being typed its transaction is kept, so after the full wait the oldest
    // active transaction must still be older than this number.
    const qlonglong typing = monitor("MON$NEXT_TRANSACTION");
    EXPECT_LT(waitForOldestActive(typing), typing);
    EXPECT_EQ(photos().state(), DataSet::State::Edit);
    EXPECT_EQ(window->DBEdit4->text(), QStringLiteral("入力中"));
    EXPECT_TRUE(prompter.finished());
}

TEST_F(DataEntryTest, TextTypedInAListCellLandsInItsRecordWhenNextIsClicked)
{
    // Row 0 is r1, the record SetUp moved to.
    QLineEdit* editor = openCell(0, QStringLiteral("TITLE"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    typeText(editor, QStringLiteral("一の新題"));
    clickNext();

    // Clicking Next must close the cell editor as well as store its text.
    EXPECT_EQ(window->cxGridDBTPhoto->cellEditor(), nullptr);
    EXPECT_EQ(currentId(), r2);
    // What is typed now belongs to nobody: no editor is left over the old cell.
    QTest::keyClicks(window->cxGridDBTPhoto, QStringLiteral("x"));
    EXPECT_EQ(session->field("TITLE")->asString(), QStringLiteral("二"));
    // Refresh commits what is on screen, so both stored titles can then be read from the
    // catalogue.
    click(window->SpBtnDBRefresh);
    EXPECT_EQ(stored("TITLE", r1).toString(), QStringLiteral("一の新題"));
    EXPECT_EQ(stored("TITLE", r2).toString(), QStringLiteral("二"));
}

TEST_F(DataEntryTest, AListCellTakesNoMoreThanTheColumnAndTooLongATitleIsRefused)
{
    click(window->SpBtnAppend);
    const int newId = currentId();
    retypeText(window->cxDBDateEdit1->lineEdit(), QStringLiteral("2024/07/01 12:00:00"));
    // The appended record is the fourth row, so its title cell is in row 3.
    QLineEdit* editor = openCell(3, QStringLiteral("TITLE"));
    ASSERT_NE(editor, nullptr);
    // 81 characters typed, and the editor keeps 80, the column's limit.
    typeText(editor, QString(81, QChar(u'あ')));
    EXPECT_EQ(editor->text().size(), 80);

    // Longer text set some other way is refused before anything is sent.
    click(window->SpBtnPost);
    ASSERT_EQ(photos().state(), DataSet::State::Browse);
    click(window->SpBtnAppend);
    retypeText(window->cxDBDateEdit1->lineEdit(), QStringLiteral("2024/07/02 12:00:00"));
    // Set on the field directly, past the editors' limit, so the length check before sending is
    // what refuses it.
    session->field("TITLE")->setAsString(QString(81, QChar(u'い')));
    prompter.answerOk();
    click(window->SpBtnPost);
    ASSERT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Warning);
    EXPECT_EQ(prompter.calls().back().text, QStringLiteral("「タイトル」は80文字までです。"));
    EXPECT_EQ(photos().state(), DataSet::State::Insert);
    EXPECT_EQ(session->field("TITLE")->asString(), QString(81, QChar(u'い')));
    EXPECT_EQ(session->field("SATUEIBI")->asDateTime(), QDateTime(QDate(2024, 7, 2), QTime(12, 0)));
    // The first appended record, posted earlier, is stored with the 80 characters its cell kept.
    EXPECT_EQ(stored("TITLE", newId).toString(), QString(80, QChar(u'あ')));
}

TEST_F(DataEntryTest, TheCardsTextControlsTakeNoMoreThanTheirColumns)
{
    const QList<std::pair<QLineEdit*, const char*>> controls{
        {window->DBEdit4, "TITLE"},
        {window->cxDBHyperLinkEditDir, "DIRNAME"},
        {window->cxDBLookupComboTheme->lineEdit(), "THEME"},
    };
    for (const auto& [edit, column] : controls) {
        SCOPED_TRACE(column);
        // A zero size would make the length checks below pass trivially, so it is asserted first.
        const int size = session->field(column)->size();
        ASSERT_GT(size, 0);
        // Five characters over the field size; the control and the field must both hold exactly
        // size characters.
        retypeText(edit, QString(size + 5, QChar(u'x')));
        EXPECT_EQ(edit->text().size(), size);
        EXPECT_EQ(session->field(column)->asString().size(), size);
    }
    // Cancel drops the changes, so nothing over the limit is posted at teardown.
    click(window->SpBtnCancel);
}

TEST_F(DataEntryTest, ARefusalByTheServerKeepsTheNewRecordAndTheEarlierWork)
{
    CatalogueRows::execute(catalogue, QStringLiteral("alter table PHOTODIARY add constraint "
                                                     "NO_SECRET check (TITLE <> '秘密')"));
    // A change stored by moving on.
    retypeText(window->DBEdit4, QStringLiteral("一の変更"));
    // Moving on stores this change before the refused insert, and the last check proves the
    // refusal did not undo it.
    clickNext();

    click(window->SpBtnAppend);
    retypeText(window->cxDBDateEdit1->lineEdit(), QStringLiteral("2024/08/01 09:00:00"));
    retypeText(window->DBEdit4, QStringLiteral("秘密"));
    prompter.answerOk();
    click(window->SpBtnPost);

    ASSERT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Error);
    EXPECT_TRUE(prompter.calls().back().text.startsWith(RecordCommands::postFailure() +
                                                        QStringLiteral("\r\n")));
    // The server's message, which names the constraint, is passed on after the post-failure text.
    EXPECT_TRUE(prompter.calls().back().text.contains(QStringLiteral("NO_SECRET")));
    // The refused new record stays in Insert with its title and date, so it can be corrected and
    // posted again.
    EXPECT_EQ(photos().state(), DataSet::State::Insert);
    EXPECT_EQ(window->DBEdit4->text(), QStringLiteral("秘密"));
    EXPECT_EQ(session->field("SATUEIBI")->asDateTime(), QDateTime(QDate(2024, 8, 1), QTime(9, 0)));

    retypeText(window->DBEdit4, QStringLiteral("公開"));
    click(window->SpBtnPost);
    EXPECT_EQ(photos().state(), DataSet::State::Browse);
    EXPECT_EQ(stored("TITLE", currentId()).toString(), QStringLiteral("公開"));
    EXPECT_EQ(stored("TITLE", r1).toString(), QStringLiteral("一の変更"));
}

TEST_F(DataEntryTest, ClosingWithAPostThatFailsKeepsTheWindowAndTheRecord)
{
    CatalogueRows::execute(catalogue, QStringLiteral("alter table PHOTODIARY add constraint "
                                                     "NO_SECRET check (TITLE <> '秘密')"));
    retypeText(window->DBEdit4, QStringLiteral("秘密"));
    prompter.answerOk();
    // close() returns false when posting on close fails, and the window stays open with the Edit
    // state and the text kept.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Error);
    EXPECT_EQ(photos().state(), DataSet::State::Edit);
    EXPECT_EQ(window->DBEdit4->text(), QStringLiteral("秘密"));

    retypeText(window->DBEdit4, QStringLiteral("公開"));
    // Once the title passes the constraint, close posts it and succeeds.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(stored("TITLE", r1).toString(), QStringLiteral("公開"));
}

TEST_F(DataEntryTest, TheListShowsTheDatasetsOwnRowsInItsOrderUntilRefresh)
{
    // Another user's record, earlier than all of ours, committed after we read.
    CatalogueRows::insert(catalogue, QDateTime(QDate(2020, 1, 1), QTime(0, 0)),
                          QStringLiteral("SATO"), QStringLiteral("他人"));
    window->cxPageControl->setCurrentWidget(window->cxTabSheetList);
    BandedGrid* grid = window->cxGridDBTPhoto;
    const int title = gridColumn(QStringLiteral("TITLE"));
    // Until the refresh the grid shows only the dataset's three rows; clicking each row moves the
    // dataset, the card's title following it.
    ASSERT_EQ(grid->recordCount(), 3);
    const QStringList order{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(grid->cellText(row, title), order[row]);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->cellRect(row, title).center());
        EXPECT_EQ(session->field("TITLE")->asString(), order[row]);
        EXPECT_EQ(window->DBEdit4->text(), order[row]);
    }
    click(window->SpBtnDBRefresh);
    ASSERT_EQ(grid->recordCount(), 4);
    // After the refresh the outside row sorts first by its earlier date, and the record label
    // counts four.
    EXPECT_EQ(grid->cellText(0, title), QStringLiteral("他人"));
    EXPECT_TRUE(window->LabelRecNo->text().endsWith(QStringLiteral(" / 4")))
        << window->LabelRecNo->text().toStdString();
}

TEST_F(DataEntryTest, ADeletedRecordLeavesTheListAndAPostedOneJoinsIt)
{
    window->cxPageControl->setCurrentWidget(window->cxTabSheetList);
    BandedGrid* grid = window->cxGridDBTPhoto;
    const int title = gridColumn(QStringLiteral("TITLE"));
    // The Yes answer confirms the delete box; afterwards the list loses r1 and its current row is
    // 0, which is r2.
    prompter.answerYes();
    click(window->SpBtnDelete);
    ASSERT_EQ(grid->recordCount(), 2);
    EXPECT_EQ(grid->cellText(0, title), QStringLiteral("二"));
    EXPECT_EQ(grid->currentRecord(), 0);

    click(window->SpBtnAppend);
    EXPECT_EQ(grid->recordCount(), 3);
    // The appended record goes to the end of the list, index 2.
    EXPECT_EQ(grid->currentRecord(), 2);
    // One day after kDay3, so the new record sorts after r3 and keeps row 2 after the post too.
    session->field("SATUEIBI")->setAsDateTime(kDay3.addDays(1));
    QLineEdit* editor = openCell(2, QStringLiteral("TITLE"));
    ASSERT_NE(editor, nullptr);
    typeText(editor, QStringLiteral("四"));
    click(window->SpBtnPost);
    EXPECT_EQ(grid->recordCount(), 3);
    EXPECT_EQ(grid->cellText(2, title), QStringLiteral("四"));
    EXPECT_EQ(stored("TITLE", currentId()).toString(), QStringLiteral("四"));
}

// Another user changes the record being edited; the post brings up the
// conflict box, and each of its answers is taken.
TEST_F(DataEntryTest, AConflictOffersToOverwriteToCopyOrToDropMyChange)
{
    // storedTitle is what the catalogue must hold, shownTitle what the card must show, and
    // clipboard a text the clipboard must contain, with empty meaning it is not checked.
    struct Case
    {
        QString choice;
        QString storedTitle, shownTitle, clipboard;
    };
    const QList<Case> cases{
        {PostConflict::overwrite(), QStringLiteral("私の題"), QStringLiteral("私の題"), {}},
        {PostConflict::copy(), QStringLiteral("他人の題"), QStringLiteral("他人の題"),
         QStringLiteral("タイトル：私の題")},
        {PostConflict::discard(), QStringLiteral("他人の題"), QStringLiteral("他人の題"), {}},
    };
    // A memo and a picture that nobody changes are not named.
    CatalogueRows::execute(
        catalogue, QStringLiteral("update PHOTODIARY set SATUEIYOUSI = 'メモ', GAZOU = 'x'"));
    // After the outside update gives every row a memo and a picture, the refresh loads them, so
    // those columns do not differ when the conflict box is built.
    click(window->SpBtnDBRefresh);
    // Each case works on the next record, r1, r2 and then r3, because every case leaves its own
    // record changed.
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice.toStdString());
        // Cleared so the copy case cannot pass on text left over from an earlier run.
        QGuiApplication::clipboard()->clear();
        click(window->DBNaviPhotoDiary->button(TNavigateBtn::nbFirst));
        for (int i = 0; i < row; ++i)
            clickNext();
        const int id = currentId();
        retypeText(window->DBEdit4, QStringLiteral("私の題"));
        CatalogueRows::execute(catalogue,
                               QStringLiteral("update PHOTODIARY set TITLE = '他人の題', "
                                              "SATUEITI = '湖' where TOUROKUID = %1")
                                   .arg(id));
        prompter.answerChoice(c.choice);
        click(window->SpBtnPost);

        const auto& box = prompter.calls().back();
        ASSERT_EQ(box.kind, PromptKind::Choice);
        EXPECT_EQ(box.title, PostConflict::title());
        // Expects the two labels of the columns the outside update sets, then the one label for
        // the column typed here.
        EXPECT_EQ(box.text,
                  PostConflict::text({QStringLiteral("撮影地"), QStringLiteral("タイトル")},
                                     {QStringLiteral("タイトル")}));
        EXPECT_EQ(box.choices, (QStringList{PostConflict::overwrite(), PostConflict::copy(),
                                            PostConflict::discard()}));
        // Every answer ends in Browse on the same record; only the title stored and shown, and the
        // clipboard, differ between answers.
        EXPECT_EQ(photos().state(), DataSet::State::Browse);
        EXPECT_EQ(currentId(), id);
        EXPECT_EQ(window->DBEdit4->text(), c.shownTitle);
        EXPECT_EQ(stored("TITLE", id).toString(), c.storedTitle);
        if (!c.clipboard.isEmpty()) {
            EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(c.clipboard));
        }
        ++row;
    }
}

TEST_F(DataEntryTest, ARecordDeletedByAnotherUserCanOnlyBeCopiedOrDropped)
{
    retypeText(window->DBEdit4, QStringLiteral("私の題"));
    CatalogueRows::execute(catalogue,
                           QStringLiteral("delete from PHOTODIARY where TOUROKUID = %1").arg(r1));
    // With the record deleted by someone else, overwrite is not offered; copy and discard are the
    // two choices.
    prompter.answerChoice(PostConflict::discard());
    click(window->SpBtnPost);
    ASSERT_EQ(prompter.calls().back().kind, PromptKind::Choice);
    EXPECT_EQ(prompter.calls().back().text, PostConflict::goneText());
    EXPECT_EQ(prompter.calls().back().choices,
              (QStringList{PostConflict::copy(), PostConflict::discard()}));
    EXPECT_EQ(photos().state(), DataSet::State::Browse);
    // Discarding drops the deleted record from the list and moves on to r2.
    EXPECT_EQ(window->cxGridDBTPhoto->recordCount(), 2);
    EXPECT_EQ(currentId(), r2);
}

TEST_F(DataEntryTest, ClosingTheConflictBoxKeepsTheTypedRecord)
{
    retypeText(window->DBEdit4, QStringLiteral("私の題"));
    CatalogueRows::execute(
        catalogue,
        QStringLiteral("update PHOTODIARY set TITLE = '他人の題' where TOUROKUID = %1").arg(r1));
    // Closing the box counts as Cancel: the typing and the Edit state stay, and the other user's
    // title stays stored.
    prompter.answerCancel();
    click(window->SpBtnPost);
    EXPECT_EQ(photos().state(), DataSet::State::Edit);
    EXPECT_EQ(window->DBEdit4->text(), QStringLiteral("私の題"));
    EXPECT_EQ(stored("TITLE", r1).toString(), QStringLiteral("他人の題"));
}

} // namespace
