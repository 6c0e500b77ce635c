/*
 * Finds the shipped guide files and keeps a writable working copy of them. The copy is reused
 * while it looks current; otherwise the old copy and its search index are removed before both
 * files are copied afresh. Any missing shipped file, uncreatable folder or failed copy yields an
 * empty path.
 */
#include "mainwindow/HelpCollection.h"

#include "programinfo/ProgramInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString HelpCollection::defaultShippedFolder()
{
    return ProgramInfo::dataFolder() + QStringLiteral("/help");
}

QString HelpCollection::defaultWorkFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/help");
}

QString HelpCollection::prepare(const QString& shippedFolder, const QString& workFolder)
{
    const QDir shipped(shippedFolder);
    const QFileInfo shippedQch(shipped.filePath(qchName()));
    const QFileInfo shippedQhc(shipped.filePath(qhcName()));
    if (!shippedQch.isFile() || !shippedQhc.isFile())
        return {};
    QDir work(workFolder);
    if (!work.mkpath(QStringLiteral(".")))
        return {};
    const QString workQch = work.filePath(qchName());
    const QString workQhc = work.filePath(qhcName());
    const QFileInfo copied(workQch);
    // The copy counts as current only when the .qhc copy exists and the .qch copy is at least as
    // new as the shipped one and the same size. For example, a newer shipped .qch forces a fresh
    // copy. Only the .qch is compared; the .qhc only has to exist.
    const bool current = copied.isFile() && QFileInfo::exists(workQhc) &&
                         copied.lastModified() >= shippedQch.lastModified() &&
                         copied.size() == shippedQch.size();
    if (current)
        return workQhc;
    // The engine keeps its search index in ".Luxnote" beside the collection.
    QDir(work.filePath(QStringLiteral(".Luxnote"))).removeRecursively();
    // QFile::copy does not overwrite an existing target, so the old files go first. If a removal
    // fails, the copy fails and the result is empty.
    QFile::remove(workQch);
    QFile::remove(workQhc);
    if (!QFile::copy(shippedQch.filePath(), workQch) ||
        !QFile::copy(shippedQhc.filePath(), workQhc))
        return {};
    // Copies keep the shipped permissions, which may be read-only.
    for (const QString& file : {workQch, workQhc})
        QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOwner);
    return workQhc;
}
