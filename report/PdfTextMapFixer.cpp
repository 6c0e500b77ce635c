#include "report/PdfTextMapFixer.h"

#include <QRegularExpression>
#include <QString>

namespace {
// The ideograph for a radical code point, or 0 when it has none.
char16_t ideographFor(char16_t unit)
{
    const bool radical = (unit >= 0x2E80 && unit <= 0x2EFF) || (unit >= 0x2F00 && unit <= 0x2FDF);
    if (!radical)
        return 0;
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
    if (!ok)
        return;
    if (const char16_t ideograph = ideographFor(unit))
        map.replace(at + 1, 4, QByteArray::number(ideograph, 16).toUpper().rightJustified(4, '0'));
}

// Fixes the destinations of the bfchar and bfrange sections of one CMap.
QByteArray fixMap(QByteArray map)
{
    static const QRegularExpression single(QStringLiteral("^<([0-9A-Fa-f]+)> <([0-9A-Fa-f]{4})>$"));
    static const QRegularExpression range(
        QStringLiteral("^<([0-9A-Fa-f]+)> <([0-9A-Fa-f]+)> (\\[.*\\]|<[0-9A-Fa-f]+>)$"));
    qsizetype lineStart = 0;
    while (lineStart < map.size()) {
        qsizetype lineEnd = map.indexOf('\n', lineStart);
        if (lineEnd < 0)
            lineEnd = map.size();
        const QString line = QString::fromLatin1(map.mid(lineStart, lineEnd - lineStart)).trimmed();
        if (const auto m = range.match(line); m.hasMatch()) {
            const QString dest = m.captured(3);
            const qsizetype destAt = lineStart + map.mid(lineStart).indexOf(dest.toLatin1());
            if (dest.startsWith('[')) {
                // An array: one destination per source code.
                for (qsizetype i = 0; i < dest.size(); ++i)
                    if (dest[i] == '<' && i + 5 < dest.size() && dest[i + 5] == '>')
                        fixDestination(map, destAt + i);
            } else if (m.captured(1) == m.captured(2) && dest.size() == 6) {
                fixDestination(map, destAt);
            }
        } else if (const auto s = single.match(line); s.hasMatch()) {
            fixDestination(map, lineStart + map.mid(lineStart).indexOf('<', 1));
        }
        lineStart = lineEnd + 1;
    }
    return map;
}
} // namespace

QByteArray PdfTextMapFixer::fix(const QByteArray& pdf)
{
    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    static const QRegularExpression length(QStringLiteral("^<< /Length (\\d+) >>$"));
    QByteArray out = pdf;
    const QString text = QString::fromLatin1(pdf);
    for (auto it = toUnicode.globalMatch(text); it.hasNext();) {
        const QByteArray header = "\n" + it.next().captured(1).toLatin1() + " 0 obj\n";
        const qsizetype objectAt = pdf.indexOf(header);
        if (objectAt < 0)
            continue;
        const qsizetype dictAt = objectAt + header.size();
        const qsizetype streamAt = pdf.indexOf("\nstream\n", dictAt);
        if (streamAt < 0)
            continue;
        // Only plain streams with a direct length, as the writer makes them.
        const auto m = length.match(QString::fromLatin1(pdf.mid(dictAt, streamAt - dictAt)));
        if (!m.hasMatch())
            continue;
        const qsizetype dataAt = streamAt + 8;
        const qsizetype size = m.captured(1).toLongLong();
        if (dataAt + size > pdf.size())
            continue;
        const QByteArray fixed = fixMap(pdf.mid(dataAt, size));
        if (fixed.size() == size && fixed.contains("begincmap"))
            out.replace(dataAt, size, fixed);
    }
    return out;
}
