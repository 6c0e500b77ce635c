/*
 * Scans statement text one character at a time, copying it into sql. Each ":NAME" becomes "?" and
 * its name is recorded in upper case, so ":id and :Id" yields two entries, both "ID". Quoted
 * strings, quoted identifiers and comments are copied whole, so a colon inside them is never taken
 * for a parameter.
 */
#include "data/NamedParams.h"

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

} // namespace

NamedParams NamedParams::parse(const QString& text)
{
    NamedParams out;
    out.sql.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // Quoted strings, quoted identifiers and comments pass unchanged.
        if (c == u'\'' || c == u'"') {
            const qsizetype end = text.indexOf(c, i + 1);
            // An unterminated quote runs to the end of the text. i is set to the last copied
            // character because the loop increments it.
            const qsizetype stop = end < 0 ? n : end + 1;
            out.sql += text.mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            const qsizetype end = text.indexOf(u'\n', i);
            // A line comment stops before its newline, which the next pass copies as an ordinary
            // character.
            const qsizetype stop = end < 0 ? n : end;
            out.sql += text.mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out.sql += text.mid(i, stop - i);
            i = stop - 1;
        } else if (c == u':' && i + 1 < n && (text[i + 1].isLetter() || text[i + 1] == u'_')) {
            qsizetype j = i + 1;
            // Later name characters may be digits or $, so ":P2" gives the name "P2".
            while (j < n && isNameChar(text[j]))
                ++j;
            out.names << text.mid(i + 1, j - i - 1).toUpper();
            out.sql += u'?';
            i = j - 1;
        } else {
            out.sql += c;
        }
    }
    return out;
}
