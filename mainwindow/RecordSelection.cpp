#include "mainwindow/RecordSelection.h"

#include "catalogue/PhotoSearchForms.h"
#include "search/SearchFold.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

struct TextCondition
{
    const SelectionInput::Text& input;
    const char* column;
    const char* missing;
};

QStringList selectList(const QString& source = QStringLiteral("from PHOTODIARY"))
{
    return {QStringLiteral("select BIKOU, CAMERA, DIRNAME, FILENAME, GAZOU,"),
            QStringLiteral("  HOZONBI, JUUYOU, MAKER, OKINIIRI, OUBOBI, OUBOSAKI,"),
            QStringLiteral("  OUBOSAKUHINKA, OUBOTHEME, OUBOTITLE, REGISTRANT, SATUEIBI,"),
            QStringLiteral("  SATUEISHA, SATUEITI, SATUEIYOUSI, SIMEKIRIBI, THEME, TITLE, KEYWORD, "
                           "TOUROKUID "),
            source};
}

// The condition that `column` (of the rows of search forms) holds the typed
// text: folded as it is, or, through the synonyms that can matter, in both
// texts. Every text is a parameter named after `param`.
QString foldedMatch(const QString& column, const QString& param, const QString& typed,
                    const SearchSynonyms& synonyms, QVariantMap& params)
{
    const QString folded = SearchFold::fold(typed);
    params.insert(param, SearchFold::containsPattern(folded));
    QString condition = QStringLiteral("(%1 LIKE :%2 ESCAPE '\\')").arg(column, param);
    const QString canonical = synonyms.apply(folded);
    const auto replacements = synonyms.replacementsFor(canonical);
    if (replacements.empty())
        return condition;
    QString replaced = column;
    int n = 0;
    for (const SearchSynonyms::Replacement& r : replacements) {
        const QString from = QStringLiteral("%1_S%2F").arg(param).arg(++n);
        const QString to = QStringLiteral("%1_S%2T").arg(param).arg(n);
        replaced = QStringLiteral("replace(%1, :%2, :%3)").arg(replaced, from, to);
        params.insert(from, r.from);
        params.insert(to, r.to);
    }
    params.insert(param + QStringLiteral("_S"), SearchFold::containsPattern(canonical));
    return QStringLiteral("(%1 or (%2 LIKE :%3_S ESCAPE '\\'))").arg(condition, replaced, param);
}

} // namespace

std::optional<RecordSelection::Query> RecordSelection::searchWords(const QString& text, bool folded,
                                                                   const SearchSynonyms& synonyms)
{
    // Unicode's blanks, so that the ideographic space a Japanese input method types separates
    // words too.
    static const QRegularExpression blanks(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    Query q;
    QStringList foldedConditions, typedConditions;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString param = QStringLiteral("WORD%1").arg(i + 1);
        if (folded) {
            const QString typed = QStringLiteral("TYPED_WORD%1").arg(i + 1);
            foldedConditions << foldedMatch(QStringLiteral("F.") +
                                                QLatin1String(PhotoSearchForms::kAllTexts),
                                            param, words[i], synonyms, q.params);
            typedConditions << QStringLiteral("((%1) LIKE :%2 ESCAPE '\\')")
                                   .arg(PhotoSearchForms::allTextsOf(QStringLiteral("PHOTODIARY")),
                                        typed);
            q.params.insert(typed, SearchFold::containsPattern(words[i]));
            continue;
        }
        q.where += QStringLiteral(" and ((%1) LIKE :%2 ESCAPE '\\')")
                       .arg(PhotoSearchForms::allTextsOf(QStringLiteral("PHOTODIARY")), param);
        q.params.insert(param, SearchFold::containsPattern(words[i]));
    }
    q.folded = foldedConditions.join(QStringLiteral(" and "));
    q.asTyped = typedConditions.join(QStringLiteral(" and "));
    return q;
}

QStringList RecordSelection::allRecordsStatement()
{
    return selectList() << QStringLiteral("order by SATUEIBI, TOUROKUID");
}

QStringList RecordSelection::selectStatement(const QString& where)
{
    return selectStatement(Query{where, {}, {}, {}});
}

QStringList RecordSelection::selectStatement(const Query& query)
{
    // One table, so that the rows are read a window at a time along the
    // index on the order: each photo met is looked up in its row of search
    // forms (the folded conditions), or by its own texts as typed while that
    // row is cleared.
    QString where = query.where;
    if (!query.folded.isEmpty())
        where +=
            QStringLiteral(" and exists(select 1 from %1 F where F.TOUROKUID = "
                           "PHOTODIARY.TOUROKUID and ((%2) or (F.FOLDED is null and %3)))")
                .arg(QString::fromLatin1(PhotoSearchForms::kTable), query.folded, query.asTyped);
    return selectList() << QStringLiteral("where ") << where
                        << QStringLiteral(" order by SATUEIBI, TOUROKUID");
}

QString RecordSelection::hitsSource(const Query& query)
{
    // Driven by the rows of search forms, narrower than the photos, so that
    // only the photos they find are looked up; the cleared rows through
    // their index. The plans are written out: with a condition on the
    // photos alone the server would rather read every photo first.
    const QString table = QString::fromLatin1(PhotoSearchForms::kTable);
    const QString join = QStringLiteral("select F.TOUROKUID from %1 F join PHOTODIARY on "
                                        "PHOTODIARY.TOUROKUID = F.TOUROKUID where ")
                             .arg(table);
    // Without a condition on the photo itself its row of search forms says
    // enough: the photo table's triggers keep exactly one row per photo.
    const QString foldedRows =
        query.where == noCondition()
            ? QStringLiteral("select F.TOUROKUID from %1 F where (%2) plan (F natural)")
                  .arg(table, query.folded)
            : QStringLiteral("%1(%2) and %3 plan join (F natural, PHOTODIARY index "
                             "(PK_PHOTODIARY))")
                  .arg(join, query.folded, query.where);
    return QStringLiteral("%1 union all %2F.FOLDED is null and (%3) and %4 plan join (F index "
                          "(%5_PENDING), PHOTODIARY index (PK_PHOTODIARY))")
        .arg(foldedRows, join, query.asTyped, query.where, table);
}

QString RecordSelection::hitsStatement(const Query& query, int limit)
{
    return QStringLiteral("select first %1 TOUROKUID from (%2)").arg(limit).arg(hitsSource(query));
}

QString RecordSelection::countStatement(const Query& query)
{
    if (query.folded.isEmpty() || query.narrowed)
        return {};
    return QStringLiteral("select count(*) from (%1)").arg(hitsSource(query));
}

RecordSelection::Query RecordSelection::narrowedTo(const Query& query, const QList<int>& keys)
{
    Query narrowed = query;
    narrowed.narrowed = true;
    if (keys.isEmpty()) {
        narrowed.where += QStringLiteral(" and (1 = 0)");
        return narrowed;
    }
    QStringList names;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString name = QStringLiteral("HIT%1").arg(i + 1);
        names << u':' + name;
        narrowed.params.insert(name, keys[i]);
    }
    narrowed.where +=
        QStringLiteral(" and TOUROKUID in (%1)").arg(names.join(QStringLiteral(", ")));
    return narrowed;
}

std::variant<RecordSelection::Query, RecordSelection::Refusal>
RecordSelection::build(const SelectionInput& in)
{
    const TextCondition texts[] = {
        {in.place, "SATUEITI", "撮影地が入力されていません。"},
        {in.theme, "THEME", "テーマが入力されていません。"},
        {in.keyword, "KEYWORD", "キーワードが入力されていません。"},
        {in.title, "TITLE", "タイトルが入力されていません。"},
        {in.notes, "SATUEIYOUSI", "撮影要旨が入力されていません。"},
        {in.contest, "OUBOSAKI", "応募先が入力されていません。"},
        {in.contestTheme, "OUBOTHEME", "応募テーマが入力されていません。"},
        {in.contestTitle, "OUBOTITLE", "応募タイトルが入力されていません。"},
    };
    bool anyTicked = in.favourite || in.important || in.contestEntry || in.shot.ticked;
    for (const TextCondition& c : texts)
        anyTicked = anyTicked || c.input.ticked;
    if (!anyTicked)
        return Refusal{MessageKind::Warning, nothingTicked()};

    Query q;
    if (in.favourite)
        q.where += QStringLiteral(" and (OKINIIRI = 1) ");
    if (in.important)
        q.where += QStringLiteral(" and (JUUYOU = 1) ");
    if (in.contestEntry)
        q.where += QStringLiteral(" and (OUBOSAKUHINKA = 1) ");
    if (in.shot.ticked) {
        const bool hasFrom = !in.shot.fromText.trimmed().isEmpty();
        const bool hasTo = !in.shot.toText.trimmed().isEmpty();
        if (!hasFrom && !hasTo)
            return Refusal{MessageKind::Information, noDates()};
        if ((hasFrom && !in.shot.from.isValid()) || (hasTo && !in.shot.to.isValid()))
            return Refusal{MessageKind::Warning, badDate()};
        // From midnight of the from-date to midnight at the end of the
        // to-date, both included.
        if (hasFrom) {
            q.where += QStringLiteral(" and (SATUEIBI >= :SATUEIBI_FROM)");
            q.params.insert(QStringLiteral("SATUEIBI_FROM"), QDateTime(in.shot.from, QTime(0, 0)));
        }
        if (hasTo) {
            q.where += QStringLiteral(" and (SATUEIBI <= :SATUEIBI_TO)");
            q.params.insert(QStringLiteral("SATUEIBI_TO"),
                            QDateTime(in.shot.to.addDays(1), QTime(0, 0)));
        }
    }
    QStringList foldedConditions, typedConditions;
    for (const TextCondition& c : texts) {
        if (!c.input.ticked)
            continue;
        const QString text = c.input.text.trimmed();
        if (text.isEmpty())
            return Refusal{MessageKind::Information, QString::fromUtf8(c.missing)};
        const QString column = QString::fromLatin1(c.column);
        if (in.folded) {
            const QString folded = QStringLiteral("FOLDED_") + column;
            const QString typed = QStringLiteral("TYPED_") + column;
            foldedConditions << foldedMatch(QStringLiteral("F.") + column, folded, text,
                                            in.synonyms, q.params);
            typedConditions
                << QStringLiteral("(PHOTODIARY.%1 LIKE :%2 ESCAPE '\\')").arg(column, typed);
            q.params.insert(typed, SearchFold::containsPattern(text));
            continue;
        }
        // "%" and "_" typed by the user still act as LIKE wildcards.
        q.where += QStringLiteral(" and (%1 LIKE :%1)").arg(column);
        q.params.insert(column, QStringLiteral("%") + text + QStringLiteral("%"));
    }
    q.folded = foldedConditions.join(QStringLiteral(" and "));
    q.asTyped = typedConditions.join(QStringLiteral(" and "));
    return q;
}
