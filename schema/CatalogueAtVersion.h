#pragma once

#include "backup/CatalogueLogin.h"

class Database;

// Opens the catalogue of `login` for a command of the tool that needs at
// least version `needed`. Below it, says on the standard error that
// `feature` comes with that version and returns false, the catalogue left
// as it is. Throws DatabaseError when the catalogue cannot be opened.
bool openAtLeast(Database& db, const CatalogueLogin& login, int needed, const char* feature);
