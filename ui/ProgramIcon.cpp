/*
 * Builds one icon from the resource PNGs of the listed sizes that exist; missing sizes are
 * skipped, and if none exist the icon is empty.
 */
#include "ui/ProgramIcon.h"

#include <QFile>

QIcon ProgramIcon::load(const QString& name)
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/icons/%1/%2.png").arg(name).arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}
