#pragma once

#include "catalogue/CatalogueVersion.h"

#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

class Database;

// Brings a catalogue to a newer version by the numbered upgrade steps. Every
// step only adds (indexes, side tables, triggers), never changes or drops a
// column, and is applied in a transaction of its own that also writes the
// version it reaches; a step whose version the catalogue has is skipped.
class CatalogueUpgrade
{
public:
    struct Step
    {
        int version;            // the version the step reaches, one above the last
        const char* summary;    // what it adds, as the tool reports it
        QStringList statements; // applied in order, in the transaction that writes the version
        // Applied before, each committed on its own: objects that the step's
        // own statements need committed (a table they write to, triggers that
        // must fire for others before the step counts). Each can run again
        // over a half-finished earlier run.
        QStringList prepare = {};
        // The step's transaction runs only with no other user attached:
        // statements that members prepared before the new triggers existed
        // would go on without them.
        bool alone = false;
    };

    // Other users were attached when a step needed the catalogue to itself;
    // what was prepared stays, and the step runs again later.
    class OthersAttached : public std::runtime_error
    {
    public:
        explicit OthersAttached(int others);
    };

    // A catalogue of a version this build does not know; it is left untouched.
    class NewerCatalogue : public std::runtime_error
    {
    public:
        NewerCatalogue(const QString& database, int version);
        int version() const { return m_version; }

    private:
        int m_version;
    };

    using StepApplied = std::function<void(const Step&)>;

    // The steps in order, from version 2 on: the last reaches CatalogueVersion::kNewest.
    static const std::vector<Step>& steps();

    // Applies the steps the catalogue lacks, up to `target`; `applied` hears
    // of each once it is committed. Returns the version the catalogue has
    // afterwards (its own when nothing was to do).
    static int run(Database& db, const StepApplied& applied = {},
                   int target = CatalogueVersion::kNewest);
};
