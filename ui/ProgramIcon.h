#pragma once

#include <QIcon>
#include <QString>

// A program's icon, in every size drawn from its SVG, from the resources the
// program is built with (":/icons/<name>/<size>.png"); the desktop entry
// names the same drawing installed in the icon theme.
namespace ProgramIcon {
QIcon load(const QString& name);
}
