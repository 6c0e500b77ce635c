#pragma once

#include <QStringList>

// The photo dataset's five statements, line by line as the catalogue's
// programs have always sent them (trailing blanks included).
namespace PhotoDiaryStatements {

QStringList select();
QStringList insert();
QStringList modify();
QStringList remove();
QStringList refresh();

} // namespace PhotoDiaryStatements
