#pragma once

#include "backup/CatalogueLogin.h"

// luxnote-catalogue --prune: removes bin records and change log entries
// older than the catalogue's kept days, printing its progress. Exit status
// 0 when done, 1 on failure (what was removed before it stays removed).
namespace PruneCommand {

int run(const CatalogueLogin& login);

} // namespace PruneCommand
