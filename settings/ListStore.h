#pragma once

#include <QStringList>
#include <QVariantMap>
#include <vector>

class Table;

// Reads and writes a settings list (themes, photographers, the keywords of
// one theme) kept in a whole-table dataset as rows of a text column
// numbered by DISPORDER.
class ListStore
{
public:
    // A grid row that the database refused, and why.
    struct RefusedRow
    {
        int row; // counted from 0, as in the grid
        QString text;
        QString reason;
    };

    // The column's texts of the table's rows (as filtered), in DISPORDER
    // order, rows without one last; nothing while the table is closed.
    static QStringList load(Table& table, const QString& column);

    // Replaces the table's rows (as filtered) by the non-blank texts, each
    // with DISPORDER = its index in `texts`, the text unchanged and the
    // fixed values; then commits retaining. One unit: a failure other than a
    // refused row puts the catalogue back as it was before the save (the
    // table is read again) and throws. Rows the database refuses are left
    // out and returned; the others stay stored.
    static std::vector<RefusedRow> save(Table& table, const QString& column,
                                        const QStringList& texts, const QVariantMap& fixed = {});

    // The warning that names the refused rows.
    static QString refusedMessage(const std::vector<RefusedRow>& refused);

private:
    static void replaceRows(Table& table, const QString& column, const QStringList& texts,
                            const QVariantMap& fixed, std::vector<RefusedRow>& refused);
    static void undoSave(Table& table);
};
