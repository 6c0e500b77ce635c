/*
 * Scans a ToUnicode map line by line and rewrites four-digit destinations that are CJK radicals to
 * the ideograph that NFKC folds them to. Each line is matched on a trimmed Latin-1 copy. The
 * rewrite goes into the map's own bytes, which are found again by searching from the line's start.
 * Every replacement keeps four hex digits, so offsets worked out earlier on the same line stay
 * valid.
 */
#include "report/PdfTextMapFixer.h"

#include <QRegularExpression>
#include <QString>

namespace {
// The ideograph for a radical code point, or 0 when it has none.
char16_t ideographFor(char16_t unit)
{
    // These are the CJK Radicals Supplement and Kangxi Radicals blocks; for example, U+2F47 folds
    // under NFKC to U+65E5 (日).
    const bool radical = (unit >= 0x2E80 && unit <= 0x2EFF) || (unit >= 0x2F00 && unit <= 0x2FDF);
    if (!radical)
        return 0;
    // A radical with no compatibility decomposition comes back unchanged, and the code returns 0
    // for it.
    const QString folded = QString(QChar(unit)).normalized(QString::NormalizationForm_KC);
    if (folded.size() != 1 || folded[0].unicode() == unit)
        return 0;
    return folded[0].unicode();
}

// Rewrites one "<XXXX>" destination in place when it names a radical.
void fixDestination(QByteArray& map, qsizetype at)
{
    bool ok = false;
    const auto unit = static_cast<char16_t>(map.mid(at + 1, 4).toUInt(&ok, 16));
    // A field that is not hex fails toUInt, and the entry is kept as it is.
    if (!ok)
        return;
    if (const char16_t ideograph = ideographFor(unit))
        map.replace(at + 1, 4, QByteArray::number(ideograph, 16).toUpper().rightJustified(4, '0'));
}
} // namespace

// The destinations of the bfchar and bfrange sections are rewritten.
QByteArray PdfTextMapFixer::fixMap(QByteArray map)
{
    static const QRegularExpression single(QStringLiteral("^<([0-9A-Fa-f]+)> <([0-9A-Fa-f]{4})>$"));
    static const QRegularExpression range(
        QStringLiteral("^<([0-9A-Fa-f]+)> <([0-9A-Fa-f]+)> (\\[.*\\]|<[0-9A-Fa-f]+>)$"));
    qsizetype lineStart = 0;
    while (lineStart < map.size()) {
        qsizetype lineEnd = map.indexOf('\n', lineStart);
        if (lineEnd < 0)
            lineEnd = map.size();
        // Trimming removes the indentation and the carriage return of CRLF line endings before the
        // anchored patterns are matched.
        const QString line = QString::fromLatin1(map.mid(lineStart, lineEnd - lineStart)).trimmed();
        if (const auto m = range.match(line); m.hasMatch()) {
            const QString dest = m.captured(3);
            const qsizetype destAt = map.indexOf(dest.toLatin1(), lineStart);
            if (dest.startsWith('[')) {
                // An array: one destination per source code.
                for (qsizetype i = 0; i < dest.size(); ++i)
                    if (dest[i] == '<' && i + 5 < dest.size() && dest[i + 5] == '>')
                        fixDestination(map, destAt + i);
            } else if (m.captured(1) == m.captured(2) && dest.size() == 6) {
                fixDestination(map, destAt);
            }
        } else if (const auto s = single.match(line); s.hasMatch()) {
            fixDestination(map, map.indexOf('<', lineStart + 1));
        }
        lineStart = lineEnd + 1;
    }
    return map;
}
