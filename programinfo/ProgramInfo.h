#pragma once

#include <QString>

// The programs' version and the place of the files shipped with them.
namespace ProgramInfo {

// "3.1.0.2": the version of the package and of the version box.
QString version();
// The day the version was made, as eight digits ("20221204").
QString buildDate();

// The folder of the files shipped with the programs (the user guide, the
// demo catalogue, the catalogue's DDL): share/luxnote beside the programs'
// bin folder, found from the running program's own path, so a package
// unpacked anywhere finds its files. In the build folder the programs sit one
// folder down too, and the build writes the same files to its share/luxnote.
QString dataFolder();
// The same, for a program at the given path.
QString dataFolderFor(const QString& programPath);

// The embedded engine keeps its lock files in /tmp/firebird, shared with a
// Firebird server on the same machine, which makes that folder its own
// group's. A user outside that group could then open no local catalogue at
// all: for them the engine gets a lock folder of the user's own (in the
// user's private runtime folder). Nothing changes when FIREBIRD_LOCK is set
// or /tmp/firebird is usable. Called once at start, before any connection.
void useUsableEngineLockFolder(const QString& sharedFolder = QStringLiteral("/tmp/firebird"));

} // namespace ProgramInfo
