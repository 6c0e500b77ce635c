#pragma once

#include "backup/CatalogueCheck.h"
#include "backup/CatalogueCounts.h"
#include "backup/CatalogueLogin.h"

#include <QString>
#include <functional>
#include <stdexcept>

// Restores a catalogue from a backup file: its digest is checked first, so
// an altered or truncated file is refused before anything is written; the
// restore makes a new database, and goes over an existing one only when
// asked to and nobody is attached to it. The result is then checked
// (CatalogueCheck) and counted.
class CatalogueRestore
{
public:
    // Bytes of the file sent so far, of all; false stops the restore.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // The target is there and may not be replaced, or others use it.
    class Refused : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    struct Result
    {
        qint64 bytes = 0;
        double seconds = 0;
        CatalogueCounts counts;
        CatalogueCheck::Report check;
    };

    static Result run(const CatalogueLogin& target, const QString& file, bool replace,
                      const Progress& progress = {}, const CatalogueCheck::Told& told = {});
};
