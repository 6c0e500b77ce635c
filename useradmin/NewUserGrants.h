#pragma once

#include <QStringList>

class SchemaFacts;

// The rights a new user receives on the catalogue tables, and the check that
// a user name is one the server can take before anything is sent for it.
class NewUserGrants
{
public:
    static constexpr int MaxNameLength = 31;

    // The warning that refuses the name, or an empty text when the name is a
    // plain server user name: letters, digits, "_" and "$", starting with a
    // letter, at most 31 characters, and not PUBLIC.
    static QString refusal(const QString& userName);
    // The name as a delimited identifier in the form the server stores it:
    // upper case, in double quotes, an embedded double quote doubled.
    static QString delimitedIdentifier(const QString& userName);
    // The side tables of later catalogue versions that a member reads.
    struct SideTables
    {
        bool bin = false;       // the bin of deleted photos and its two procedures
        bool changeLog = false; // the change log and its changed fields
    };
    // The four table grants, in this order, then the use of the photo
    // generator; then reading the bin with the use of its restore and remove
    // procedures, and reading the change log, where the catalogue has them.
    // Nothing more: the bin and the log are written by the catalogue's
    // triggers and procedures alone.
    static QStringList statements(const QString& userName, SideTables present);
    static QStringList statements(const QString& userName)
    {
        return statements(userName, SideTables{});
    }
    static SideTables sideTablesOf(const SchemaFacts& facts);
    // A select of one number, with the parameter USER_NAME (the name as the
    // server stores it): how many of the rights below the user holds.
    static QString heldRightsSql();
    // The rights the grants give that the catalogue needs: select, insert,
    // update and delete on each table, and the use of the generator.
    static constexpr int NeededRights = 4 * 4 + 1;

    static const QString InvalidNameWarning;
    static const QString PublicNameWarning;
};
