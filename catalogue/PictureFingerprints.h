#pragma once

#include "data/BlobSource.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class Database;
class Transaction;

// The photos' picture fingerprints (imaging's PictureFingerprint), kept in the
// side table PHOTODIARY_FINGERPRINT: at most one row per photo, keyed by
// TOUROKUID, with the length of the stored picture it was made from, and
// (from the file-hash step on) the SHA-256 of the original file the photo
// was imported from, looked up through an index.
// Triggers drop a photo's fingerprint when its picture (or key) changes and
// its row when the photo is deleted, whoever writes, so a fingerprint there
// always belongs to the picture the photo has now; the file's hash outlives a
// change of the picture (a turned photo still came from that file). The
// program adds the rows: when it posts a photo, when it imports one, and in
// the background for the photos that lack one.
namespace PictureFingerprints {

inline constexpr const char* kTable = "PHOTODIARY_FINGERPRINT";

// The upgrade step's statements: the table with its grants (each committed
// on its own, safe to run again), then the triggers.
QStringList prepareStatements();
QStringList createStatements();
// The file-hash step: the column and the fingerprint's columns made optional
// (each committed on its own, safe to run again), then the index and the
// trigger that keeps the hash when the picture changes.
QStringList fileHashPrepareStatements();
QStringList fileHashStatements();

struct Fingerprint
{
    std::uint64_t hash = 0;
    qint64 pictureLength = 0;
};

// The fingerprint of a stored picture; nothing for no picture or one that is
// no readable JPEG (such a photo simply has no fingerprint).
std::optional<Fingerprint> of(const QByteArray& picture);

// Whether the photo has its fingerprint, in the caller's transaction.
bool has(Database& db, Transaction& transaction, int id);
// Stores the fingerprint of the photo, in the caller's transaction, if the
// photo's picture still has the length it was made from (a picture replaced
// meanwhile is left without one, to be made again); true when stored.
bool store(Database& db, Transaction& transaction, int id, const Fingerprint& fingerprint);
// The same with the SHA-256 (64 hexadecimal digits) of the file the photo's
// picture was made from; for a catalogue with the file-hash step.
bool store(Database& db, Transaction& transaction, int id, const Fingerprint& fingerprint,
           const QString& fileSha256);

// The photo imported from a file with this SHA-256, if any (through the index).
std::optional<int> photoOfFile(Database& db, Transaction& transaction, const QString& fileSha256);
// Every file hash kept, with its photo.
std::vector<std::pair<QString, int>> fileHashes(Database& db, Transaction& transaction);
// Every fingerprint kept, with its photo.
std::vector<std::pair<int, std::uint64_t>> hashes(Database& db, Transaction& transaction);

// A photo without a fingerprint, and where to read its picture.
struct Pending
{
    int id = 0;
    BlobSource picture;
};
// Up to `limit` photos with a picture and no fingerprint whose number is
// above `afterId`, in order of number; their pictures are read in
// `transaction`, which must stay active until they are.
std::vector<Pending> pending(Database& db, Transaction& transaction, int afterId, int limit);
// How many photos with a picture have no fingerprint.
int pendingCount(Database& db, Transaction& transaction);

// A photo's fingerprint and the original file it was imported from.
struct Stored
{
    int id = 0;
    std::optional<std::uint64_t> hash; // nothing while it has none
    QString dirName;
    QString fileName;
    std::optional<BlobSource> picture; // for a photo without one, to be read in the transaction
};
// The fingerprints of the photos that meet `photoCondition`, SQL over the
// photo table aliased P: a constant of the program, never a user's text.
// The transaction must stay active while the pictures of those without a
// fingerprint are read.
std::vector<Stored> read(Database& db, Transaction& transaction, const QString& photoCondition);
// The same for the contest entries, found through their own side table
// (ContestEntryKeys), which a catalogue has from kContestEntryKeys on.
std::vector<Stored> readEntries(Database& db, Transaction& transaction);

} // namespace PictureFingerprints
