#pragma once

#include "data/BlobId.h"
#include "data/BlobSource.h"
#include "data/FieldInfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

class DataSet;

// One field of a DataSet: a column of its select statement, with the settings
// the owner gives it (display label, display format, required flag, edit
// mask). It reads and writes the dataset's current record. A blob field holds
// the blob's id; its contents are read only when value(), asBytes() or
// asString() asks for them.
class Field
{
public:
    Field(DataSet& dataSet, const QString& name) : m_dataSet(dataSet), m_name(name) {}
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    DataSet& dataSet() const { return m_dataSet; }
    QString fieldName() const { return m_name; }
    // The column's type once the dataset has been opened.
    FieldInfo::Type dataType() const { return m_info.type; }
    bool isBlob() const;
    // Maximum length in characters of a text column, 0 for other kinds.
    int size() const;
    // What the user is told when a value of the record cannot be stored in
    // this field: required and empty ("撮影日が入力されていません。"), or a
    // text longer than the column ("「タイトル」は80文字までです。"); empty
    // when it can. The value as the record holds it (a blob as its id).
    QString refusal(const QVariant& value) const;

    // Required: the owner's setting, else NOT NULL of a table column.
    bool required() const;
    void setRequired(bool on) { m_required = on; }
    // The label shown to users; the field name when none was given.
    QString displayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    void setDisplayLabel(const QString& label) { m_label = label; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }
    QString editMask() const { return m_editMask; }
    void setEditMask(const QString& mask) { m_editMask = mask; }

    // Blobs give their contents: text for memos, bytes for binary blobs.
    QVariant value() const;
    // The value as last read from the database (blobs as their id).
    QVariant oldValue() const;
    // Needs the dataset in edit or insert state. A value of another kind is
    // converted to the field's type; an empty text clears a non-text field.
    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }
    bool isNull() const;

    QString asString() const;
    void setAsString(const QString& text) { setValue(text); }
    int asInteger() const;
    void setAsInteger(int v) { setValue(v); }
    double asFloat() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;
    QDate asDate() const;
    void setAsDateTime(const QDateTime& v) { setValue(v); }
    QByteArray asBytes() const;
    void setAsBytes(const QByteArray& bytes) { setValue(bytes); }
    // The stored blob's id; null when the field holds no stored blob
    // (empty, or changed and not yet posted).
    BlobId blobId() const;
    // The value as shown: dates through the display format, with the
    // locale's names; NULL as an empty text.
    QString displayText(const QLocale& locale = QLocale()) const;

    // The same of any row of the dataset, without moving to it (see
    // DataSet::rowValue).
    QVariant valueAt(int row) const;
    QString textAt(int row) const;
    QString displayTextAt(int row, const QLocale& locale = QLocale()) const;
    QByteArray bytesAt(int row) const;
    // A blob field's contents: read now when no longer than readNowUpTo,
    // otherwise to be read later on another thread.
    BlobSource blobSource(qint64 readNowUpTo) const;
    BlobSource blobSourceAt(int row, qint64 readNowUpTo) const;

    // Set by the dataset when it binds the field to a column of its select.
    void bind(const FieldInfo& info, int column)
    {
        m_info = info;
        m_column = column;
    }
    int column() const { return m_column; }
    const FieldInfo& info() const { return m_info; }
    // The value converted to this field's type, as the dataset stores it.
    QVariant normalized(const QVariant& value) const;

private:
    QVariant raw() const;
    QVariant rawAt(int row) const;
    static bool isNullValue(const QVariant& raw);
    QVariant valueOf(const QVariant& raw) const;
    QString textOf(const QVariant& raw) const;
    QString displayTextOf(const QVariant& raw, const QLocale& locale) const;
    QByteArray bytesOf(const QVariant& raw) const;
    static QDateTime dateTimeOf(const QVariant& raw);

    DataSet& m_dataSet;
    QString m_name;
    FieldInfo m_info;
    int m_column = -1;
    std::optional<bool> m_required;
    QString m_label;
    QString m_displayFormat;
    QString m_editMask;
};
