/*
 * Builds, from a select's text, the statements that let a select ordered through an index be read
 * a window at a time. plan() accepts only an order of one or two plain ascending columns of one
 * table, neither nullable nor blob, ending with the table's one-column primary key; anything else
 * gives an empty RowWindows. The key at the end makes the order total, so a row's place is the
 * count of rows before it. Rows after or before an anchor key are then read without an offset.
 * findSql() reuses the parsed select kept by plan().
 */
#include "data/RowWindows.h"

#include "data/DeferredBlobs.h"
#include "data/SqlIdentifier.h"

namespace {

using SqlIdentifier::quoted;

// "SATUEIBI", "p.SATUEIBI" or "SATUEIBI asc": the column's name, upper case;
// empty for anything else (descending, collations, expressions).
QString orderColumn(const QString& item)
{
    // Example: "p.SATUEIBI  ASC" simplifies to two words and drops "ASC"; the part after the last
    // dot then gives "SATUEIBI". "X desc" stays two words and gives empty.
    QStringList words = item.simplified().split(u' ');
    if (words.size() == 2 &&
        (words[1].compare(QLatin1String("asc"), Qt::CaseInsensitive) == 0 ||
         words[1].compare(QLatin1String("ascending"), Qt::CaseInsensitive) == 0))
        words.removeLast();
    if (words.size() != 1)
        return {};
    QString name = words[0].section(u'.', -1);
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'$'))
            return {};
    return name.toUpper();
}

} // namespace

RowWindows RowWindows::plan(const QString& selectText, const std::vector<FieldInfo>& columns,
                            const QStringList& primaryKey)
{
    RowWindows none;
    const auto select = SelectText::parse(selectText);
    if (!select || select->orderBy.isEmpty() || select->orderBy.size() > 2 ||
        primaryKey.size() != 1 || select->items.size() != qsizetype(columns.size()))
        return none;
    RowWindows plan;
    plan.relation = DeferredBlobs::relationOf(columns);
    if (plan.relation.isEmpty())
        return none;
    for (const QString& item : select->orderBy) {
        const QString name = orderColumn(item);
        int cell = -1;
        // The name is matched by origin among the columns of the plan's relation only. An empty
        // name (descending, expression) finds no cell and ends the plan.
        for (int c = 0; c < int(columns.size()) && cell < 0; ++c)
            if (!name.isEmpty() && columns[size_t(c)].relation == plan.relation &&
                columns[size_t(c)].origin == name)
                cell = c;
        // The after/before conditions compare order values, and a null fails every comparison, so
        // such a row would never be reached. Blob columns are refused as order columns.
        if (cell < 0 || columns[size_t(cell)].nullable ||
            columns[size_t(cell)].type == FieldInfo::Type::Blob ||
            columns[size_t(cell)].type == FieldInfo::Type::TextBlob)
            return none;
        plan.orderColumns << name;
        plan.orderCells.push_back(cell);
    }
    // The key last breaks every tie, so each row has exactly one place. "order by SATUEIBI" alone
    // plans nothing.
    if (plan.orderColumns.constLast() != primaryKey.constFirst())
        return none;
    plan.keyCell = plan.orderCells.back();
    plan.m_select = *select;
    plan.wholeTable = select->condition.isEmpty();

    const QString items = QStringLiteral("select ") + select->items.join(QStringLiteral(", "));
    const QString key = quoted(primaryKey.constFirst());
    QStringList ascending, descending;
    for (const QString& c : plan.orderColumns) {
        ascending << quoted(c);
        descending << quoted(c) + QStringLiteral(" desc");
    }
    const QString orderUp = QStringLiteral("\norder by ") + ascending.join(QStringLiteral(", "));
    const QString orderDown = QStringLiteral("\norder by ") + descending.join(QStringLiteral(", "));
    // Rows after or before the anchor in the order. The first column's
    // bound on its own lets the index start at the anchor.
    QString after, before;
    // With the key as the only order column, the bound compares the key alone.
    if (plan.orderColumns.size() == 1) {
        after = QStringLiteral("%1 > :LXW_KEY").arg(key);
        before = QStringLiteral("%1 < :LXW_KEY").arg(key);
    } else {
        const QString first = quoted(plan.orderColumns.constFirst());
        const QString anchor = QStringLiteral("(select %1 from %2 where %3 = :LXW_KEY)")
                                   .arg(first, quoted(plan.relation), key);
        // Order by A, ID with the anchor at A=5, ID=10: a row at A=5, ID=12 is after it, A=6, ID=1
        // is after it, and A=5, ID=3 is not.
        after = QStringLiteral("%1 >= %2 and (%1 > %2 or %3 > :LXW_KEY)").arg(first, anchor, key);
        before = QStringLiteral("%1 <= %2 and (%1 < %2 or %3 < :LXW_KEY)").arg(first, anchor, key);
    }
    plan.countSql = QStringLiteral("select count(*) ") + select->sourceWhere();
    plan.ascendingSql = items + u'\n' + select->sourceWhere() + orderUp +
                        QStringLiteral("\nrows :LXW_FROM to :LXW_TO");
    plan.descendingSql = items + u'\n' + select->sourceWhere() + orderDown +
                         QStringLiteral("\nrows :LXW_FROM to :LXW_TO");
    plan.afterSql =
        items + u'\n' + select->sourceWhere(after) + orderUp + QStringLiteral("\nrows :LXW_COUNT");
    plan.beforeSql = items + u'\n' + select->sourceWhere(before) + orderDown +
                     QStringLiteral("\nrows :LXW_COUNT");
    // The count of rows before the key's row is that row's zero-based position in the order.
    plan.positionSql = QStringLiteral("select count(*) ") + select->sourceWhere(before);
    // Counts at most kNearEnd rows after the anchor, so nearness to the end is known without
    // counting the rest.
    plan.nearEndSql =
        QStringLiteral("select count(*) from (select first %1 1 as LXW_ONE ").arg(kNearEnd) +
        select->sourceWhere(after) + u')';
    return plan;
}

QString RowWindows::findSql(const QStringList& columns) const
{
    QStringList conditions;
    for (qsizetype i = 0; i < columns.size(); ++i)
        conditions << QStringLiteral("%1 is not distinct from :LXW_V%2")
                          .arg(quoted(columns[i].toUpper()))
                          .arg(i);
    QStringList ascending;
    for (const QString& c : orderColumns)
        ascending << quoted(c);
    // Selects the key of the first matching row in the order, reading one row at most.
    return QStringLiteral("select %1 ").arg(quoted(orderColumns.constLast())) +
           m_select.sourceWhere(conditions.join(QStringLiteral(" and "))) +
           QStringLiteral("\norder by ") + ascending.join(QStringLiteral(", ")) +
           QStringLiteral("\nrows 1");
}
