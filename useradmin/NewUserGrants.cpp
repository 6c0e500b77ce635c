#include "useradmin/NewUserGrants.h"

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

QStringList NewUserGrants::statements(const QString& userName)
{
    const QString to = delimitedIdentifier(userName);
    QStringList list;
    for (const char* table : Tables)
        list << QStringLiteral("GRANT ALL ON %1 TO %2;").arg(QLatin1String(table), to);
    // Firebird 3 checks USAGE on generators: without it the new user could not
    // draw the id of a new photo record.
    list << QStringLiteral("GRANT USAGE ON SEQUENCE %1 TO %2;").arg(QLatin1String(Generator), to);
    return list;
}

const QStringList& NewUserGrants::readOnlyTables()
{
    static const QStringList tables{QStringLiteral("CHANGE_LOG"),
                                    QStringLiteral("CHANGE_LOG_FIELD")};
    return tables;
}

QString NewUserGrants::readOnlyGrant(const QString& userName, const QString& table)
{
    return QStringLiteral("GRANT SELECT ON %1 TO %2;").arg(table, delimitedIdentifier(userName));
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
