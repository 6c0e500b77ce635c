/*
 * Maps one message buffer laid out by the server's metadata to QVariants and back. The constructor
 * copies each column's type, offsets and descriptive FieldInfo into a Slot and sizes the buffer to
 * the message length. get() and set() then work only on that buffer at those offsets, with the
 * null indicator handled first. Dates and times pass through the client utility's encoders, blobs
 * travel as their two-part ids, and text as UTF-8 unless the column's character set is octets,
 * which stays raw bytes.
 */
#include "data/FbMessage.h"

#include "data/BlobIo.h"
#include "data/DatabaseError.h"
#include "data/DateText.h"
#include "data/Transaction.h"
#include "data/ValueRules.h"

#include <QDateTime>
#include <cmath>
#include <cstring>
#include <ibase.h>

namespace {

constexpr unsigned kOctets = 1;

// Integer columns with a negative scale, e.g. NUMERIC(9,2) held as SQL_LONG with scale -2, are
// reported as Float because get() returns them as doubles.
FieldInfo::Type typeOf(unsigned sqlType, unsigned subType, int scale)
{
    switch (sqlType) {
    case SQL_TEXT:
    case SQL_VARYING:
        return FieldInfo::Type::Text;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return scale < 0 ? FieldInfo::Type::Float : FieldInfo::Type::Integer;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FieldInfo::Type::Float;
    case SQL_TYPE_DATE:
        return FieldInfo::Type::Date;
    case SQL_TYPE_TIME:
        return FieldInfo::Type::Time;
    case SQL_TIMESTAMP:
        return FieldInfo::Type::Timestamp;
    case SQL_BLOB:
        // Sub-type 1 is a text blob; every other sub-type is a binary Blob.
        return subType == 1 ? FieldInfo::Type::TextBlob : FieldInfo::Type::Blob;
    case SQL_BOOLEAN:
        return FieldInfo::Type::Boolean;
    default:
        return FieldInfo::Type::Other;
    }
}

// memcpy rather than a pointer cast, so offsets in the byte buffer need not suit T's alignment.
template <class T> T load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T> void store(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

QDate decodeDate(ISC_DATE d)
{
    unsigned y, m, day;
    fbUtil()->decodeDate(d, &y, &m, &day);
    return QDate(int(y), int(m), int(day));
}

QTime decodeTime(ISC_TIME t)
{
    unsigned h, m, s, frac;
    fbUtil()->decodeTime(t, &h, &m, &s, &frac);
    // The client gives the fraction in tenths of a millisecond; dividing by 10 keeps milliseconds
    // and drops the last digit, e.g. 1234 becomes 123 ms.
    return QTime(int(h), int(m), int(s), int(frac / 10));
}

ISC_DATE encodeDate(QDate d)
{
    return fbUtil()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
}

ISC_TIME encodeTime(QTime t)
{
    // The reverse scaling: 123 ms are written as 1230.
    return fbUtil()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                unsigned(t.msec() * 10));
}

[[noreturn]] void badValue(const FieldInfo& info, const QVariant& v)
{
    throw DatabaseError(ValueRules::badValueText(info.name, v),
                        DatabaseError::Category::Constraint);
}

} // namespace

FbMessage::FbMessage(Firebird::IMessageMetadata* metadata) : m_metadata(metadata)
{
    fbCall([&] {
        FbStatus st;
        const unsigned n = metadata->getCount(&st);
        m_fields.reserve(n);
        for (unsigned i = 0; i < n; ++i) {
            Slot s;
            s.sqlType = metadata->getType(&st, i);
            s.subType = static_cast<unsigned>(metadata->getSubType(&st, i));
            s.charSet = metadata->getCharSet(&st, i);
            s.offset = metadata->getOffset(&st, i);
            s.nullOffset = metadata->getNullOffset(&st, i);
            s.info.origin = QString::fromUtf8(metadata->getField(&st, i));
            s.info.relation = QString::fromUtf8(metadata->getRelation(&st, i));
            s.info.name = QString::fromUtf8(metadata->getAlias(&st, i));
            // Prefers the alias; an empty alias falls back to the field name.
            if (s.info.name.isEmpty())
                s.info.name = QString::fromUtf8(metadata->getField(&st, i));
            s.info.scale = metadata->getScale(&st, i);
            s.info.byteLength = metadata->getLength(&st, i);
            s.info.nullable = metadata->isNullable(&st, i);
            s.info.type = typeOf(s.sqlType, s.subType, s.info.scale);
            // Used to turn byte lengths into character counts for messages and sizes: 3 and 4 as
            // noted, 1 for every other set.
            s.info.bytesPerChar = metadata->getCharSet(&st, i) == 3   ? 3 // UNICODE_FSS
                                  : metadata->getCharSet(&st, i) == 4 ? 4 // UTF8
                                                                      : 1;
            m_fields.push_back(s);
        }
        // Zero-filled; every value and null indicator lives in this buffer at the offsets recorded
        // above.
        m_buffer.assign(metadata->getMessageLength(&st), 0);
    });
}

QVariant FbMessage::get(unsigned i) const
{
    const Slot& s = m_fields.at(i);
    // A non-zero null indicator means SQL NULL and gives an invalid QVariant whatever the value
    // bytes hold.
    if (load<short>(m_buffer.data() + s.nullOffset))
        return {};
    const unsigned char* p = m_buffer.data() + s.offset;
    switch (s.sqlType) {
    case SQL_TEXT: {
        const auto* c = reinterpret_cast<const char*>(p);
        // Fixed-length text is returned at its full byte length, trailing padding spaces included.
        if (s.charSet == kOctets)
            return QByteArray(c, s.info.byteLength);
        return QString::fromUtf8(c, s.info.byteLength);
    }
    case SQL_VARYING: {
        // A varying value starts with a 16-bit length followed by that many bytes.
        const unsigned short len = load<unsigned short>(p);
        const auto* c = reinterpret_cast<const char*>(p + 2);
        if (s.charSet == kOctets)
            return QByteArray(c, len);
        return QString::fromUtf8(c, len);
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const qint64 raw = s.sqlType == SQL_SHORT  ? load<qint16>(p)
                           : s.sqlType == SQL_LONG ? load<qint32>(p)
                                                   : load<qint64>(p);
        // A negative scale shifts the decimal point: raw 12345 with scale -2 becomes 123.45 as a
        // double.
        if (s.info.scale < 0)
            return double(raw) * std::pow(10.0, s.info.scale);
        // Unscaled SMALLINT and INTEGER come back as int, BIGINT as qlonglong.
        if (s.sqlType == SQL_INT64)
            return QVariant::fromValue<qlonglong>(raw);
        return int(raw);
    }
    case SQL_FLOAT:
        return double(load<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return load<double>(p);
    case SQL_TYPE_DATE:
        return decodeDate(load<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        return decodeTime(load<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto ts = load<ISC_TIMESTAMP>(p);
        return QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
    }
    case SQL_BLOB: {
        const auto q = load<ISC_QUAD>(p);
        // No blob contents are read here: the value is the blob id, turned into contents only when
        // a reader asks.
        return QVariant::fromValue(BlobId{q.gds_quad_high, q.gds_quad_low});
    }
    case SQL_BOOLEAN:
        return load<unsigned char>(p) != 0;
    default:
        return {};
    }
}

void FbMessage::set(unsigned i, const QVariant& value, Transaction& transaction)
{
    Slot& s = m_fields.at(i);
    unsigned char* p = m_buffer.data() + s.offset;
    // The indicator is -1 for NULL and 0 for a value; on NULL the value bytes are left as they
    // were.
    const bool isNull = value.isNull() || !value.isValid();
    store<short>(m_buffer.data() + s.nullOffset, isNull ? -1 : 0);
    if (isNull)
        return;
    bool ok = true;
    switch (s.sqlType) {
    case SQL_TEXT:
    case SQL_VARYING: {
        // A QByteArray is stored as given; anything else is converted to text and encoded as
        // UTF-8.
        const QByteArray bytes = value.metaType().id() == QMetaType::QByteArray
                                     ? value.toByteArray()
                                     : value.toString().toUtf8();
        // Only a guard of the buffer: the fields of a dataset have refused a
        // text too long by its characters before a post gets here (see
        // ValueRules), and the server checks the characters of what fits.
        if (unsigned(bytes.size()) > s.info.byteLength)
            throw DatabaseError(
                ValueRules::tooLongText(s.info.name, int(s.info.byteLength / s.info.bytesPerChar)),
                DatabaseError::Category::Constraint);
        if (s.sqlType == SQL_VARYING) {
            store<unsigned short>(p, static_cast<unsigned short>(bytes.size()));
            std::memcpy(p + 2, bytes.constData(), size_t(bytes.size()));
        } else {
            // CHAR columns are space-padded to their full length first: "ab" in a 5-byte column
            // becomes "ab   ".
            std::memset(p, ' ', s.info.byteLength);
            std::memcpy(p, bytes.constData(), size_t(bytes.size()));
        }
        break;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        qint64 raw;
        if (s.info.scale < 0)
            raw = std::llround(value.toDouble(&ok) * std::pow(10.0, -s.info.scale));
        else
            raw = value.toLongLong(&ok);
        if (!ok)
            badValue(s.info, value);
        if (s.sqlType == SQL_SHORT)
            store<qint16>(p, static_cast<qint16>(raw));
        else if (s.sqlType == SQL_LONG)
            store<qint32>(p, static_cast<qint32>(raw));
        else
            store<qint64>(p, raw);
        break;
    }
    case SQL_FLOAT:
        store<float>(p, value.toFloat(&ok));
        break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        store<double>(p, value.toDouble(&ok));
        break;
    case SQL_TYPE_DATE: {
        // Text and other forms are parsed by DateText; an invalid result is reported through
        // badValue after the switch.
        const QDate d = DateText::toDateTime(value).date();
        ok = d.isValid();
        if (ok)
            store<ISC_DATE>(p, encodeDate(d));
        break;
    }
    case SQL_TYPE_TIME: {
        // A QTime is taken as is; other values go through the date-time parser and keep only the
        // time part.
        const QTime t = value.metaType().id() == QMetaType::QTime
                            ? value.toTime()
                            : DateText::toDateTime(value).time();
        ok = t.isValid();
        if (ok)
            store<ISC_TIME>(p, encodeTime(t));
        break;
    }
    case SQL_TIMESTAMP: {
        const QDateTime dt = DateText::toDateTime(value);
        ok = dt.isValid();
        if (ok)
            store<ISC_TIMESTAMP>(p, ISC_TIMESTAMP{encodeDate(dt.date()), encodeTime(dt.time())});
        break;
    }
    case SQL_BLOB: {
        BlobId id;
        // Only a value that is exactly a BlobId is stored as an id; bytes or text are first
        // written as a new blob in the transaction and that blob's id is stored.
        if (value.canConvert<BlobId>() && value.metaType() == QMetaType::fromType<BlobId>())
            id = value.value<BlobId>();
        else if (value.metaType().id() == QMetaType::QByteArray)
            id = BlobIo::write(transaction, value.toByteArray());
        else
            id = BlobIo::write(transaction, value.toString().toUtf8());
        store<ISC_QUAD>(p, ISC_QUAD{id.high, id.low});
        break;
    }
    case SQL_BOOLEAN:
        // Every QVariant converts to bool, so a boolean never fails here.
        store<unsigned char>(p, value.toBool() ? 1 : 0);
        break;
    default:
        // Types with no mapping refuse every non-null value.
        ok = false;
    }
    // Every failed conversion ends here with a Constraint error naming the column.
    if (!ok)
        badValue(s.info, value);
}
