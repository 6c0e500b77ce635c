#pragma once

#include <QString>
#include <QStringList>

// Creates an empty catalogue database: the tables, indices and generator of
// the photo catalogue. The programs themselves never create one.
class CatalogueCreator
{
public:
    struct Target
    {
        QString database; // connection string or local path (embedded engine)
        QString user = QStringLiteral("SYSDBA");
        QString password; // empty for the embedded engine
    };

    static QStringList schemaStatements();
    static void create(const Target& target);
    // Connection parameters for working on the target as its creator.
    static QStringList connectionParams(const Target& target);
};
