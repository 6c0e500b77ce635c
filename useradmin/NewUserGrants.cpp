#include "useradmin/NewUserGrants.h"

const QString NewUserGrants::InvalidNameWarning =
    QStringLiteral("このユーザー名は使用できません。\r\n"
                   "ユーザー名は英字で始め、英字・数字・「_」・「$」だけを使って\r\n"
                   "31文字以内で入力してください。");

const QString NewUserGrants::PublicNameWarning =
    QStringLiteral("PUBLIC はすべてのユーザーを表すため、ユーザー名には使用できません。");

namespace {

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
    QString name = userName.toUpper();
    name.replace(u'"', QLatin1String("\"\""));
    return u'"' + name + u'"';
}

QStringList NewUserGrants::statements(const QString& userName)
{
    const QString to = delimitedIdentifier(userName);
    QStringList list;
    for (const char* table : {"PHOTODIARY", "SATUEISHA", "THEME", "KEYWORD"})
        list << QStringLiteral("GRANT ALL ON %1 TO %2;").arg(QLatin1String(table), to);
    // Firebird 3 checks USAGE on generators: without it the new user could not
    // draw the id of a new photo record.
    list << QStringLiteral("GRANT USAGE ON SEQUENCE GEN_PHOTODIARY_ID TO %1;").arg(to);
    return list;
}
