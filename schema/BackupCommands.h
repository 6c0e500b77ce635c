#pragma once

#include "backup/CatalogueLogin.h"

#include <QString>

// luxnote-catalogue's --backup, --restore and --check: each prints what it
// does (a progress line on the standard error while bytes move) and returns
// the process's exit status.
namespace BackupCommands {

int backup(const CatalogueLogin& login, const QString& target);
// Reads a backup file back without restoring it anywhere lasting.
int verify(const QString& file, const CatalogueLogin& login);
int restore(const QString& file, const CatalogueLogin& target, bool replace);
int check(const CatalogueLogin& login);

} // namespace BackupCommands
