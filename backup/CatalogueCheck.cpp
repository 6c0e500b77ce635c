/*
 * Checks a live catalogue in two stages. run first asks the engine's service for an online
 * validation and sorts its report lines, using validationFaults and the busy pattern, into
 * findings and notes. It then opens one read-only snapshot transaction shared by three checks of
 * its own: every picture decodes as a JPEG, the generator is not below the highest record number,
 * and every registrant is a user the server lists. Each check only appends to the shared Report,
 * so a failed check adds lines without ending the run.
 */
#include "backup/CatalogueCheck.h"

#include "data/BackupService.h"
#include "data/BlobIo.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/SecurityService.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "imaging/EImageError.h"
#include "imaging/JpegDecoder.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// One snapshot for all the catalogue's own checks, read-only: it holds back
// nobody's work.
const QStringList kSnapshot{QStringLiteral("concurrency"), QStringLiteral("read"),
                            QStringLiteral("nowait")};

// Matches any bracketed text such as "(PHOTODIARY)"; both report filters remove it before
// matching, so words inside names are never read as faults.
const QRegularExpression& names()
{
    static const QRegularExpression bracketed(QStringLiteral("\\([^)]*\\)"));
    return bracketed;
}

const QRegularExpression& busy()
{
    static const QRegularExpression lock(QStringLiteral("lock"),
                                         QRegularExpression::CaseInsensitiveOption);
    return lock;
}

// Decodes each stored picture in record order and reports the ones that fail. Null pictures are
// skipped and not counted, so the total is of pictures only. Only EImageError becomes a finding;
// any other error ends the check.
void checkPictures(Database& db, Transaction& tr, CatalogueCheck::Report& report,
                   const CatalogueCheck::Told& told)
{
    SqlStatement st(db, tr);
    st.setSql(QStringLiteral("select TOUROKUID, GAZOU from PHOTODIARY order by TOUROKUID"));
    st.execute();
    qint64 pictures = 0;
    while (st.next()) {
        const QVariant id = st.field(0);
        const QVariant blob = st.field(1);
        if (blob.isNull())
            continue;
        ++pictures;
        // Reports progress at every 1000th picture counted, not every row.
        if (told && pictures % 1000 == 0)
            told(QStringLiteral("pictures: %1 decoded").arg(pictures));
        const QByteArray jpeg = BlobIo::read(tr, blob.value<BlobId>());
        try {
            // The smallest DCT scale still reads every coded block.
            JpegDecoder::decodeForDisplay(jpeg, QSize(8, 8));
        } catch (const EImageError& e) {
            report.findings << QStringLiteral("record %1: its picture (%2 bytes) is not a "
                                              "readable JPEG: %3")
                                   .arg(id.toString())
                                   .arg(jpeg.size())
                                   .arg(QString::fromUtf8(e.what()).simplified());
        }
    }
    st.close();
    report.notes << QStringLiteral("pictures: %1 checked").arg(pictures);
}

// gen_id with step 0 reads the generator without moving it. An empty table gives a null maximum,
// which counts as in order. For example, a generator at 120 with a highest record of 125 is a
// finding that proposes restarting at 125.
void checkGenerator(Database& db, Transaction& tr, CatalogueCheck::Report& report)
{
    SqlStatement st(db, tr);
    st.setSql(QStringLiteral("select gen_id(GEN_PHOTODIARY_ID, 0), "
                             "(select max(TOUROKUID) from PHOTODIARY) from RDB$DATABASE"));
    st.execute();
    st.next();
    const qint64 generator = st.field(0).toLongLong();
    const QVariant highest = st.field(1);
    st.close();
    if (!highest.isNull() && generator < highest.toLongLong())
        report.findings << QStringLiteral("the generator GEN_PHOTODIARY_ID stands at %1, below "
                                          "the highest record number %2: new photos would get "
                                          "numbers already in use (set it with ALTER SEQUENCE "
                                          "GEN_PHOTODIARY_ID RESTART WITH %2)")
                               .arg(generator)
                               .arg(highest.toLongLong());
    else
        report.notes
            << QStringLiteral("generator: %1, at or above every record number").arg(generator);
}

void checkRegistrants(const CatalogueLogin& login, Database& db, Transaction& tr,
                      CatalogueCheck::Report& report)
{
    const BackupService::Location where = BackupService::locate(login.database);
    // A local catalogue has no server to ask, so this is only noted.
    if (where.path == login.database) {
        report.notes << QStringLiteral("registrants: not checked (a local catalogue has no "
                                       "server to ask for its users)");
        return;
    }
    SecurityService users;
    // The server part is the string before the path, minus the one separating character:
    // "host/3050:/data/cat.fdb" gives "host/3050".
    users.setServerName(login.database.left(login.database.size() - where.path.size() - 1));
    users.setParams(
        {QStringLiteral("user_name=") + login.user, QStringLiteral("password=") + login.password});
    QSet<QString> known;
    try {
        users.open();
        // Names are compared in upper case on both sides, and registrants are also trimmed, so
        // padding and case never produce a false finding.
        for (const QString& name : users.displayUsers())
            known.insert(name.toUpper());
    } catch (const DatabaseError& e) {
        // A user list that cannot be read becomes a note, not a finding, because nothing is known
        // to be wrong.
        report.notes << QStringLiteral("registrants: not checked (the server's users cannot "
                                       "be listed: %1)")
                            .arg(e.message());
        return;
    }
    SqlStatement st(db, tr);
    st.setSql(QStringLiteral("select REGISTRANT, count(*) from PHOTODIARY "
                             "where REGISTRANT is not null group by REGISTRANT"));
    st.execute();
    int registrants = 0;
    // One row per distinct registrant, with its record count given in the finding.
    while (st.next()) {
        ++registrants;
        const QString name = st.field(0).toString().trimmed();
        if (!known.contains(name.toUpper()))
            report.findings << QStringLiteral("registrant %1 (of %2 records) is no user of the "
                                              "server: only SYSDBA can change those records")
                                   .arg(name)
                                   .arg(st.field(1).toLongLong());
    }
    st.close();
    report.notes
        << QStringLiteral("registrants: %1 checked against the server's users").arg(registrants);
}

} // namespace

QStringList CatalogueCheck::validationFaults(const QStringList& engineReport)
{
    // The report names each relation and index it walks and ends a clean one
    // with "is ok"; faults carry counts of errors or warnings, or name what
    // is wrong with a page or record.
    // Names in brackets (of relations and indexes) are left out of the
    // match, and a relation skipped because it stayed locked is busy, not
    // damaged (run() notes it).
    static const QRegularExpression fault(
        QStringLiteral("error|corrupt|wrong|damaged|orphan|fail|warning"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList faults;
    for (const QString& line : engineReport) {
        // Brackets are removed first: "Relation 130 (ERRORS) is ok" keeps only "Relation 130  is
        // ok", which matches none of the fault words.
        const QString words = QString(line).remove(names());
        // A line that also mentions a lock is left out even when it says "error"; run notes it as
        // busy instead.
        if (fault.match(words).hasMatch() && !busy().match(words).hasMatch())
            faults << line.trimmed();
    }
    return faults;
}

CatalogueCheck::Report CatalogueCheck::run(const CatalogueLogin& login, const Told& told)
{
    Report report;
    if (told)
        told(QStringLiteral("validating the database's pages and indexes"));
    const BackupService::Location where = BackupService::locate(login.database);
    BackupService service(where.serviceManager, login.user, login.password);
    // The validation runs through the service on the server path while others stay attached.
    const QStringList engineReport = service.validate(where.path);
    const QStringList faults = validationFaults(engineReport);
    for (const QString& line : faults)
        report.findings << QStringLiteral("validation: ") + line;
    // Busy lines are noted whether or not there are faults; they are never counted as findings.
    for (const QString& line : engineReport)
        if (busy().match(QString(line).remove(names())).hasMatch())
            report.notes << QStringLiteral("validation: not done while others held it: ") +
                                line.trimmed();
    if (faults.isEmpty())
        report.notes << QStringLiteral("validation: no fault in pages and indexes");

    Database db;
    db.setDatabaseName(login.database);
    db.setParams(login.params());
    db.open();
    Transaction tr(db);
    // Concurrency, read-only and nowait: every check below sees the same committed state, and a
    // lock conflict fails at once instead of waiting.
    tr.setParams(kSnapshot);
    tr.start();
    if (told)
        told(QStringLiteral("decoding every picture"));
    checkPictures(db, tr, report, told);
    checkGenerator(db, tr, report);
    checkRegistrants(login, db, tr, report);
    // Nothing was written; the commit only ends the snapshot.
    tr.commit();
    db.close();
    return report;
}
