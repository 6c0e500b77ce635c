#pragma once

#include "data/BlobSource.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

class DataSet;
class Field;

// A grid's view of a dataset's own rows: the rows the dataset has fetched, in
// its order, read without moving its current record (the record being edited
// or inserted from its edit buffer, an inserted record as the row after the
// last). Pictures and memos come through the dataset's one blob cache. Passes
// on the dataset's row signals as rowsChanged().
class GridRows : public QObject
{
    Q_OBJECT

public:
    explicit GridRows(QObject* parent = nullptr);
    ~GridRows() override;

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return m_dataSet; }

    // Rows known so far (the inserted record included), counted up to
    // `wanted` first; the rows themselves are read only when shown.
    int count(int wanted = 0);
    // Makes records first..last readable before they are drawn.
    void prepare(int first, int last);

    // What a row's picture is: its stored blob's id, or a hash of bytes not
    // yet posted. Equal keys mean the same picture, whatever the row.
    QVariant pictureKey(int row, const QString& field);
    QVariant value(int row, const QString& field);
    QString displayText(int row, const QString& field);
    // Contents of a blob field (read from the database when not cached).
    QByteArray bytes(int row, const QString& field);
    // The same, to be read later on another thread.
    // The picture's bytes now when no longer than readNowUpTo, else a source
    // to read off the UI thread.
    BlobSource blobSource(int row, const QString& field, qint64 readNowUpTo);
    // The row of the dataset's current record, -1 when there is none.
    int currentRow() const;
    // Makes the row's record the dataset's current record (posting a
    // pending one first; a rule's refusal reaches the caller).
    bool makeCurrent(int row);

signals:
    // The rows were read anew (row -1) or one row came, went or changed.
    void rowsChanged(int row);

private:
    Field* field(const QString& name) const;

    QPointer<DataSet> m_dataSet;
};
