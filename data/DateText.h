#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

// Dates as text, both ways: what a user types into a date editor or a date
// cell ("yyyy/M/d", optionally followed by "H:m" or "H:m:s"), and how a date
// or a timestamp is written for editing, which reads back the same.
struct DateText
{
    bool empty = false; // nothing but blanks
    QDate date;         // invalid when the text is no date
    QTime time;         // invalid when none was typed

    bool isDate() const { return date.isValid(); }
    // Something typed that is no date.
    bool isNoDate() const { return !empty && !isDate(); }

    static DateText parse(const QString& text);

    // A value given for a date, time or timestamp column: a date (at
    // midnight), a date and time, or a text as typed (see parse) or in ISO
    // 8601 ("2024-08-17T18:20:40"). Invalid when it is none of these.
    static QDateTime toDateTime(const QVariant& value);

    // A date written for editing: "2024/08/17".
    static QString dateFormat() { return QStringLiteral("yyyy/MM/dd"); }
    // A date and time written for editing: "2024/08/17 18:20:40".
    static QString dateTimeFormat() { return QStringLiteral("yyyy/MM/dd HH:mm:ss"); }
};
