/*
 * Maps a settings list between a QStringList and table rows that hold a text column and a
 * DISPORDER number. load reads all rows, sorts them by DISPORDER and returns their texts. save
 * runs replaceRows inside a savepoint of the table's transaction; undoSave rolls any failure back
 * to that point before it is rethrown. Rows the database refuses one at a time are cancelled and
 * collected, and refusedMessage turns them into the warning text.
 */
#include "settings/ListStore.h"

#include "catalogue/ServerOwnership.h"
#include "data/DatabaseError.h"
#include "data/SqlStatement.h"
#include "data/Table.h"
#include "data/Transaction.h"

#include <algorithm>
#include <climits>

namespace {

const QString kOrder = QStringLiteral("DISPORDER");

void runSql(Table& table, const QString& sql)
{
    // Runs on the table's own transaction, so the savepoint belongs to the same unit as the rows.
    SqlStatement statement(table.database(), table.transaction());
    statement.setSql(sql);
    statement.execute();
}

} // namespace

QStringList ListStore::load(Table& table, const QString& column)
{
    if (!table.isActive())
        return {};
    const Field* text = table.fieldByName(column);
    const Field* order = table.fieldByName(kOrder);
    struct Row
    {
        QVariant order;
        QString text;
    };
    std::vector<Row> rows;
    // Fetches every row so that rowsFetched covers the whole table.
    table.fetchRowsUntil(INT_MAX);
    for (int r = 0; r < table.rowsFetched(); ++r)
        rows.push_back({order->valueAt(r), text->textAt(r)});
    // stable_sort keeps the fetch order among equal numbers, and a null DISPORDER sorts after any
    // number: orders 2, null, 0 give the texts in the order 0, 2, null.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.order.isNull() || b.order.isNull())
            return !a.order.isNull() && b.order.isNull();
        return a.order.toInt() < b.order.toInt();
    });
    QStringList texts;
    for (const Row& row : rows)
        texts << row.text;
    return texts;
}

std::vector<ListStore::RefusedRow> ListStore::save(Table& table, const QString& column,
                                                   const QStringList& texts,
                                                   const QVariantMap& fixed)
{
    if (!table.isActive())
        throw DatabaseError(QStringLiteral("データベースに接続されていません。"),
                            DatabaseError::Category::Connection);
    Transaction& transaction = table.transaction();
    // The savepoint needs a started transaction.
    transaction.ensureStarted();
    // Work posted before the save (the card's) is not part of the unit: a
    // failure goes back to this point only.
    runSql(table, QStringLiteral("SAVEPOINT LIST_SAVE"));
    std::vector<RefusedRow> refused;
    try {
        replaceRows(table, column, texts, fixed, refused);
        // Reached when replaceRows did not throw; refused rows do not stop the commit.
        transaction.commitRetaining();
    } catch (...) {
        undoSave(table);
        throw;
    }
    return refused;
}

void ListStore::replaceRows(Table& table, const QString& column, const QStringList& texts,
                            const QVariantMap& fixed, std::vector<RefusedRow>& refused)
{
    // Drops any record being edited before the rows are deleted.
    table.cancel();
    // Deletes through the dataset, so only the rows that the filter shows are removed.
    while (!table.isEmpty()) {
        table.first();
        table.deleteRecord();
    }
    for (int r = 0; r < texts.size(); ++r) {
        const QString& text = texts[r];
        // Blank and whitespace-only texts are skipped but still use up their index, so DISPORDER
        // can have gaps: texts "a", "", "b" store 0 and 2.
        if (text.trimmed().isEmpty())
            continue;
        table.append();
        table.fieldByName(kOrder)->setAsInteger(r);
        table.fieldByName(column)->setAsString(text);
        // The fixed values, such as a keyword list's THEME, go into every new row.
        for (auto value = fixed.begin(); value != fixed.end(); ++value)
            table.fieldByName(value.key())->setValue(value.value());
        try {
            table.post();
        } catch (const DatabaseError& e) {
            // A row the database refuses ends that row only; losing the
            // connection, or the right to change the list, ends the save.
            if (e.category() == DatabaseError::Category::Connection ||
                ServerOwnership::refusalOf(e) != ServerOwnership::Refusal::None)
                throw;
            // The refused record is cancelled so that the next append starts clean.
            table.cancel();
            refused.push_back({r, text, e.message()});
        }
    }
}

// Each step is tried on its own: a failed rollback still lets the table be reopened, and neither
// failure replaces the exception that save rethrows.
void ListStore::undoSave(Table& table)
{
    table.cancel();
    try {
        runSql(table, QStringLiteral("ROLLBACK TO SAVEPOINT LIST_SAVE"));
    } catch (const DatabaseError& e) {
        // The connection is gone, and the server drops the unfinished
        // work with it.
        qWarning("Rolling back the list save failed: %s", e.what());
    }
    try {
        table.close();
        table.open();
    } catch (const DatabaseError& e) {
        qWarning("Reading the list again failed: %s", e.what());
    }
}

QString ListStore::refusedMessage(const std::vector<RefusedRow>& refused)
{
    QStringList lines{QStringLiteral("次の行は保存できませんでした。")};
    for (const RefusedRow& row : refused)
        lines << QStringLiteral("%1行目「%2」：%3").arg(row.row + 1).arg(row.text, row.reason);
    return lines.join(QStringLiteral("\r\n"));
}
