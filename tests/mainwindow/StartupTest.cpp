/*
 * Drives the whole start sequence through startLuxnote against a temporary catalogue, with a
 * settings file in a temporary folder that holds only the catalogue's path, and answers its
 * prompts from a ScriptedPrompter. Each test checks finished() on that prompter and prints
 * failures() or the prompt texts when it is false. The first test probes the screen from inside
 * the login itself, then checks the splash is gone, the main window exists with its hidden
 * dialogs, and the program names itself to the desktop. The second walks a table of backup ages,
 * reminder settings and users to see when the backup information box is shown. The third checks
 * the splash's size and window flags on their own.
 */
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "mainwindow/LuxnoteStartup.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "mainwindow/TFormSplash.h"
#include "tests/support/TempCatalogue.h"
#include "ui/QtPrompter.h"
#include "ui/ScriptedPrompter.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Searches every top-level widget for a splash, because the test holds no pointer to the one
// start-up creates. A splash that exists but is hidden counts as gone.
bool splashVisible()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TFormSplash*>(w) && w->isVisible())
            return true;
    return false;
}

TEST(Startup, TheSplashStaysThroughTheLoginAndGoesOnceTheWindowsExist)
{
    TempCatalogue catalogue(true);
    QTemporaryDir dir;
    SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
    {
        // The session is closed in its own scope before startLuxnote reads the same settings file.
        auto session = store.open();
        session->writeString(SettingsKeys::databaseName(), catalogue.path());
        session->close();
    }
    // Looks at the screen from inside the login itself.
    struct LoginProbe : ScriptedPrompter
    {
        // Runs at the moment start-up asks for the login, so both flags record the screen while
        // the login is up. It then hands back the queued answer from the base class.
        std::optional<LoginAnswer> login(const LoginRequest& request) override
        {
            splashDuringLogin = splashVisible();
            const QWidget* owner = QtPrompter::parentWindow();
            // The window the Qt prompts would be parented to must be the splash itself, not merely
            // some visible window.
            loginOwnedBySplash = owner && qobject_cast<const TFormSplash*>(owner);
            return ScriptedPrompter::login(request);
        }
        bool splashDuringLogin = false;
        bool loginOwnedBySplash = false;
    } prompter;
    // SYSDBA with an empty password is the only answer queued before start-up.
    prompter.answerLogin(QStringLiteral("SYSDBA"), QString());

    LuxnoteProgram program = startLuxnote(store, prompter, dir.path());

    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_TRUE(prompter.splashDuringLogin);
    // The login dialog belongs to the splash, so the splash never covers it.
    EXPECT_TRUE(prompter.loginOwnedBySplash);
    // By the time startLuxnote returns, the splash has been hidden.
    EXPECT_FALSE(splashVisible());
    ASSERT_TRUE(program.dataModule);
    ASSERT_TRUE(program.mainWindow);
    EXPECT_TRUE(program.dataModule->IBDbPhotoDiary.isConnected());
    // The desktop names the program by its entry (ルクスノート); nothing is
    // appended to the windows' own titles.
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("jp.tavrin.Luxnote"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());

    // The secondary windows exist, in their order, hidden, owned by the main
    // window; "設定" shows the settings window modally.
    TFormPhotoDiary& window = *program.mainWindow;
    // Only direct children are taken, so dialogs nested inside these are not counted. Qt keeps
    // children in creation order, which the expected class list below pins down.
    const QList<QDialog*> dialogs = window.findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
    QStringList classes;
    for (const QDialog* d : dialogs) {
        classes << QString::fromLatin1(d->metaObject()->className());
        EXPECT_FALSE(d->isVisible());
    }
    EXPECT_EQ(classes, (QStringList{QStringLiteral("TFormGazouSize"), QStringLiteral("TFormSettei"),
                                    QStringLiteral("TFormExifInfo")}));
    // Queued before the click. The settings dialog's modal run goes through the prompter, which
    // answers Rejected and records the call with the dialog's class name as its text, as the last
    // two checks read back.
    prompter.answerModal(QDialog::Rejected);
    // The window is shown so the button can take the mouse click.
    window.show();
    QTest::mouseClick(window.BitBtnSettei, Qt::LeftButton);
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Modal);
    EXPECT_EQ(prompter.calls().back().text, QStringLiteral("TFormSettei"));
}

// SYSDBA hears once, in one information box at start-up, that the last
// verified backup is older than the settings' number of days; nobody else
// does, and a new catalogue has its days of grace.
TEST(Startup, SysdbaIsToldOnceWhenTheLastBackupIsOlderThanTheSettingsDays)
{
    // One case per row: how many days ago the last backup was made, who logs in, what the settings
    // hold for the reminder days, and whether the information box is expected.
    struct Row
    {
        const char* name;
        int backupDaysAgo; // -1: never backed up
        QString user;
        QString reminderDays; // empty: the default (7)
        bool told;
    };
    const Row table[] = {
        {"ten days ago", 10, QStringLiteral("SYSDBA"), {}, true},
        {"two days ago", 2, QStringLiteral("SYSDBA"), {}, false},
        {"never, in a new catalogue", -1, QStringLiteral("SYSDBA"), {}, false},
        {"ten days ago, reminder after 14", 10, QStringLiteral("SYSDBA"), QStringLiteral("14"),
         false},
        {"ten days ago, reminder off", 10, QStringLiteral("SYSDBA"), QStringLiteral("0"), false},
        {"ten days ago, a member", 10, QStringLiteral("SATO"), {}, false},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh catalogue and a fresh settings folder, so no backup row or
        // reminder setting carries over into the next row. SATO is granted access so the member
        // row can log in.
        TempCatalogue catalogue(true);
        catalogue.grantAll(QStringLiteral("SATO"));
        // A new catalogue has no CATALOGUE_BACKUP row, and the -1 rows leave it that way.
        if (row.backupDaysAgo >= 0) {
            auto db = catalogue.open();
            Transaction tr(*db);
            tr.start();
            SqlStatement st(*db, tr);
            st.setSql(QStringLiteral("insert into CATALOGUE_BACKUP (MADE_AT, MADE_BY) "
                                     "values (:MADE_AT, 'SYSDBA')"));
            // Stamped in UTC that many days before now. With the default reminder of 7 days, 10
            // days ago is past the limit and 2 days ago is not.
            st.setParam(QStringLiteral("MADE_AT"),
                        QDateTime::currentDateTimeUtc().addDays(-row.backupDaysAgo));
            st.execute();
            st.close();
            tr.commit();
        }
        QTemporaryDir dir;
        SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
        {
            auto session = store.open();
            session->writeString(SettingsKeys::databaseName(), catalogue.path());
            // An empty value leaves the key unwritten, so start-up falls back to its default.
            if (!row.reminderDays.isEmpty())
                session->writeString(SettingsKeys::backupReminderDays(), row.reminderDays);
            session->close();
        }
        ScriptedPrompter prompter;
        prompter.answerLogin(row.user, QString());
        // Only rows that expect the box queue an OK for it.
        if (row.told)
            prompter.answerOk();

        LuxnoteProgram program = startLuxnote(store, prompter, dir.path());

        ASSERT_TRUE(prompter.finished()) << prompter.texts().join(u'|').toStdString();
        ASSERT_TRUE(program.dataModule->IBDbPhotoDiary.isConnected());
        if (row.told) {
            // Exactly two calls: the login, then the information box.
            ASSERT_EQ(prompter.calls().size(), 2u);
            EXPECT_EQ(prompter.calls().back().kind, PromptKind::Information);
            EXPECT_TRUE(prompter.calls().back().text.startsWith(
                QStringLiteral("最後のバックアップから10日が過ぎています")))
                << prompter.calls().back().text.toStdString();
        } else {
            // Just the login, with no box.
            EXPECT_EQ(prompter.calls().size(), 1u);
        }
    }
}

TEST(Startup, TheSplashIsBorderlessOnTopAndOfItsSize)
{
    TFormSplash splash;
    EXPECT_EQ(splash.size(), QSize(277, 243));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
}

} // namespace
