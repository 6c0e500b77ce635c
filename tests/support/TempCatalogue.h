#pragma once

#include "catalogue/CatalogueVersion.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class Database;

// A fresh catalogue in a temporary folder, opened with the embedded engine,
// removed with the fixture; at the newest version unless an older one is asked.
class TempCatalogue
{
public:
    explicit TempCatalogue(bool demo = false, int version = CatalogueVersion::kNewest);

    QString path() const { return m_path; }
    // Parameters as the program sets them, for the given user.
    static QStringList params(const QString& user = QStringLiteral("SYSDBA"));
    // An open attachment to the catalogue as the given user.
    std::unique_ptr<Database> open(const QString& user = QStringLiteral("SYSDBA")) const;
    // What the administration tool gives a new user: every right on the four
    // tables, and the use of the photo generator; and, on a catalogue with
    // the bin, reading it and the use of its two procedures.
    void grantAll(const QString& user) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    int m_version;
};
