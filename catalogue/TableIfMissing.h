#pragma once

#include <QString>

// A statement that creates a side table unless it is there already, so that
// an upgrade step can run again over a half-finished earlier run. `table`
// and `create` are constants of this program, never user text.
inline QString createTableIfMissing(const QString& table, const QString& create)
{
    return QStringLiteral("execute block as begin "
                          "if (not exists(select 1 from RDB$RELATIONS "
                          "where RDB$RELATION_NAME = '%1')) then execute statement '%2'; end")
        .arg(table, create);
}
