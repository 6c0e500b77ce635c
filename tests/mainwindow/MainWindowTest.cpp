#include "mainwindow/TFormPhotoDiary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(MainWindow, StartsWithTheCaptionAndTheExecutableName)
{
    TFormPhotoDiary window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ルクスノート - ") + exe);
}

} // namespace
