#include "mainwindow/TFormPhotoDiary.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("ルクスノート"));
    TFormPhotoDiary window;
    window.show();
    return app.exec();
}
