#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A plain single-table select taken apart at its top level:
// "select <items> from <source> [where <condition>] [order by <order>]".
// Anything else at the top level (group by, having, plan, rows, unions,
// joins, DISTINCT or FIRST) gives nothing: callers then run the select as
// it is written.
struct SelectText
{
    QStringList items;   // the select list, one entry an item, as written
    QString source;      // "from ..." up to the where or order by
    QString condition;   // the where clause's text without "where", or empty
    QStringList orderBy; // order by items as written, or empty

    static std::optional<SelectText> parse(const QString& text);
    // "from ... [where (condition) [and extra]]": the select's own rows,
    // narrowed by `extra` when it is given.
    QString sourceWhere(const QString& extra = {}) const;
};
