#pragma once

#include "importing/ImportReport.h"
#include "importing/ImportValues.h"
#include "importing/PreparedPhoto.h"

#include <cstdint>
#include <utility>
#include <vector>

class Database;
class Transaction;

// The one writer of a folder import: each photo made ready becomes a record
// of its own, committed with its fingerprint and its file's hash, so a run
// stopped anywhere (even killed) leaves whole records and a later run skips
// them. Runs on the thread that owns the connection.
class CatalogueWriter
{
public:
    // Reads the catalogue's version and the hashes it keeps.
    CatalogueWriter(Database& database, ImportValues values);

    // The files the catalogue had when the writer began (the workers skip
    // them without decoding).
    const KnownFiles& knownFiles() const { return m_knownFiles; }
    // Whether the catalogue keeps file hashes (else every file is imported).
    bool keepsFileHashes() const;

    ImportReport::Row write(const PreparedPhoto& photo);

private:
    // The record of a near picture, if any.
    int similarTo(std::uint64_t hash) const;
    int insert(const PreparedPhoto& photo, Transaction& transaction);

    Database& m_database;
    ImportValues m_values;
    int m_version = 0;
    QString m_registrant;
    KnownFiles m_knownFiles;
    std::vector<std::pair<int, std::uint64_t>> m_hashes;
};
