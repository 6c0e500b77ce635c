#include "mainwindow/OriginalFile.h"

#include "ui/Prompter.h"

#include <QDir>
#include <QFileInfo>

QString OriginalFile::path(const QString& folder, const QString& fileName)
{
    const QString dir = folder.trimmed();
    const QString name = fileName.trimmed();
    if (dir.isEmpty() || name.isEmpty())
        return {};
    return QDir(dir).filePath(name);
}

void OriginalFile::open(const QString& folder, const QString& fileName, const Opener& opener)
{
    const QString file = path(folder, fileName);
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile()) {
        Prompter::instance().warning(missing());
        return;
    }
    if (opener)
        opener(QUrl::fromLocalFile(info.absoluteFilePath()));
}
