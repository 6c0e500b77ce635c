#include "data/DeferredBlobs.h"

#include <QStringList>

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool keywordAt(const QString& text, qsizetype i, QLatin1String word)
{
    if (i > 0 && isNameChar(text[i - 1]))
        return false;
    if (text.mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype end = i + word.size();
    return end >= text.size() || !isNameChar(text[end]);
}

// Splits "select a, b, c from ..." into its list items and the text from
// "from" on. False when the text has another shape.
bool splitSelect(const QString& text, QStringList& items, QString& rest)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (!keywordAt(text, i, QLatin1String("select")))
        return false;
    i += 6;
    qsizetype start = i;
    int depth = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = text.indexOf(c, i + 1);
            if (end < 0)
                return false;
            i = end;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && c == u',') {
            items << text.mid(start, i - start).trimmed();
            start = i + 1;
        } else if (depth == 0 && keywordAt(text, i, QLatin1String("from"))) {
            items << text.mid(start, i - start).trimmed();
            rest = text.mid(i);
            return true;
        }
    }
    return false;
}

QString quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

QString DeferredBlobs::relationOf(const std::vector<FieldInfo>& columns)
{
    QString relation;
    for (const FieldInfo& info : columns) {
        if (info.relation.isEmpty())
            continue;
        if (!relation.isEmpty() && relation != info.relation)
            return {};
        relation = info.relation;
    }
    return relation;
}

DeferredBlobs DeferredBlobs::plan(const QString& selectText, const std::vector<FieldInfo>& columns,
                                  const QStringList& primaryKey)
{
    DeferredBlobs none;
    if (primaryKey.isEmpty())
        return none;
    QStringList items;
    QString rest;
    if (!splitSelect(selectText, items, rest) || items.size() != qsizetype(columns.size()))
        return none;
    for (const QString& item : items) {
        const QString first = item.section(u' ', 0, 0);
        if (item.contains(u'*') ||
            first.compare(QLatin1String("distinct"), Qt::CaseInsensitive) == 0 ||
            first.compare(QLatin1String("first"), Qt::CaseInsensitive) == 0 ||
            first.compare(QLatin1String("skip"), Qt::CaseInsensitive) == 0 ||
            first.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
            return none;
    }
    QString relation;
    DeferredBlobs plan;
    QStringList kept;
    QStringList blobs;
    for (int c = 0; c < int(columns.size()); ++c) {
        const FieldInfo& info = columns[size_t(c)];
        if (!info.relation.isEmpty()) {
            if (!relation.isEmpty() && relation != info.relation)
                return none; // a join: RDB$DB_KEY would be ambiguous
            relation = info.relation;
        }
        if (info.type == FieldInfo::Type::Blob || info.type == FieldInfo::Type::TextBlob) {
            if (info.relation.isEmpty() || info.origin.isEmpty())
                return none;
            blobs << quoted(info.origin);
            plan.blobColumns.push_back(c);
        } else {
            kept << items[c];
            plan.fetchColumns.push_back(c);
        }
    }
    if (blobs.isEmpty())
        return none;
    QStringList conditions;
    for (const QString& key : primaryKey) {
        int cell = -1;
        for (int c = 0; c < int(columns.size()) && cell < 0; ++c)
            if (columns[size_t(c)].relation == relation && columns[size_t(c)].origin == key)
                cell = c;
        if (cell < 0)
            return none; // the row could not be found again
        conditions << QStringLiteral("%1 = :K%2").arg(quoted(key)).arg(plan.keyColumns.size());
        plan.keyColumns.push_back(cell);
    }
    plan.cellSources.assign(columns.size(), -1);
    for (size_t j = 0; j < plan.fetchColumns.size(); ++j)
        plan.cellSources[size_t(plan.fetchColumns[j])] = int(j);
    plan.fetchSql = QStringLiteral("select ") + kept.join(QStringLiteral(", ")) + u'\n' + rest;
    plan.blobSql = QStringLiteral("select %1 from %2 where %3")
                       .arg(blobs.join(QStringLiteral(", ")), quoted(relation),
                            conditions.join(QStringLiteral(" and ")));
    return plan;
}
