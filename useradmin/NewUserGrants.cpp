#include "useradmin/NewUserGrants.h"

#include "data/SchemaFacts.h"
#include "data/SqlIdentifier.h"

const QString NewUserGrants::InvalidNameWarning =
    QStringLiteral("このユーザー名は使用できません。\r\n"
                   "ユーザー名は英字で始め、英字・数字・「_」・「$」だけを使って\r\n"
                   "31文字以内で入力してください。");

const QString NewUserGrants::PublicNameWarning =
    QStringLiteral("PUBLIC はすべてのユーザーを表すため、ユーザー名には使用できません。");

namespace {

constexpr const char* Tables[] = {"PHOTODIARY", "SATUEISHA", "THEME", "KEYWORD"};
constexpr const char* Generator = "GEN_PHOTODIARY_ID";
// The catalogue's names for them (catalogue/PhotoBin.h and the change log's
// owner); Wardenix reads no more of the catalogue's code than these names.
constexpr const char* BinTable = "PHOTODIARY_BIN";
constexpr const char* BinProcedures[] = {"PHOTODIARY_BIN_RESTORE", "PHOTODIARY_BIN_REMOVE"};
constexpr const char* ChangeLogTables[] = {"CHANGE_LOG", "CHANGE_LOG_FIELD"};

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

QString NewUserGrants::refusal(const QString& userName)
{
    if (userName.isEmpty() || userName.size() > MaxNameLength || !isAsciiLetter(userName[0]))
        return InvalidNameWarning;
    for (QChar c : userName) {
        if (!isAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'_' && c != u'$')
            return InvalidNameWarning;
    }
    // A grant to PUBLIC reaches every user, quoted or not.
    if (userName.compare(QLatin1String("PUBLIC"), Qt::CaseInsensitive) == 0)
        return PublicNameWarning;
    return {};
}

QString NewUserGrants::delimitedIdentifier(const QString& userName)
{
    return SqlIdentifier::quoted(userName.toUpper());
}

QStringList NewUserGrants::statements(const QString& userName, SideTables present)
{
    const QString to = delimitedIdentifier(userName);
    QStringList list;
    for (const char* table : Tables)
        list << QStringLiteral("GRANT ALL ON %1 TO %2;").arg(QLatin1String(table), to);
    // Firebird 3 checks USAGE on generators: without it the new user could not
    // draw the id of a new photo record.
    list << QStringLiteral("GRANT USAGE ON SEQUENCE %1 TO %2;").arg(QLatin1String(Generator), to);
    if (present.bin) {
        list << QStringLiteral("GRANT SELECT ON %1 TO %2;").arg(QLatin1String(BinTable), to);
        for (const char* procedure : BinProcedures)
            list << QStringLiteral("GRANT EXECUTE ON PROCEDURE %1 TO %2;")
                        .arg(QLatin1String(procedure), to);
    }
    if (present.changeLog)
        for (const char* table : ChangeLogTables)
            list << QStringLiteral("GRANT SELECT ON %1 TO %2;").arg(QLatin1String(table), to);
    return list;
}

NewUserGrants::SideTables NewUserGrants::sideTablesOf(const SchemaFacts& facts)
{
    return {facts.hasRelation(QLatin1String(BinTable)),
            facts.hasRelation(QLatin1String(ChangeLogTables[0]))};
}

QString NewUserGrants::heldRightsSql()
{
    QStringList tables;
    for (const char* table : Tables)
        tables << QStringLiteral("'%1'").arg(QLatin1String(table));
    // The same right granted by two grantors has two rows: count each once.
    return QStringLiteral(
               "SELECT COUNT(DISTINCT TRIM(RDB$RELATION_NAME) || '.' || RDB$PRIVILEGE) "
               "FROM RDB$USER_PRIVILEGES WHERE RDB$USER = :USER_NAME AND RDB$USER_TYPE = 8 AND "
               "((RDB$RELATION_NAME IN (%1) AND RDB$PRIVILEGE IN ('S', 'I', 'U', 'D')) OR "
               "(RDB$RELATION_NAME = '%2' AND RDB$PRIVILEGE = 'G'))")
        .arg(tables.join(QStringLiteral(", ")), QLatin1String(Generator));
}
