/*
 * Turns each prepared photo into one catalogue record, or into a report row saying why none was
 * made. The constructor reads the catalogue version and the fingerprints and file hashes that
 * version keeps. write refuses names too long for the columns, skips files whose hash is already
 * stored, and flags pictures near stored ones. It then calls insert, which takes a key from a
 * generator, inserts the row and stores whatever search forms and fingerprint the version allows.
 * Each ready photo gets its own transaction, committed on every path that returns normally.
 */
#include "importing/CatalogueWriter.h"

#include "catalogue/CatalogueVersion.h"
#include "catalogue/PhotoSearchForms.h"
#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "imaging/PictureFingerprint.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// The widths of the photo table's text columns that an import fills.
constexpr int kDirNameLength = 256;
// Both limits count QString length, the UTF-16 units that size() and left() measure.
constexpr int kFileNameLength = 80;
constexpr int kTextLength = 80;

} // namespace

// The registrant name is upper-cased once and written unchanged into every record.
CatalogueWriter::CatalogueWriter(Database& database, ImportValues values)
    : m_database(database), m_values(std::move(values)), m_registrant(database.userName().toUpper())
{
    Transaction tr(m_database);
    m_version = CatalogueVersion::read(m_database, tr);
    // Older catalogues leave m_hashes empty, so similarTo never finds a near picture and every
    // ready photo is inserted.
    if (m_version >= CatalogueVersion::kPictureFingerprints)
        m_hashes = PictureFingerprints::hashes(m_database, tr);
    // Filled only here; copies met later in the run are caught by the database lookup in write.
    if (keepsFileHashes())
        for (auto& [sha, id] : PictureFingerprints::fileHashes(m_database, tr))
            m_knownFiles.emplace(sha, id);
    tr.commit();
}

bool CatalogueWriter::keepsFileHashes() const
{
    return m_version >= CatalogueVersion::kFileHashes;
}

// The search starts at kSameWorkDistance + 1, so only distances up to kSameWorkDistance can win.
// Strict less-than keeps the first of equal distances, so distances 5, 3, 3 give the id paired
// with the first 3. Returns 0 when nothing is near, which write reads as no match.
int CatalogueWriter::similarTo(std::uint64_t hash) const
{
    int best = 0;
    int bestDistance = PictureFingerprint::kSameWorkDistance + 1;
    for (const auto& [id, other] : m_hashes) {
        const int d = PictureFingerprint::distance(hash, other);
        if (d < bestDistance) {
            bestDistance = d;
            best = id;
        }
    }
    return best;
}

ImportReport::Row CatalogueWriter::write(const PreparedPhoto& photo)
{
    ImportReport::Row row{photo.path, ImportReport::Outcome::Imported, 0, 0, {}};
    switch (photo.state) {
    case PreparedPhoto::State::Refused:
        row.outcome = ImportReport::Outcome::Refused;
        row.detail = photo.refusal;
        return row;
    case PreparedPhoto::State::Known:
        row.outcome = ImportReport::Outcome::AlreadyStored;
        row.recordId = photo.knownId;
        return row;
    case PreparedPhoto::State::Ready:
        break;
    }
    const QFileInfo info(photo.path);
    // The folder is measured in the native form that insert stores in DIRNAME; too long a name is
    // refused, not cut.
    if (QDir::toNativeSeparators(info.absolutePath()).size() > kDirNameLength ||
        info.fileName().size() > kFileNameLength) {
        row.outcome = ImportReport::Outcome::Refused;
        row.detail = ImportReport::nameTooLong();
        return row;
    }
    Transaction tr(m_database);
    if (keepsFileHashes()) {
        // Another copy of the file earlier in this run, or a member's import meanwhile.
        if (const auto stored = PictureFingerprints::photoOfFile(m_database, tr, photo.sha256)) {
            tr.commit();
            row.outcome = ImportReport::Outcome::AlreadyStored;
            row.recordId = *stored;
            return row;
        }
    }
    row.otherId = similarTo(photo.fingerprint.hash);
    // otherId stays set either way, so the report names the near picture whether or not this one
    // is inserted.
    if (row.otherId > 0) {
        row.outcome = m_values.importSimilar ? ImportReport::Outcome::Similar
                                             : ImportReport::Outcome::SimilarSkipped;
        // A skipped photo still commits the transaction, which only read, and keeps recordId 0.
        if (!m_values.importSimilar) {
            tr.commit();
            return row;
        }
    }
    row.recordId = insert(photo, tr);
    tr.commit();
    // Added after the commit, so later photos of this run are compared with this one too.
    m_hashes.emplace_back(row.recordId, photo.fingerprint.hash);
    if (photo.shotFromFile)
        row.detail = ImportReport::dateFromFile();
    return row;
}

int CatalogueWriter::insert(const PreparedPhoto& photo, Transaction& tr)
{
    SqlStatement id(m_database, tr);
    id.setSql(QStringLiteral("select gen_id(GEN_PHOTODIARY_ID, 1) from RDB$DATABASE"));
    id.execute();
    id.next();
    const int key = id.field(0).toInt();
    id.close();

    const QFileInfo info(photo.path);
    QVariantMap texts{
        {QStringLiteral("SATUEITI"), m_values.place},
        {QStringLiteral("SATUEISHA"), m_values.photographer},
        {QStringLiteral("THEME"), m_values.theme},
        {QStringLiteral("KEYWORD"), m_values.keyword},
        {QStringLiteral("MAKER"), photo.facts.maker.left(kTextLength)},
        {QStringLiteral("CAMERA"), photo.facts.model.left(kTextLength)},
        {QStringLiteral("DIRNAME"), QDir::toNativeSeparators(info.absolutePath())},
        {QStringLiteral("FILENAME"), info.fileName()},
    };
    SqlStatement st(m_database, tr);
    st.setSql(QStringLiteral(
        "insert into PHOTODIARY (TOUROKUID, SATUEIBI, SATUEITI, SATUEISHA, THEME, KEYWORD, MAKER, "
        "CAMERA, DIRNAME, FILENAME, GAZOU, HOZONBI, OUBOSAKUHINKA, REGISTRANT) values (:TOUROKUID, "
        ":SATUEIBI, :SATUEITI, :SATUEISHA, :THEME, :KEYWORD, :MAKER, :CAMERA, :DIRNAME, "
        ":FILENAME, :GAZOU, :HOZONBI, 0, :REGISTRANT)"));
    st.setParam(QStringLiteral("TOUROKUID"), key);
    st.setParam(QStringLiteral("SATUEIBI"), photo.shot);
    // Empty texts are bound as NULL; the key, dates, picture and registrant are bound separately
    // and never become NULL this way.
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        st.setParam(it.key(), it.value().toString().isEmpty() ? QVariant() : it.value());
    st.setParam(QStringLiteral("GAZOU"), photo.picture);
    st.setParam(QStringLiteral("HOZONBI"), QDate::currentDate());
    st.setParam(QStringLiteral("REGISTRANT"), m_registrant);
    st.execute();

    // The forms are folded from the same map, so they match the stored maker and model, already
    // cut to kTextLength.
    if (m_version >= CatalogueVersion::kSearchForms)
        PhotoSearchForms::store(m_database, tr, key,
                                PhotoSearchForms::foldedRow([&texts](const QString& column) {
                                    return texts.value(column).toString();
                                }));
    // With file hashes, the sha256 is stored beside the fingerprint. Otherwise the fingerprint is
    // stored alone if the version has fingerprints, and nothing is stored on older catalogues.
    if (keepsFileHashes())
        PictureFingerprints::store(m_database, tr, key, photo.fingerprint, photo.sha256);
    else if (m_version >= CatalogueVersion::kPictureFingerprints)
        PictureFingerprints::store(m_database, tr, key, photo.fingerprint);
    return key;
}
