#include "mainwindow/TFormPhotoDiary.h"

#include <QCoreApplication>
#include <QFileInfo>

TFormPhotoDiary::TFormPhotoDiary(QWidget* parent) : QMainWindow(parent)
{
    const QString exeName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    setWindowTitle(QStringLiteral("ルクスノート - ") + exeName);
}
