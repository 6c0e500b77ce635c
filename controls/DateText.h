#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// A date as the date editors and the list's date cells take it typed:
// "yyyy/M/d", optionally followed by "H:m" or "H:m:s".
struct DateText
{
    bool empty = false; // nothing but blanks
    QDate date;         // invalid when the text is no date
    QTime time;         // invalid when none was typed

    bool isDate() const { return date.isValid(); }
    // Something typed that is no date.
    bool isNoDate() const { return !empty && !isDate(); }

    static DateText parse(const QString& text);
};
