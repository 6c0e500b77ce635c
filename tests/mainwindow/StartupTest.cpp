#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "mainwindow/LuxnoteStartup.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "mainwindow/TFormSplash.h"
#include "tests/support/TempCatalogue.h"
#include "ui/QtPrompter.h"
#include "ui/ScriptedPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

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
        auto session = store.open();
        session->writeString(SettingsKeys::databaseName(), catalogue.path());
        session->close();
    }
    // Looks at the screen from inside the login itself.
    struct LoginProbe : ScriptedPrompter
    {
        std::optional<LoginAnswer> login(const LoginRequest& request) override
        {
            splashDuringLogin = splashVisible();
            const QWidget* owner = QtPrompter::parentWindow();
            loginOwnedBySplash = owner && qobject_cast<const TFormSplash*>(owner);
            return ScriptedPrompter::login(request);
        }
        bool splashDuringLogin = false;
        bool loginOwnedBySplash = false;
    } prompter;
    prompter.answerLogin(QStringLiteral("SYSDBA"), QString());

    LuxnoteProgram program = startLuxnote(store, prompter, dir.path());

    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_TRUE(prompter.splashDuringLogin);
    // The login dialog belongs to the splash, so the splash never covers it.
    EXPECT_TRUE(prompter.loginOwnedBySplash);
    EXPECT_FALSE(splashVisible());
    ASSERT_TRUE(program.dataModule);
    ASSERT_TRUE(program.mainWindow);
    EXPECT_TRUE(program.dataModule->IBDbPhotoDiary.isConnected());
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("ルクスノート"));

    // The secondary windows exist, in their order, hidden, owned by the main
    // window; "設定" shows the settings window modally.
    TFormPhotoDiary& window = *program.mainWindow;
    const QList<QDialog*> dialogs = window.findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
    QStringList classes;
    for (const QDialog* d : dialogs) {
        classes << QString::fromLatin1(d->metaObject()->className());
        EXPECT_FALSE(d->isVisible());
    }
    EXPECT_EQ(classes, (QStringList{QStringLiteral("TFormGazouSize"), QStringLiteral("TFormSettei"),
                                    QStringLiteral("TFormExifInfo")}));
    prompter.answerModal(QDialog::Rejected);
    window.show();
    QTest::mouseClick(window.BitBtnSettei, Qt::LeftButton);
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Modal);
    EXPECT_EQ(prompter.calls().back().text, QStringLiteral("TFormSettei"));
}

TEST(Startup, TheSplashIsBorderlessOnTopAndOfItsSize)
{
    TFormSplash splash;
    EXPECT_EQ(splash.size(), QSize(277, 243));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
}

} // namespace
