// The note after start-up: shown for the user's entries not entered that
// close within the notice period, not shown otherwise; its button opens 応募管理.
#include "contests/DeadlineNote.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "contests/ContestBoard.h"
#include "contests/ContestCommands.h"
#include "mainwindow/LuxnoteStartup.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "tests/catalogue/PhotoDiarySession.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each table row builds its own catalogue and settings file and starts the whole program from
// them, so no state carries over between rows.
TEST(DeadlineNote, ShownAfterStartUpOnlyForTheUsersEntriesDueSoon)
{
    struct Row
    {
        const char* name;
        int closingIn;
        bool entered;
        const char* registrant;
        // The notice period is written as a string into the settings file.
        QString noticeDays; // empty: the default (7)
        bool shown;
    };
    // The rows pair up across the limits. Closing 10 days out is not shown with the default period
    // of 7, but is shown when the period is 14. Closing at 0 is shown, closing at −1 is not.
    const Row table[] = {
        {"closing in three days", 3, false, "SYSDBA", {}, true},
        {"closing today", 0, false, "SYSDBA", {}, true},
        {"closing in ten days", 10, false, "SYSDBA", {}, false},
        {"closing in ten days, notice 14", 10, false, "SYSDBA", QStringLiteral("14"), true},
        {"closed yesterday", -1, false, "SYSDBA", {}, false},
        {"entered already", 3, true, "SYSDBA", {}, false},
        {"another user's", 3, false, "SATO", {}, false},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        TempCatalogue catalogue;
        const QDate today = QDate::currentDate();
        // A photo shot 9 days ago, registered by the row's login. The id it returns drives the
        // update below.
        const int id =
            CatalogueRows::insert(catalogue, QDateTime(today.addDays(-9), QTime(8, 0)),
                                  QString::fromLatin1(row.registrant), QStringLiteral("霧の朝"), 1);
        // For example, closingIn −1 gives `dateadd(-1 day to current_date)`, which is yesterday.
        // OUBOBI is either today or null.
        CatalogueRows::execute(
            catalogue,
            QStringLiteral("update PHOTODIARY set OUBOSAKI = '県展', "
                           "OUBOTITLE = '霧の朝', SIMEKIRIBI = "
                           "dateadd(%1 day to current_date), OUBOBI = %2 "
                           "where TOUROKUID = %3")
                .arg(row.closingIn)
                .arg(row.entered ? QStringLiteral("current_date") : QStringLiteral("null"))
                .arg(id));
        // The settings file lives in a temporary directory, which is also passed to
        // `startLuxnote`.
        QTemporaryDir dir;
        SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
        {
            auto session = store.open();
            session->writeString(SettingsKeys::databaseName(), catalogue.path());
            // When the key is absent, the program's default period applies.
            if (!row.noticeDays.isEmpty())
                session->writeString(SettingsKeys::contestNoticeDays(), row.noticeDays);
            session->close();
        }
        ScriptedPrompter prompter;
        // This is the only answer queued, so `finished()` below means the login was the only
        // prompt before the note.
        prompter.answerLogin(QStringLiteral("SYSDBA"), QString());
        LuxnoteProgram program = startLuxnote(store, prompter, dir.path());
        ASSERT_TRUE(prompter.finished()) << prompter.texts().join(u'|').toStdString();
        DeadlineNote* note = program.mainWindow->contests().deadlineNote();
        // The note object exists exactly when it should be shown.
        ASSERT_EQ(note != nullptr, row.shown);
        if (!row.shown)
            continue;
        EXPECT_TRUE(note->isVisible());
        // The note must not block the main window.
        EXPECT_FALSE(note->isModal());
        EXPECT_TRUE(note->LabelText->text().contains(QStringLiteral("県展「霧の朝」")))
            << note->LabelText->text().toStdString();
        QTest::mouseClick(note->BtnOpenBoard, Qt::LeftButton);
        ContestBoard* board = program.mainWindow->contests().board();
        ASSERT_TRUE(board);
        EXPECT_TRUE(board->isVisible());
        // Only the single row in this catalogue is listed on the board that the note's button
        // opens.
        EXPECT_EQ(board->shown().size(), 1u);
    }
}

} // namespace
