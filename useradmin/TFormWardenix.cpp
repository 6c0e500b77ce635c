#include "useradmin/TFormWardenix.h"

TFormWardenix::TFormWardenix(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("ルクスノート - ユーザー管理"));
}
