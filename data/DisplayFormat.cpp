/*
 * Renders a date-time through a format string in one pass. Quoted runs are copied as they stand
 * and non-letters pass through. Each run of one repeated letter, in either case, becomes a token
 * whose run length picks a width or a name form. The only state carried from one token to the next
 * is the previous token, which lets "m" mean minutes after an hour. Names and whole dates come
 * from the given locale.
 */
#include "data/DisplayFormat.h"

namespace {

// Zero-pads to at least width digits but never cuts a wider value: number(7, 2) gives "07",
// number(2024, 2) gives "2024".
QString number(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

QString DisplayFormat::formatDateTime(const QString& format, const QDateTime& value,
                                      const QLocale& locale)
{
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    // Starts as a space so that an "m" at the very start is a month.
    QChar lastToken = u' ';
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = format[i];
        // A quote with no closing partner takes the rest of the format as literal text: for "hh'x"
        // indexOf gives -1, stop becomes n, "x" is copied and the loop ends.
        if (c == u'\'' || c == u'"') {
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        QChar token = c.toUpper();
        if (token.unicode() < 'A' || token.unicode() > 'Z') {
            out += c;
            ++i;
            continue;
        }
        // Counts the run of the same letter, ignoring case: in "yyyy/m" the Y token gets count 4
        // and i is left on '/'.
        qsizetype count = 1;
        while (i + count < n && format[i + count].toUpper() == token)
            ++count;
        i += count;
        // As in the notation's origin, "m" right after an hour token (with
        // only separators between) stands for the minute.
        if (token == u'M' && lastToken == u'H')
            token = u'N';
        // Only letter tokens update lastToken, so separators between "hh" and "mm" keep the hour
        // in place; any other letter in between ends it.
        lastToken = token;
        switch (token.unicode()) {
        case 'Y':
            // One or two y's give a two-digit year (2024 becomes "24"); three or more give four
            // digits.
            out += count <= 2 ? number(date.year() % 100, 2) : number(date.year(), 4);
            break;
        case 'M':
            if (count == 1)
                out += QString::number(date.month());
            else if (count == 2)
                out += number(date.month(), 2);
            else
                out += locale.monthName(date.month(),
                                        count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        // Five d's give the locale's short date, six or more its long date.
        case 'D':
            if (count == 1)
                out += QString::number(date.day());
            else if (count == 2)
                out += number(date.day(), 2);
            else if (count == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (count == 4)
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else
                out +=
                    locale.toString(date, count == 5 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case 'H':
            out += count == 1 ? QString::number(time.hour()) : number(time.hour(), 2);
            break;
        case 'N':
            out += count == 1 ? QString::number(time.minute()) : number(time.minute(), 2);
            break;
        case 'S':
            out += count == 1 ? QString::number(time.second()) : number(time.second(), 2);
            break;
        // One z prints milliseconds unpadded (5 gives "5"); two or more pad to three digits
        // ("005").
        case 'Z':
            out += count == 1 ? QString::number(time.msec()) : number(time.msec(), 3);
            break;
        // A run of any other letter, such as "tt", is copied back from the format in its original
        // case, and it still becomes lastToken, so an "m" right after it is a month.
        default:
            out += format.mid(i - count, count);
            break;
        }
    }
    return out;
}
