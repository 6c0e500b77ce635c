/*
 * Runs the prune command. It opens the catalogue only when it is at version kPhotoBin or later,
 * reads the days kept for the change log and the bin in a short transaction, then prunes the
 * change log and then the bin. Totals go to stdout and running counts go to stderr. Any
 * DatabaseError or std::exception prints its message and ends the run with status 1, and nothing
 * removed before that point is undone here.
 */
#include "schema/PruneCommand.h"

#include "catalogue/CataloguePrune.h"
#include "catalogue/CatalogueVersion.h"
#include "catalogue/KeepDays.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Transaction.h"
#include "schema/CatalogueAtVersion.h"

#include <cstdio>

namespace PruneCommand {

int run(const CatalogueLogin& login)
{
    try {
        Database db;
        // openAtLeast refuses a catalogue older than kPhotoBin; the run then ends with status 1
        // before anything is read or removed.
        if (!openAtLeast(db, login, CatalogueVersion::kPhotoBin, "the bin and its kept days"))
            return 1;
        KeepDays::Days days;
        {
            // The kept days are read in a transaction of their own, committed before either prune
            // call starts.
            Transaction tr(db);
            days = KeepDays::read(db, tr);
            tr.commit();
        }
        std::printf("Keeping the change log %d days and the bin %d days\n", days.log, days.bin);
        std::fflush(stdout);
        // stderr is flushed on each call, and stdout is flushed before each prune, so totals and
        // progress lines appear in the order they happen.
        const auto progress = [](const QString& part, qint64 removed) {
            std::fprintf(stderr, "%s: %lld removed so far\n", qPrintable(part),
                         static_cast<long long>(removed));
            std::fflush(stderr);
        };
        const qint64 log = CataloguePrune::pruneLog(db, days.log, progress);
        // A negative count from pruneLog means the catalogue has no change log; pruneBin's count
        // is printed as it is.
        if (log < 0)
            std::printf("change log: none in this catalogue\n");
        else
            std::printf("change log: removed %lld entries older than %d days\n",
                        static_cast<long long>(log), days.log);
        std::fflush(stdout);
        const qint64 bin = CataloguePrune::pruneBin(db, days.bin, progress);
        std::printf("bin: removed %lld records deleted more than %d days ago\n",
                    static_cast<long long>(bin), days.bin);
        db.close();
    } catch (const DatabaseError& e) {
        std::fprintf(stderr, "luxnote-catalogue: %s\n", e.what());
        if (e.category() == DatabaseError::Category::Privilege)
            std::fprintf(stderr, "Only SYSDBA may prune the catalogue.\n");
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "luxnote-catalogue: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace PruneCommand
