#pragma once

#include "data/FieldInfo.h"
#include "data/SelectText.h"

#include <QString>
#include <QStringList>
#include <vector>

// The statements that read a select's rows a window at a time, through an
// index on its order, instead of through one cursor over every row.
//
// A plan exists for a single-table select ordered by one column and the
// table's one-column primary key ("order by SATUEIBI, TOUROKUID"), or by the
// key alone. Windows are then read by position from either end
// ("rows :LXW_FROM to :LXW_TO"), or next to a row already read, anchored on
// that row's key (":LXW_KEY"): the anchor's own order value is looked up by
// the server, so values that do not survive the trip to the client exactly
// (timestamps finer than a millisecond) still anchor exactly. Every text
// keeps the select's own condition and parameters.
struct RowWindows
{
    QString relation;
    QStringList orderColumns;    // the table's column names, in order
    std::vector<int> orderCells; // cell of each order column
    int keyCell = -1;            // the primary key's cell
    bool wholeTable = false;     // the select has no condition

    QString countSql;      // rows of the select
    QString ascendingSql;  // rows :LXW_FROM to :LXW_TO counted from the first
    QString descendingSql; // the same counted from the last, last first
    QString afterSql;      // :LXW_COUNT rows after the row with key :LXW_KEY
    QString beforeSql;     // :LXW_COUNT rows before it, nearest first
    QString positionSql;   // how many rows come before the row with key :LXW_KEY
    // How many rows come after it, counting no further than kNearEnd.
    QString nearEndSql;
    static constexpr int kNearEnd = 500;

    bool isEmpty() const { return countSql.isEmpty(); }
    // The first row's key of those where each column is not distinct from
    // its parameter :LXW_Vn, in the select's order.
    QString findSql(const QStringList& columns) const;

    static RowWindows plan(const QString& selectText, const std::vector<FieldInfo>& columns,
                           const QStringList& primaryKey);

private:
    SelectText m_select;
};
