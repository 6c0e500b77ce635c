/*
 * Gives typed access to one column of a DataSet: raw values come from the dataset by column, for
 * the current row or a given row, and are converted here. Blob columns hold BlobIds in the
 * dataset, and the text, bytes and value getters ask the dataset for the contents only when they
 * are used. Writes go through the dataset's setCurrentValue. normalized() and refusal() coerce and
 * check a value against the column's type, size and required flag. Display text applies the
 * field's display format to dates and timestamps.
 */
#include "data/Field.h"

#include "data/DataSet.h"
#include "data/DatabaseError.h"
#include "data/DateText.h"
#include "data/DisplayFormat.h"
#include "data/ValueRules.h"

namespace {

using Type = FieldInfo::Type;

[[noreturn]] void badValue(const Field& field, const QVariant& value)
{
    throw DatabaseError(ValueRules::badValueText(field.displayLabel(), value),
                        DatabaseError::Category::Constraint);
}

} // namespace

bool Field::isBlob() const
{
    return m_info.type == Type::Blob || m_info.type == Type::TextBlob;
}

int Field::size() const
{
    // Size in characters, for text columns only: 40 bytes at 4 bytes per character gives 10; other
    // types give 0.
    return m_info.type == Type::Text ? int(m_info.byteLength / m_info.bytesPerChar) : 0;
}

QString Field::refusal(const QVariant& value) const
{
    // Returns the message of the first rule broken, or an empty string when the value is accepted;
    // the length check applies only to QString values of text columns.
    if (required() && ValueRules::isEmpty(value))
        return ValueRules::missingText(displayLabel());
    if (size() > 0 && value.metaType().id() == QMetaType::QString &&
        ValueRules::tooLong(value.toString(), size()))
        return ValueRules::tooLongText(displayLabel(), size());
    return {};
}

bool Field::required() const
{
    // An explicit flag wins; otherwise a non-nullable column counts as required only when it comes
    // from a relation, so columns without one are never required.
    if (m_required)
        return *m_required;
    return !m_info.nullable && !m_info.relation.isEmpty();
}

QVariant Field::raw() const
{
    return m_dataSet.currentValue(m_column);
}

QVariant Field::rawAt(int row) const
{
    return m_dataSet.rowValue(row, m_column);
}

QVariant Field::valueOf(const QVariant& raw) const
{
    // Non-blob values pass through unchanged; blobs become their contents, text blobs as QString
    // and binary blobs as QByteArray, and a null id gives an invalid QVariant.
    if (!isBlob())
        return raw;
    if (isNullValue(raw))
        return {};
    if (m_info.type == Type::TextBlob)
        return textOf(raw);
    return bytesOf(raw);
}

QVariant Field::value() const
{
    return valueOf(raw());
}

QVariant Field::valueAt(int row) const
{
    return valueOf(rawAt(row));
}

QString Field::textAt(int row) const
{
    return textOf(rawAt(row));
}

QString Field::displayTextAt(int row, const QLocale& locale) const
{
    return displayTextOf(rawAt(row), locale);
}

QByteArray Field::bytesAt(int row) const
{
    return bytesOf(rawAt(row));
}

BlobSource Field::blobSource(qint64 readNowUpTo) const
{
    return m_dataSet.blobSource(raw(), readNowUpTo);
}

BlobSource Field::blobSourceAt(int row, qint64 readNowUpTo) const
{
    return m_dataSet.blobSource(rawAt(row), readNowUpTo);
}

QVariant Field::oldValue() const
{
    return m_dataSet.oldValue(m_column);
}

void Field::setValue(const QVariant& value)
{
    m_dataSet.setCurrentValue(*this, value);
}

bool Field::isNullValue(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return true;
    // A BlobId whose isNull() holds also counts as null, so a blob field with an empty id reads as
    // NULL.
    return v.metaType() == QMetaType::fromType<BlobId>() && v.value<BlobId>().isNull();
}

bool Field::isNull() const
{
    return isNullValue(raw());
}

QVariant Field::normalized(const QVariant& value) const
{
    if (value.isNull() || !value.isValid())
        return {};
    const bool isText = value.metaType().id() == QMetaType::QString;
    // An empty string clears any non-text field, e.g. an emptied date entry stores NULL instead of
    // failing to parse.
    if (isText && value.toString().isEmpty() && m_info.type != Type::Text &&
        m_info.type != Type::TextBlob)
        return {};
    // A BlobId is accepted only by blob fields, and is kept as is.
    if (value.metaType() == QMetaType::fromType<BlobId>()) {
        if (!isBlob())
            badValue(*this, value);
        return value;
    }
    bool ok = true;
    QVariant out;
    switch (m_info.type) {
    case Type::Text:
    case Type::TextBlob:
        out = value.metaType().id() == QMetaType::QByteArray
                  ? QString::fromUtf8(value.toByteArray())
                  : value.toString();
        break;
    case Type::Blob:
        out = value.metaType().id() == QMetaType::QString ? value.toString().toUtf8()
                                                          : value.toByteArray();
        break;
    case Type::Integer: {
        // Text is trimmed before parsing, so " 42 " is accepted; columns of up to 4 bytes hold
        // int, wider ones qlonglong.
        const qlonglong n =
            isText ? value.toString().trimmed().toLongLong(&ok) : value.toLongLong(&ok);
        out = m_info.byteLength <= 4 ? QVariant(int(n)) : QVariant::fromValue(n);
        break;
    }
    case Type::Float:
        out = isText ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
        break;
    case Type::Date: {
        const QDate d = DateText::toDateTime(value).date();
        ok = d.isValid();
        out = d;
        break;
    }
    case Type::Time: {
        const QTime t = value.metaType().id() == QMetaType::QTime
                            ? value.toTime()
                            : DateText::toDateTime(value).time();
        ok = t.isValid();
        out = t;
        break;
    }
    case Type::Timestamp: {
        const QDateTime dt = DateText::toDateTime(value);
        ok = dt.isValid();
        out = dt;
        break;
    }
    case Type::Boolean:
        // Boolean conversion never fails.
        out = value.toBool();
        break;
    case Type::Other:
        out = value;
        break;
    }
    if (!ok)
        badValue(*this, value);
    return out;
}

QString Field::textOf(const QVariant& raw) const
{
    switch (m_info.type) {
    case Type::TextBlob:
        return QString::fromUtf8(bytesOf(raw));
    case Type::Blob:
        // Binary blobs read as text map each byte to one Latin-1 character, so no byte is dropped
        // or refused.
        return QString::fromLatin1(bytesOf(raw));
    case Type::Date:
        return isNullValue(raw) ? QString() : raw.toDate().toString(DateText::dateFormat());
    case Type::Timestamp:
        return isNullValue(raw) ? QString() : raw.toDateTime().toString(DateText::dateTimeFormat());
    default:
        return raw.toString();
    }
}

QString Field::asString() const
{
    return textOf(raw());
}

int Field::asInteger() const
{
    return raw().toInt();
}

double Field::asFloat() const
{
    return raw().toDouble();
}

bool Field::asBoolean() const
{
    return raw().toBool();
}

QDateTime Field::dateTimeOf(const QVariant& v)
{
    if (v.isNull())
        return {};
    // A bare date becomes midnight of that day, so date columns can be read through asDateTime().
    return v.metaType().id() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0))
                                                 : v.toDateTime();
}

QDateTime Field::asDateTime() const
{
    return dateTimeOf(raw());
}

QDate Field::asDate() const
{
    return asDateTime().date();
}

QByteArray Field::bytesOf(const QVariant& raw) const
{
    if (!isBlob())
        return raw.toByteArray();
    return m_dataSet.blobContents(raw);
}

QByteArray Field::asBytes() const
{
    return bytesOf(raw());
}

BlobId Field::blobId() const
{
    const QVariant v = raw();
    return v.metaType() == QMetaType::fromType<BlobId>() ? v.value<BlobId>() : BlobId{};
}

QString Field::displayTextOf(const QVariant& raw, const QLocale& locale) const
{
    if (isNullValue(raw))
        return {};
    switch (m_info.type) {
    case Type::Date:
    case Type::Timestamp:
        // The field's own display format wins; without one the locale's short date or date-time
        // form is used.
        if (!m_displayFormat.isEmpty())
            return DisplayFormat::formatDateTime(m_displayFormat, dateTimeOf(raw), locale);
        if (m_info.type == Type::Date)
            return locale.toString(dateTimeOf(raw).date(), QLocale::ShortFormat);
        return locale.toString(dateTimeOf(raw), QLocale::ShortFormat);
    case Type::Blob:
        // Binary blobs are not read for display; they show a fixed placeholder.
        return QStringLiteral("(BLOB)");
    default:
        return textOf(raw);
    }
}

QString Field::displayText(const QLocale& locale) const
{
    return displayTextOf(raw(), locale);
}
