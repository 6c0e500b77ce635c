#pragma once

#include "catalogue/PictureFingerprints.h"

#include <utility>
#include <vector>

class Database;
class Transaction;

// Which contest entries are the same work: pictures whose fingerprints are
// near (PictureFingerprint::sameWork), or photos imported from the same
// original file (DIRNAME and FILENAME).
namespace SameWork {

using Picture = PictureFingerprints::Stored;

bool same(const Picture& a, const Picture& b);

// The contest entries' pictures, each with its fingerprint: those still
// without one in the table have it made here (decoded on both cores).
// `catalogueVersion` says whether the entries have their own side table.
std::vector<Picture> entries(Database& db, Transaction& transaction, int catalogueVersion);

// The entries in `others` (not `posted` itself) that are the same work as `posted`.
std::vector<int> matches(const Picture& posted, const std::vector<Picture>& others);
// Every pair of entries that are the same work, each pair once, lower number first.
std::vector<std::pair<int, int>> pairs(const std::vector<Picture>& entries);

} // namespace SameWork
