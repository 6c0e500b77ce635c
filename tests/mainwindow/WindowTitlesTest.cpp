// The titles of the windows as the window system shows them: read back from a
// real X server (the test runs under xvfb-run on the xcb platform), where Qt
// would append an application display name to every title.

#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "firstrun/FirstRunWindow.h"
#include "mainwindow/HelpCollection.h"
#include "mainwindow/HelpWindow.h"
#include "mainwindow/LuxnoteStartup.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "tests/support/TempCatalogue.h"
#include "ui/LoginDialog.h"
#include "ui/ScriptedPrompter.h"

#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The window's _NET_WM_NAME as the X server holds it (as UTF-8, so a
// failure prints it readably).
std::string titleShown(QWidget& window)
{
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-notype"), QStringLiteral("-id"), QString::number(window.winId()),
                 QStringLiteral("_NET_WM_NAME")});
    EXPECT_TRUE(xprop.waitForFinished(10000));
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype first = out.indexOf(u'"');
    const qsizetype last = out.lastIndexOf(u'"');
    if (first < 0 || last <= first)
        return "<no title in: " + out.toStdString() + '>';
    return out.mid(first + 1, last - first - 1).toStdString();
}

TEST(WindowTitles, AreExactlyTheWindowsOwn)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "run under xvfb-run with QT_QPA_PLATFORM=xcb";
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();

    const TempCatalogue catalogue(true);
    QTemporaryDir dir;
    SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
    {
        auto session = store.open();
        session->writeString(SettingsKeys::databaseName(), catalogue.path());
        session->close();
    }
    ScriptedPrompter prompter;
    prompter.answerLogin(QStringLiteral("SYSDBA"), QString());
    // The start sequence is where the program names itself to the desktop.
    LuxnoteProgram program = startLuxnote(store, prompter, dir.path());
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();

    TFormPhotoDiary& window = *program.mainWindow;
    EXPECT_EQ(titleShown(window), "ルクスノート - " + exe.toStdString());

    // The secondary windows, in the order the start sequence made them.
    const std::vector<std::string> expected{"画像の保存時のサイズ", "ルクスノート　設定",
                                            "Exif情報"};
    std::vector<std::string> shown;
    for (QDialog* dialog : window.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        shown.push_back(titleShown(*dialog));
        dialog->hide();
    }
    EXPECT_EQ(shown, expected);

    LoginDialog login;
    EXPECT_EQ(titleShown(login), "Database Login");
    FirstRunWindow firstRun;
    EXPECT_EQ(titleShown(firstRun), "ルクスノート　はじめに");

    QTemporaryDir helpWork;
    const QString collection =
        HelpCollection::prepare(QStringLiteral(LUXNOTE_HELP_DIR), helpWork.path());
    ASSERT_FALSE(collection.isEmpty());
    HelpWindow help(collection);
    EXPECT_EQ(titleShown(help), "ルクスノート　ヘルプ");
}

} // namespace
