#include "mainwindow/OriginalFile.h"

#include "prompt/Prompter.h"
#include "ui/LocalFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString OriginalFile::path(const QString& folder, const QString& fileName)
{
    const QString dir = folder.trimmed();
    const QString name = fileName.trimmed();
    if (dir.isEmpty() || name.isEmpty())
        return {};
    return QDir(dir).filePath(name);
}

bool OriginalFile::startsAsJpeg(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // SOI, then the 0xFF of the first marker.
    return in.read(3) == QByteArrayLiteral("\xFF\xD8\xFF");
}

void OriginalFile::open(const QString& folder, const QString& fileName, const Opener& opener,
                        Prompter& prompter)
{
    const QString file = path(folder, fileName);
    if (LocalFile::isNetworkPath(file)) {
        prompter.warning(notLocal());
        return;
    }
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile()) {
        prompter.warning(missing());
        return;
    }
    // The names come from a shared catalogue: whatever else they name (a
    // program, a script) is never started with its default program.
    if (!startsAsJpeg(file)) {
        prompter.warning(notJpeg());
        return;
    }
    if (opener)
        opener(QUrl::fromLocalFile(info.absoluteFilePath()));
}
