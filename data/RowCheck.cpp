#include "data/RowCheck.h"

#include "data/DatabaseError.h"
#include "data/SqlIdentifier.h"
#include "data/SqlStatement.h"

using SqlIdentifier::quoted;

QString RowCheck::conflictMessage()
{
    return QStringLiteral("このレコードは他のユーザーによって変更または削除されています。\r\n"
                          "最新の内容を読み込んでから、もう一度やり直してください。");
}

RowCheck RowCheck::build(const std::vector<FieldInfo>& columns)
{
    RowCheck check;
    QString relation;
    for (const FieldInfo& c : columns) {
        if (!c.relation.isEmpty()) {
            relation = c.relation;
            break;
        }
    }
    if (relation.isEmpty())
        return check;
    QStringList conditions;
    for (int i = 0; i < int(columns.size()); ++i) {
        const FieldInfo& c = columns[size_t(i)];
        if (c.relation != relation || c.origin.isEmpty())
            continue;
        // The row's address is reported as a column named DB_KEY.
        const QString column =
            c.origin == QLatin1String("DB_KEY") ? QStringLiteral("RDB$DB_KEY") : quoted(c.origin);
        // A blob parameter given the id we read compares the contents on the
        // server: the ids handed out are not stable from one fetch to the next.
        conditions << QStringLiteral("%1 is not distinct from :P%2")
                          .arg(column)
                          .arg(check.m_compared.size());
        check.m_compared.push_back(i);
    }
    if (conditions.isEmpty())
        return check;
    check.m_sql = QStringLiteral("select 1 from %1 where %2 for update with lock")
                      .arg(quoted(relation), conditions.join(QStringLiteral(" and ")));
    return check;
}

void RowCheck::verify(SqlStatement& statement, const QVariant* oldRow) const
{
    statement.setSql(m_sql);
    for (size_t p = 0; p < m_compared.size(); ++p)
        statement.setParam(QStringLiteral("P%1").arg(p), oldRow[m_compared[p]]);
    statement.execute();
    const bool found = statement.next();
    statement.close();
    if (!found)
        throw DatabaseError(conflictMessage(), DatabaseError::Category::Conflict);
}
