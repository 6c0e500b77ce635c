/*
 * Parses typed date text: blanks give empty, then a date with time to seconds, then to minutes,
 * then a date alone; anything else leaves date invalid.
 */
#include "controls/DateText.h"

#include <QDateTime>

DateText DateText::parse(const QString& text)
{
    DateText parsed;
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        parsed.empty = true;
        return parsed;
    }
    for (const char* format : {"yyyy/M/d H:m:s", "yyyy/M/d H:m"}) {
        const QDateTime when = QDateTime::fromString(t, QLatin1String(format));
        if (when.isValid()) {
            parsed.date = when.date();
            parsed.time = when.time();
            return parsed;
        }
    }
    parsed.date = QDate::fromString(t, QStringLiteral("yyyy/M/d"));
    return parsed;
}
