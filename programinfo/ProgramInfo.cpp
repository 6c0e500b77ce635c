/*
 * Gives the build's version and date from macros fixed at build time. Finds the folder of shipped
 * files relative to the running program's real path. Points the embedded engine's lock files at a
 * private folder when the shared one can't be used.
 */
#include "programinfo/ProgramInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString ProgramInfo::version()
{
    return QStringLiteral(LUXNOTE_VERSION);
}

QString ProgramInfo::buildDate()
{
    return QStringLiteral(LUXNOTE_BUILD_DATE);
}

QString ProgramInfo::dataFolder()
{
    return dataFolderFor(QCoreApplication::applicationFilePath());
}

QString ProgramInfo::dataFolderFor(const QString& programPath)
{
    // The real file's folder: a program started through a symbolic link
    // (say /usr/local/bin/Luxnote) still finds the files beside its own.
    const QFileInfo program(programPath);
    // canonicalFilePath is empty when the file does not exist, so the given path is used as it
    // stands then.
    const QString canonical = program.canonicalFilePath();
    const QString folder = QFileInfo(canonical.isEmpty() ? programPath : canonical).absolutePath();
    // cleanPath resolves any ".." steps that the joined relative part brings in.
    return QDir::cleanPath(folder + u'/' + QStringLiteral(LUXNOTE_DATA_FROM_BIN));
}

void ProgramInfo::useUsableEngineLockFolder(const QString& sharedFolder)
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QFileInfo shared(sharedFolder);
    // A missing folder is left alone. An existing one must be a writable, searchable directory, or
    // a private folder is set up instead.
    if (!shared.exists() || (shared.isDir() && shared.isWritable() && shared.isExecutable()))
        return;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return;
    const QString own = runtime + QStringLiteral("/firebird");
    // FIREBIRD_LOCK is set only when the folder exists or could be made, so a failed mkpath leaves
    // the engine's default in place.
    if (QDir().mkpath(own))
        qputenv("FIREBIRD_LOCK", QFile::encodeName(own));
}
