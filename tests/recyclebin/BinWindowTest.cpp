// ごみ箱 through the main window, as its users click it, on an embedded
// catalogue; and a write the server refuses, told as the program's warning.

#include "catalogue/PhotoDiaryRules.h"
#include "catalogue/ServerOwnership.h"
#include "controls/NaviButton.h"
#include "controls/TCaptionDBNavi.h"
#include "controls/TDBReturnEdit.h"
#include "mainwindow/PostConflict.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "recyclebin/BinCommands.h"
#include "recyclebin/TFormGomibako.h"
#include "tests/catalogue/PhotoDiarySession.h"
#include "tests/support/ScenePictures.h"
#include "tests/support/UserInput.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A fixed shooting time for every inserted row, so the rows' dates do not depend on the day the
// test runs.
const QDateTime kShot(QDate(2024, 4, 1), QTime(6, 30));

// Each test logs one user into a real main window over the fixture's catalogue. TearDown checks
// prompter.finished(), so a prompt that did not happen as scripted fails the test.
class BinWindowTest : public testing::Test
{
protected:
    ScriptedPrompter prompter;
    TempCatalogue catalogue;
    std::unique_ptr<PhotoDiarySession> session;
    std::unique_ptr<TFormPhotoDiary> window;

    // Must run before anything touches session or window. The wait ensures the window is on screen
    // before any click is sent.
    void start(const QString& user)
    {
        session = std::make_unique<PhotoDiarySession>(prompter, catalogue, user);
        window = std::make_unique<TFormPhotoDiary>(*session->dm);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    }

    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // The record number the card currently stands on, read from the session's TOUROKUID field.
    int currentId() { return session->field("TOUROKUID")->asInteger(); }

    // Deleted by its registrant through plain SQL.
    void deleteAs(const QString& user, int id)
    {
        // Runs outside the window, on its own connection as the given user, in a transaction of
        // its own.
        runInOwnTransaction(*catalogue.open(user),
                            QStringLiteral("delete from PHOTODIARY where TOUROKUID = %1").arg(id));
    }

    TFormGomibako& openBin()
    {
        // Opens the bin through its toolbar button, as a user would, and returns the bin window
        // the main window keeps.
        click(window->BitBtnGomibako);
        TFormGomibako* bin = window->bin().binWindow();
        EXPECT_TRUE(bin && bin->isVisible());
        return *bin;
    }
    // Clicks the row of the entry with this title.
    void choose(TFormGomibako& bin, const QString& title)
    {
        // Exactly one row may carry the title, or the click could land on the wrong entry.
        const auto found =
            bin.TreeBin->findItems(title, Qt::MatchExactly, TFormGomibako::ColumnTitle);
        ASSERT_EQ(found.size(), 1);
        QTreeWidget* tree = bin.TreeBin;
        const QRect rect = tree->visualItemRect(found.first());
        click(tree->viewport());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
        ASSERT_EQ(tree->currentItem(), found.first());
    }
    // Lists the titles of the top-level rows in the order the tree shows them.
    QStringList titles(TFormGomibako& bin)
    {
        QStringList out;
        for (int i = 0; i < bin.TreeBin->topLevelItemCount(); ++i)
            out << bin.TreeBin->topLevelItem(i)->text(TFormGomibako::ColumnTitle);
        return out;
    }
};

TEST_F(BinWindowTest, ARecordDeletedOnTheCardComesBackFromTheBinUnderItsNumber)
{
    // A real JPEG is stored in GAZOU, so the test can check below that the restored picture has
    // the same byte length.
    const QByteArray picture =
        ScenePictures::jpeg(ScenePictures::scene(ScenePictures::Kind::Portrait, 5, 320, 240));
    const int keep =
        CatalogueRows::insert(catalogue, kShot, QStringLiteral("SYSDBA"), QStringLiteral("残す"));
    const int gone = CatalogueRows::insert(catalogue, kShot.addDays(1), QStringLiteral("SYSDBA"),
                                           QStringLiteral("桜"));
    // The picture is passed as a bound parameter, because it is binary data.
    runInOwnTransaction(*catalogue.open(),
                        QStringLiteral("update PHOTODIARY set GAZOU = :G where TOUROKUID = :ID"),
                        {{QStringLiteral("G"), picture}, {QStringLiteral("ID"), gone}});
    start(QStringLiteral("SYSDBA"));
    // nbLast moves the navigator to the last record, and the assertion confirms that this is the
    // record about to be deleted.
    click(window->DBNaviPhotoDiary->button(TNavigateBtn::nbLast));
    ASSERT_EQ(currentId(), gone);

    // The queued Yes answers the delete confirmation.
    prompter.answerYes();
    click(window->SpBtnDelete);
    // Only the record titled 残す is left in the table.
    ASSERT_EQ(CatalogueRows::count(catalogue), 1);

    TFormGomibako& bin = openBin();
    ASSERT_EQ(titles(bin), QStringList{QStringLiteral("桜")});
    // The entry for the record with a picture has a non-null icon in its title column.
    EXPECT_FALSE(bin.TreeBin->topLevelItem(0)->icon(TFormGomibako::ColumnTitle).isNull());
    EXPECT_EQ(bin.TreeBin->topLevelItem(0)->text(TFormGomibako::ColumnDeletedBy),
              QStringLiteral("SYSDBA"));

    choose(bin, QStringLiteral("桜"));
    // Restoring puts the row back into PHOTODIARY with its title and its picture.
    click(bin.BtnRestore);
    EXPECT_EQ(CatalogueRows::title(catalogue, gone), QVariant(QStringLiteral("桜")));
    EXPECT_EQ(CatalogueRows::value(catalogue, QStringLiteral("select octet_length(GAZOU) from "
                                                             "PHOTODIARY where TOUROKUID = %1")
                                                  .arg(gone))
                  .toInt(),
              picture.size());
    EXPECT_TRUE(titles(bin).isEmpty());
    // Both numbers passed to restoredNote are gone, because the record comes back under the number
    // it had.
    EXPECT_EQ(bin.LabelNote->text(), TFormGomibako::restoredNote(gone, gone));
    EXPECT_EQ(currentId(), gone) << "the card shows the record put back";
    EXPECT_NE(keep, gone);
}

// SYSDBA's record is deleted before SATO logs in, and SATO's own record afterwards, so the bin
// shows one entry of each.
TEST_F(BinWindowTest, AMemberPutsBackOrRemovesOnlyTheirOwnAndCannotEmptyTheBin)
{
    const int sysdbas = CatalogueRows::insert(catalogue, kShot, QStringLiteral("SYSDBA"),
                                              QStringLiteral("管理者の写真"));
    deleteAs(QStringLiteral("SYSDBA"), sysdbas);
    start(QStringLiteral("SATO"));
    const int own = CatalogueRows::insert(catalogue, kShot, QStringLiteral("SATO"),
                                          QStringLiteral("佐藤の写真"));
    deleteAs(QStringLiteral("SATO"), own);

    TFormGomibako& bin = openBin();
    EXPECT_EQ(titles(bin).size(), 2);
    // A member is shown neither the empty-old button nor its day count.
    EXPECT_FALSE(bin.BtnEmptyOld->isVisible());
    EXPECT_FALSE(bin.LabelOlderDays->isVisible());

    choose(bin, QStringLiteral("管理者の写真"));
    // Each refusal raises one message, and each queued OK closes one of them.
    prompter.answerOk();
    click(bin.BtnRestore);
    // Putting back another user's record is refused with the ownership warning.
    EXPECT_EQ(prompter.calls().back().text,
              ServerOwnership::warningFor(ServerOwnership::Refusal::Restore));
    prompter.answerOk();
    click(bin.BtnRemove);
    // Removing it for good is refused with the rule's delete refusal, and both entries stay in the
    // bin.
    EXPECT_EQ(prompter.calls().back().text, PhotoDiaryRules::deleteRefusal());
    EXPECT_EQ(titles(bin).size(), 2);

    choose(bin, QStringLiteral("佐藤の写真"));
    // The Yes confirms removing the member's own entry.
    prompter.answerYes();
    click(bin.BtnRemove);
    EXPECT_EQ(titles(bin), QStringList{QStringLiteral("管理者の写真")});
    // A null title means there is no PHOTODIARY row for this number, so the record was not put
    // back either.
    EXPECT_TRUE(CatalogueRows::title(catalogue, own).isNull());
}

TEST_F(BinWindowTest, SysdbaEmptiesWhatWasDeletedLongerAgoThanTheDaysChosen)
{
    for (const char* title : {"古い", "新しい"}) {
        const int id = CatalogueRows::insert(catalogue, kShot, QStringLiteral("SYSDBA"),
                                             QString::fromUtf8(title));
        deleteAs(QStringLiteral("SYSDBA"), id);
    }
    // Backdates one bin entry by 120 days, past the 90 days the spin box shows. The other entry
    // keeps its fresh deletion time.
    CatalogueRows::execute(catalogue, QStringLiteral("update PHOTODIARY_BIN set DELETED_AT = "
                                                     "dateadd(-120 day to current_timestamp) "
                                                     "where TITLE = '古い'"));
    start(QStringLiteral("SYSDBA"));
    TFormGomibako& bin = openBin();
    EXPECT_EQ(bin.SpinOlderDays->value(), 90) << "the catalogue's days for the bin";
    ASSERT_TRUE(bin.BtnEmptyOld->isVisible());
    EXPECT_TRUE(bin.LabelOlderDays->isVisible());

    prompter.answerYes();
    click(bin.BtnEmptyOld);
    // The question gives the day limit and the count of matching entries: 90 days, one entry.
    EXPECT_EQ(prompter.calls().back().text, TFormGomibako::emptyQuestion(90, 1));
    EXPECT_EQ(titles(bin), QStringList{QStringLiteral("新しい")});
}

// The card's own check passed (the record was the user's when read), but
// another user gave it away meanwhile: the server refuses the overwrite, and
// the user hears the rule's warning, not a database error.
TEST_F(BinWindowTest, AWriteTheServerRefusesIsToldAsTheOwnershipWarning)
{
    const int id =
        CatalogueRows::insert(catalogue, kShot, QStringLiteral("SATO"), QStringLiteral("佐藤の題"));
    start(QStringLiteral("SATO"));
    ASSERT_EQ(currentId(), id);
    // The title is edited while the record is still SATO's, so the card's own ownership check
    // passes.
    retypeText(window->DBEdit4, QStringLiteral("new title"));
    // Ownership then moves to SYSDBA through SQL, behind the card's back.
    CatalogueRows::execute(
        catalogue,
        QStringLiteral("update PHOTODIARY set REGISTRANT = 'SYSDBA' where TOUROKUID = %1").arg(id));

    // Two answers are queued: overwrite for the post-conflict choice, then the OK that closes the
    // warning.
    prompter.answerChoice(PostConflict::overwrite());
    prompter.answerOk();
    click(window->SpBtnPost);
    ASSERT_EQ(prompter.calls().back().kind, PromptKind::Warning);
    EXPECT_EQ(prompter.calls().back().text, PhotoDiaryRules::editRefusal());
    // The server kept the old title.
    EXPECT_EQ(CatalogueRows::title(catalogue, id), QVariant(QStringLiteral("佐藤の題")));
}

} // namespace
