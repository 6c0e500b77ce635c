/*
 * Opens the catalogue with the login's name and parameters and reads its version, letting the
 * caller go on only at or above the version its command needs.
 */
#include "schema/CatalogueAtVersion.h"

#include "catalogue/CatalogueVersion.h"
#include "data/Database.h"

#include <cstdio>

bool openAtLeast(Database& db, const CatalogueLogin& login, int needed, const char* feature)
{
    db.setDatabaseName(login.database);
    db.setParams(login.params());
    db.open();
    const int version = CatalogueVersion::read(db);
    // Equal counts as enough: a catalogue at exactly `needed` passes.
    if (version >= needed)
        return true;
    std::fprintf(stderr,
                 "luxnote-catalogue: %s is at version %d; %s come with version %d: run "
                 "--upgrade first\n",
                 qPrintable(login.database), version, feature, needed);
    return false;
}
