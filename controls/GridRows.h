#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <memory>

class DataSet;
class Field;

// Read access to the rows of a dataset for a grid, without moving the
// dataset's current record. The rows come from a second, read-only cursor
// on the same select and transaction, fetched as far as the grid asks;
// blob contents are read only for the rows asked for. Rows are matched to the
// dataset's records by a key field (by position when no key is set). The
// current record while edited or inserted is read from the dataset itself;
// a record being inserted is shown as an extra last row.
class GridRows : public QObject
{
    Q_OBJECT

public:
    explicit GridRows(QObject* parent = nullptr);
    ~GridRows() override;

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return m_dataSet; }
    void setKeyField(const QString& name) { m_keyField = name; }
    QString keyField() const { return m_keyField; }

    // Opens the read cursor again (after a post, delete, reopen).
    void reload();
    // Rows known so far (the inserted record included); fetches up to
    // `wanted` rows first.
    int count(int wanted = 0);
    bool allFetched() const;

    QVariant key(int row);
    QVariant value(int row, const QString& field);
    QString displayText(int row, const QString& field);
    // Contents of a blob field (read from the database when not cached).
    QByteArray bytes(int row, const QString& field);
    // The row of the dataset's current record, -1 when there is none.
    int currentRow();
    // Makes the row's record the dataset's current record.
    bool makeCurrent(int row);
    bool isInsertRow(int row);

private:
    bool ensureReader();
    bool inserting() const;
    bool isCurrent(int row);
    bool moveTo(int row);
    Field* fieldAt(int row, const QString& field);

    QPointer<DataSet> m_dataSet;
    std::unique_ptr<DataSet> m_reader;
    QString m_keyField;
    int m_known = 0; // rows known to exist in the reader
    bool m_complete = false;
};
