#pragma once

#include <QStringList>

class Database;
class Transaction;

// The catalogue's list of spellings counted as the same in a search
// (SearchSynonyms), from catalogue version 6: one group a row of the table
// SEARCHSYNONYM, numbered by DISPORDER like the other settings lists. Every
// member reads it; only SYSDBA (the owner) writes it, on the settings window.
namespace SearchSynonymList {

inline constexpr const char* kTable = "SEARCHSYNONYM";
inline constexpr const char* kColumn = "SYNONYMS";
inline constexpr const char* kOrderIndex = "SEARCHSYNONYM_DISPORDER_IDX";

// The upgrade step's statements: the table, its index and its grant.
QStringList createStatements();

// The groups' lines in their order, read in the caller's transaction.
QStringList read(Database& db, Transaction& transaction);

} // namespace SearchSynonymList
