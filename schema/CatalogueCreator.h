#pragma once

#include "catalogue/CatalogueVersion.h"

#include <QString>
#include <QStringList>

// Creates an empty catalogue database: the tables, indices and generator of
// the photo catalogue (catalogue.sql, version 1), then the upgrade steps up to
// the version asked for. The programs themselves never create one.
class CatalogueCreator
{
public:
    struct Target
    {
        QString database; // connection string or local path (embedded engine)
        QString user = QStringLiteral("SYSDBA");
        QString password; // empty for the embedded engine
    };

    // The first schema's statements, as catalogue.sql has them.
    static QStringList schemaStatements();
    // An older version is for trying the upgrade on.
    static void create(const Target& target, int version = CatalogueVersion::kNewest);
    // Connection parameters for working on the target as its creator.
    static QStringList connectionParams(const Target& target);
};
