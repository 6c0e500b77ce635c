/*
 * Reads contest entries, the photo rows with OUBOSAKUHINKA = 1, into ContestEntry values. All
 * reads share one statement shape, and each public function adds its own condition and named
 * parameters. Rows come out by closing date, undated ones last, then by TOUROKUID. Pictures are
 * not read here: each entry keeps a BlobSource tied to the caller's transaction. filtered works on
 * entries already read and returns pointers into them.
 */
#include "contests/ContestEntries.h"

#include "data/SqlStatement.h"
#include "data/Transaction.h"

#include <QScopeGuard>
#include <algorithm>
#include <iterator>

namespace ContestEntries {

namespace {

// The select list; entryOf reads each row by these positions, so adding or moving a column means
// changing both.
const QString kColumns = QStringLiteral(
    "TOUROKUID, OUBOSAKI, OUBOTHEME, OUBOTITLE, SIMEKIRIBI, OUBOBI, SATUEISHA, REGISTRANT, "
    "SATUEIBI, SATUEITI, TITLE, GAZOU");

// Builds one entry from the current row; a null GAZOU leaves picture empty, any other value is
// only noted for a later read within transaction.
ContestEntry entryOf(SqlStatement& st, Transaction& transaction)
{
    ContestEntry e;
    e.id = st.field(0).toInt();
    e.contest = st.field(1).toString();
    e.theme = st.field(2).toString();
    e.title = st.field(3).toString();
    e.closing = st.field(4).toDate();
    e.entered = st.field(5).toDate();
    e.photographer = st.field(6).toString();
    e.registrant = st.field(7).toString();
    // SATUEIBI is read as a date-time and only its date part is kept.
    e.shot = st.field(8).toDateTime().date();
    e.place = st.field(9).toString();
    e.photoTitle = st.field(10).toString();
    const QVariant picture = st.field(11);
    if (!picture.isNull())
        e.picture = BlobSource::unread(transaction, picture.value<BlobId>());
    return e;
}

// where goes after the entry condition, so it must be empty or start with "and"; its :names are
// bound from params.
std::vector<ContestEntry> readWhere(Database& db, Transaction& transaction, const QString& where,
                                    const QVariantMap& params)
{
    SqlStatement st(db, transaction);
    st.setSql(QStringLiteral("select %1 from PHOTODIARY where OUBOSAKUHINKA = 1 %2 "
                             "order by SIMEKIRIBI nulls last, TOUROKUID")
                  .arg(kColumns, where));
    for (auto it = params.begin(); it != params.end(); ++it)
        st.setParam(it.key(), it.value());
    // The statement is closed on every way out, also when execute or a row read throws.
    const auto closer = qScopeGuard([&st] { st.close(); });
    st.execute();
    std::vector<ContestEntry> out;
    while (st.next())
        out.push_back(entryOf(st, transaction));
    return out;
}

} // namespace

std::vector<ContestEntry> read(Database& db, Transaction& transaction)
{
    return readWhere(db, transaction, {}, {});
}

// Each id takes its own statement, and an id that is no entry adds nothing; the stable sort then
// puts dated entries first by closing date and undated ones last, keeping read order among equals.
std::vector<ContestEntry> withIds(Database& db, Transaction& transaction,
                                  const std::vector<int>& ids)
{
    std::vector<ContestEntry> out;
    for (const int id : ids) {
        auto one = readWhere(db, transaction, QStringLiteral("and TOUROKUID = :TOUROKUID"),
                             {{QStringLiteral("TOUROKUID"), id}});
        std::move(one.begin(), one.end(), std::back_inserter(out));
    }
    std::stable_sort(out.begin(), out.end(), [](const ContestEntry& a, const ContestEntry& b) {
        if (a.closing.isValid() != b.closing.isValid())
            return a.closing.isValid();
        return a.closing < b.closing;
    });
    return out;
}

// The result points into entries, which must outlive it; the registrant is matched ignoring case.
std::vector<const ContestEntry*> filtered(const std::vector<ContestEntry>& entries,
                                          const Filter& filter, const QDate& today, int noticeDays)
{
    std::vector<const ContestEntry*> out;
    for (const ContestEntry& e : entries) {
        if (!filter.registrant.isEmpty() &&
            e.registrant.compare(filter.registrant, Qt::CaseInsensitive) != 0)
            continue;
        if (filter.beforeClosingOnly &&
            !EntryStates::isBeforeClosing(EntryStates::of(e.closing, e.entered, today, noticeDays)))
            continue;
        out.push_back(&e);
    }
    return out;
}

// Both ends are included: with noticeDays 7, entries closing from today through seven days on,
// eight days in all, matching what EntryStates::of calls DueSoon.
std::vector<ContestEntry> dueSoon(Database& db, Transaction& transaction, const QString& registrant,
                                  const QDate& today, int noticeDays)
{
    return readWhere(db, transaction,
                     QStringLiteral("and OUBOBI is null and upper(REGISTRANT) = upper(:REGISTRANT) "
                                    "and SIMEKIRIBI between :TODAY and :LAST"),
                     {{QStringLiteral("REGISTRANT"), registrant},
                      {QStringLiteral("TODAY"), today},
                      {QStringLiteral("LAST"), today.addDays(noticeDays)}});
}

} // namespace ContestEntries
