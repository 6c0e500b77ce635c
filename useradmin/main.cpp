#include "useradmin/TFormWardenix.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TFormWardenix window;
    window.show();
    return app.exec();
}
