/*
 * Parses typed date text by trying the two date-and-time formats before the date-only one. It also
 * turns column values into a QDateTime, using midnight wherever no time was given.
 */
#include "data/DateText.h"

DateText DateText::parse(const QString& text)
{
    DateText parsed;
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        parsed.empty = true;
        return parsed;
    }
    // The one-letter fields accept both 2024/8/7 9:5 and 2024/08/07 09:05:00; the form with
    // seconds is tried first.
    for (const char* format : {"yyyy/M/d H:m:s", "yyyy/M/d H:m"}) {
        const QDateTime when = QDateTime::fromString(t, QLatin1String(format));
        if (when.isValid()) {
            parsed.date = when.date();
            parsed.time = when.time();
            return parsed;
        }
    }
    // Anything else must be a bare date; when it is not, date stays invalid and isNoDate reports
    // it.
    parsed.date = QDate::fromString(t, QStringLiteral("yyyy/M/d"));
    return parsed;
}

QDateTime DateText::toDateTime(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        // ISO text such as 2024-08-17T18:20:40 is tried before the typed forms.
        const QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
        if (iso.isValid())
            return iso;
        const DateText typed = parse(text);
        if (!typed.isDate())
            return {};
        return QDateTime(typed.date, typed.time.isValid() ? typed.time : QTime(0, 0));
    }
    default:
        // Other types, a QDateTime among them, are left to QVariant's own conversion.
        return value.toDateTime();
    }
}
