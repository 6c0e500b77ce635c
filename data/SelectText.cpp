/*
 * Takes a select apart in one left-to-right scan that skips quoted text and counts brackets, so
 * only top-level keywords mark clauses. findMarks finds from, where and order and flags words that
 * make the select too complex. parse then cuts the text between those marks, and splitList breaks
 * the pieces at top-level commas.
 */
#include "data/SelectText.h"

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// True only when the word stands alone, with no name character right before or after it, so
// "fromage" and "x_from" do not match; case is ignored.
bool keywordAt(const QString& text, qsizetype i, QLatin1String word)
{
    if (i > 0 && isNameChar(text[i - 1]))
        return false;
    if (text.mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype end = i + word.size();
    return end >= text.size() || !isNameChar(text[end]);
}

// Where the top-level keywords of a select start, outside quotes and brackets.
struct Marks
{
    qsizetype from = -1;
    qsizetype where = -1;
    qsizetype orderBy = -1;
    QList<qsizetype> commas; // in the select list
    bool refused = false;
};

Marks findMarks(const QString& text, qsizetype start)
{
    static const QLatin1String refusedWords[] = {
        QLatin1String("group"),  QLatin1String("having"), QLatin1String("plan"),
        QLatin1String("rows"),   QLatin1String("union"),  QLatin1String("join"),
        QLatin1String("offset"), QLatin1String("fetch"),  QLatin1String("for")};
    Marks marks;
    int depth = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        // A quote runs to the next identical character. A doubled quote inside simply ends one
        // skip and starts the next. An unclosed quote refuses the whole text.
        if (c == u'\'' || c == u'"') {
            const qsizetype end = text.indexOf(c, i + 1);
            if (end < 0) {
                marks.refused = true;
                return marks;
            }
            i = end;
            continue;
        }
        if (c == u'(') {
            ++depth;
            continue;
        }
        if (c == u')') {
            --depth;
            continue;
        }
        // Only the first character of a top-level name is tried, so keywords never match inside
        // names or bracketed subqueries.
        if (depth != 0 || !isNameChar(c) || (i > 0 && isNameChar(text[i - 1])))
            continue;
        // Until from is found, nothing else is looked for, so words in the select list are neither
        // marks nor refused.
        if (marks.from < 0) {
            if (c == u',')
                continue;
            if (keywordAt(text, i, QLatin1String("from")))
                marks.from = i;
            continue;
        }
        // A where that comes after order by is not taken as the clause. Any refused word, wherever
        // it stands after from, sets refused.
        if (marks.where < 0 && marks.orderBy < 0 && keywordAt(text, i, QLatin1String("where"))) {
            marks.where = i;
            continue;
        }
        if (marks.orderBy < 0 && keywordAt(text, i, QLatin1String("order"))) {
            marks.orderBy = i;
            continue;
        }
        for (const QLatin1String& word : refusedWords)
            if (keywordAt(text, i, word))
                marks.refused = true;
    }
    return marks;
}

// Splits at top-level commas.
QStringList splitList(const QString& text)
{
    QStringList parts;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = text.indexOf(c, i + 1);
            i = end < 0 ? text.size() : end;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && c == u',') {
            parts << text.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    parts << text.mid(start).trimmed();
    return parts;
}

} // namespace

std::optional<SelectText> SelectText::parse(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (!keywordAt(text, i, QLatin1String("select")))
        return std::nullopt;
    i += 6;
    const Marks marks = findMarks(text, i);
    if (marks.refused || marks.from < 0)
        return std::nullopt;
    SelectText parts;
    // For "select a, f(b, c) from T where x = 1 order by a, id" the items are "a" and "f(b, c)",
    // the source "from T", the condition "x = 1" and the order "a", "id".
    parts.items = splitList(text.mid(i, marks.from - i));
    for (const QString& item : parts.items) {
        // Only the first word of each item is checked, so a leading DISTINCT, FIRST, SKIP or ALL
        // is refused, and so is any item with a star.
        const QString first = item.section(u' ', 0, 0);
        if (item.isEmpty() || item.contains(u'*') ||
            first.compare(QLatin1String("distinct"), Qt::CaseInsensitive) == 0 ||
            first.compare(QLatin1String("first"), Qt::CaseInsensitive) == 0 ||
            first.compare(QLatin1String("skip"), Qt::CaseInsensitive) == 0 ||
            first.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
            return std::nullopt;
    }
    const qsizetype sourceEnd =
        marks.where >= 0 ? marks.where : (marks.orderBy >= 0 ? marks.orderBy : text.size());
    parts.source = text.mid(marks.from, sourceEnd - marks.from).trimmed();
    // A comma in the source is an old-style join.
    if (splitList(parts.source).size() != 1)
        return std::nullopt;
    if (marks.where >= 0) {
        const qsizetype end = marks.orderBy >= 0 ? marks.orderBy : text.size();
        parts.condition = text.mid(marks.where + 5, end - marks.where - 5).trimmed();
    }
    if (marks.orderBy >= 0) {
        // The five letters of order are skipped; "by" must follow as a word, and its two letters
        // are skipped before splitting.
        QString order = text.mid(marks.orderBy + 5).trimmed();
        if (!keywordAt(order, 0, QLatin1String("by")))
            return std::nullopt;
        parts.orderBy = splitList(order.mid(2).trimmed());
    }
    return parts;
}

QString SelectText::sourceWhere(const QString& extra) const
{
    QStringList conditions;
    // Each condition is bracketed so that an or inside one cannot bind across the and that joins
    // them.
    if (!condition.isEmpty())
        conditions << u'(' + condition + u')';
    if (!extra.isEmpty())
        conditions << u'(' + extra + u')';
    if (conditions.isEmpty())
        return source;
    return source + QStringLiteral("\nwhere ") + conditions.join(QStringLiteral(" and "));
}
