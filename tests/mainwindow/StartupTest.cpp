#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "mainwindow/LuxnoteStartup.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "mainwindow/TFormSplash.h"
#include "tests/support/TempCatalogue.h"
#include "ui/ScopedPrompter.h"
#include "ui/ScriptedPrompter.h"

#include <QApplication>
#include <QTemporaryDir>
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
    ScriptedPrompter prompter;
    ScopedPrompter scope(prompter);
    bool splashDuringLogin = false;
    prompter.answerLogin(QStringLiteral("SYSDBA"), QString());
    // Runs from the splash's own event processing, while the sequence is under way.
    QObject probe;
    QMetaObject::invokeMethod(
        &probe, [&] { splashDuringLogin = splashVisible(); }, Qt::QueuedConnection);

    LuxnoteProgram program = startLuxnote(store, dir.path());

    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_TRUE(splashDuringLogin);
    EXPECT_FALSE(splashVisible());
    ASSERT_TRUE(program.dataModule);
    ASSERT_TRUE(program.mainWindow);
    EXPECT_TRUE(program.dataModule->IBDbPhotoDiary.isConnected());
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("ルクスノート"));
}

TEST(Startup, TheSplashIsBorderlessOnTopAndOfItsSize)
{
    TFormSplash splash;
    EXPECT_EQ(splash.size(), QSize(277, 243));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
}

} // namespace
