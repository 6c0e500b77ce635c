#pragma once

#include <QString>

class Database;

// The record counts of the catalogue's four tables and its version: what a
// restored or read-back catalogue is reported with.
struct CatalogueCounts
{
    qint64 photos = 0;
    qint64 themes = 0;
    qint64 photographers = 0;
    qint64 keywords = 0;
    int version = 0;

    // Counts in one snapshot.
    static CatalogueCounts read(Database& db);
    // "photos 1234, themes 5, photographers 6, keywords 7; catalogue version 4"
    QString describe() const;
};
