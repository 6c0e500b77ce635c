#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The rows a report walks. The walk is first(), then next() until eof(); like
// a database cursor, next() on the last row sets eof() and stays on that row,
// so a report leaves the data on its last record. The report never closes it.
class ReportData
{
public:
    virtual ~ReportData() = default;

    // The name templates use, e.g. "frxDBDataset1".
    virtual QString name() const = 0;
    // The fields in the order a designer lists them.
    virtual QStringList fieldNames() const = 0;
    // True for fields that hold picture bytes rather than text.
    virtual bool isPictureField(const QString& field) const = 0;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;

    // The current row's field as printed (its display format applied).
    virtual QString displayText(const QString& field) const = 0;
    // Where the walk stands, counted from 0; a prepared report names a
    // record's picture by this row and reads it only when it draws it.
    virtual int row() const = 0;
    // A row's field as bytes (pictures); empty when there is no such row or field.
    virtual QByteArray bytes(int row, const QString& field) const = 0;
};
