/*
 * Hooks the photo dataset's before-post step. check lets entersAnew decide whether the post makes
 * a new entry, then fingerprints the posted picture and compares it with the stored entries
 * through SameWork. It asks the user with one line per match and aborts the post on No.
 */
#include "contests/SameWorkGuard.h"

#include "catalogue/PictureFingerprints.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "contests/ContestEntries.h"
#include "contests/SameWork.h"
#include "data/AbortOperation.h"
#include "data/DataSet.h"
#include "prompt/Prompter.h"

namespace {

const QString kEntry = QStringLiteral("OUBOSAKUHINKA");
const QString kContest = QStringLiteral("OUBOSAKI");

bool isEntry(const QVariant& flag)
{
    return !flag.isNull() && flag.toInt() == 1;
}

} // namespace

SameWorkGuard::SameWorkGuard(TDTMPhotoDiary& dataModule) : m_dm(dataModule)
{
    // The destructor clears this hook again, so it never calls into a destroyed guard.
    m_dm.IBDataSetPhotoDiary.setBeforePost([this](DataSet& ds) { check(ds); });
}

SameWorkGuard::~SameWorkGuard()
{
    m_dm.IBDataSetPhotoDiary.setBeforePost({});
}

bool SameWorkGuard::entersAnew(DataSet& photos)
{
    const Field* flag = photos.fieldByName(kEntry);
    // A null flag counts as not an entry. A record that was already an entry counts only when its
    // contest changes, compared with spaces trimmed.
    if (!isEntry(flag->value()))
        return false;
    if (photos.state() == DataSet::State::Insert || !isEntry(flag->oldValue()))
        return true;
    const Field* contest = photos.fieldByName(kContest);
    return contest->value().toString().trimmed() != contest->oldValue().toString().trimmed();
}

QString SameWorkGuard::describe(const ContestEntry& entry)
{
    return QStringLiteral("%1　「%2」　締切 %3　登録者 %4")
        .arg(entry.contest, entry.title,
             entry.closing.isValid() ? entry.closing.toString(QStringLiteral("yyyy/MM/dd"))
                                     : QStringLiteral("なし"),
             entry.registrant);
}

void SameWorkGuard::check(DataSet& photos)
{
    if (!m_dm.keepsFingerprints() || !entersAnew(photos))
        return;
    PictureFingerprints::Stored posted;
    posted.id = photos.fieldByName(QStringLiteral("TOUROKUID"))->asInteger();
    posted.dirName = photos.fieldByName(QStringLiteral("DIRNAME"))->asString();
    posted.fileName = photos.fieldByName(QStringLiteral("FILENAME"))->asString();
    // With no fingerprint from the GAZOU bytes there is no hash, and matching falls back on file
    // name and folder.
    if (const auto made =
            PictureFingerprints::of(photos.fieldByName(QStringLiteral("GAZOU"))->asBytes()))
        posted.hash = made->hash;

    Database& db = m_dm.IBDbPhotoDiary;
    Transaction& tr = m_dm.IBTranPhotoDiary;
    // The stored entries may include this record; matches skips it by id.
    const std::vector<int> same =
        SameWork::matches(posted, SameWork::entries(db, tr, m_dm.catalogueVersion()));
    if (same.empty())
        return;
    QStringList lines;
    for (const ContestEntry& entry : ContestEntries::withIds(db, tr, same))
        lines << describe(entry);
    if (!m_dm.prompter().confirm(question() + QStringLiteral("\r\n\r\n") +
                                 lines.join(QStringLiteral("\r\n"))))
        throw AbortOperation();
}
