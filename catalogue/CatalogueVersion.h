#pragma once

#include <QString>

class Database;
class Transaction;

// The catalogue's version: which of the numbered, additive upgrade steps of
// schema/ it has. A catalogue without the version table has only the first
// schema (version 1). The programs read it and switch newer features on by it;
// only luxnote-catalogue changes it.
namespace CatalogueVersion {

// The first schema, kept as it is by every later version.
inline constexpr int kFirst = 1;
// The newest version this build knows; the upgrade steps reach exactly this.
inline constexpr int kNewest = 11;
// From this version the database keeps the photo table's row count.
inline constexpr int kKeptPhotoCount = 3;
// From this version the catalogue notes its last verified backup (BackupRecord).
inline constexpr int kBackupRecord = 4;
// From this version the photos' texts are kept in their search form (PhotoSearchForms).
inline constexpr int kSearchForms = 5;
// From this version the catalogue keeps spellings counted as one in a search (SearchSynonymList).
inline constexpr int kSynonyms = 6;
// From this version the photos' pictures have fingerprints (PictureFingerprints).
inline constexpr int kPictureFingerprints = 7;
// From this version the contest entries have a side table of their own (ContestEntryKeys).
inline constexpr int kContestEntryKeys = 8;
// From this version the database logs every change and posts an event (ChangeLog).
inline constexpr int kChangeLog = 9;
// From this version the server holds the ownership rules (ServerOwnership),
// deleted photos go to the bin (PhotoBin) and the catalogue keeps its days
// for the log and the bin (KeepDays).
inline constexpr int kPhotoBin = 10;
// From this version the catalogue keeps the SHA-256 of each imported photo's
// original file (PictureFingerprints), so a file is never imported twice.
inline constexpr int kFileHashes = 11;

// The one-row table that holds the version, readable by every user.
inline constexpr const char* kTable = "CATALOGUE_VERSION";

// Whether the version table exists (an upgrade has begun).
bool hasTable(Database& db);
// Reads the version in a short read-only transaction of its own. A missing
// table, or one whose row is not written yet, is version 1.
int read(Database& db);
// The same in the caller's transaction, with one statement (one round trip
// less per step of a slow link than the table check and the read apart).
int read(Database& db, Transaction& transaction);

// Luxnote's texts for a catalogue of another version than the newest.
QString olderNotice(int version);
QString newerWarning(int version);

} // namespace CatalogueVersion
