#include "contests/SameWork.h"

#include "catalogue/CatalogueVersion.h"
#include "catalogue/FingerprintBatch.h"
#include "imaging/PictureFingerprint.h"

#include <QDir>
#include <unordered_map>

namespace SameWork {

namespace {

// The original file's folder as one comparable path: as Windows writes it or
// as a Unix path, any case (Windows paths are compared so).
QString folderOf(const QString& dirName)
{
    QString dir = QDir::fromNativeSeparators(dirName.trimmed()).replace(u'\\', u'/');
    dir = QDir::cleanPath(dir);
    return dir == QLatin1String(".") ? QString() : dir.toCaseFolded();
}

// What two pictures are compared by. The folder is compared only for the
// same file name, which few entries share.
struct Key
{
    std::optional<std::uint64_t> hash;
    QString file;
    const QString* dirName;

    explicit Key(const Picture& p)
        : hash(p.hash), file(p.fileName.trimmed().toCaseFolded()), dirName(&p.dirName)
    {
    }
    bool sameAs(const Key& other) const
    {
        if (hash && other.hash && PictureFingerprint::sameWork(*hash, *other.hash))
            return true;
        return !file.isEmpty() && file == other.file &&
               folderOf(*dirName) == folderOf(*other.dirName);
    }
};

} // namespace

bool same(const Picture& a, const Picture& b)
{
    return Key(a).sameAs(Key(b));
}

std::vector<Picture> entries(Database& db, Transaction& transaction, int catalogueVersion)
{
    std::vector<Picture> all =
        catalogueVersion >= CatalogueVersion::kContestEntryKeys
            ? PictureFingerprints::readEntries(db, transaction)
            : PictureFingerprints::read(db, transaction, QStringLiteral("P.OUBOSAKUHINKA = 1"));
    std::vector<PictureFingerprints::Pending> missing;
    std::unordered_map<int, size_t> where;
    for (size_t i = 0; i < all.size(); ++i)
        if (!all[i].hash && all[i].picture) {
            missing.push_back({all[i].id, *all[i].picture});
            where[all[i].id] = i;
        }
    if (missing.empty())
        return all;
    // Only used here: the background fills the table, and a row written
    // here could meet its uncommitted one.
    for (const FingerprintBatch::Made& made : FingerprintBatch::compute(missing))
        if (made.fingerprint)
            all[where[made.id]].hash = made.fingerprint->hash;
    return all;
}

std::vector<int> matches(const Picture& posted, const std::vector<Picture>& others)
{
    const Key key(posted);
    std::vector<int> out;
    for (const Picture& other : others)
        if (other.id != posted.id && key.sameAs(Key(other)))
            out.push_back(other.id);
    return out;
}

std::vector<std::pair<int, int>> pairs(const std::vector<Picture>& entries)
{
    std::vector<Key> keys;
    keys.reserve(entries.size());
    for (const Picture& p : entries)
        keys.emplace_back(p);
    std::vector<std::pair<int, int>> out;
    for (size_t a = 0; a < entries.size(); ++a)
        for (size_t b = a + 1; b < entries.size(); ++b)
            if (keys[a].sameAs(keys[b]))
                out.emplace_back(std::min(entries[a].id, entries[b].id),
                                 std::max(entries[a].id, entries[b].id));
    return out;
}

} // namespace SameWork
