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

QStringList selectList()
{
    return {QStringLiteral("select BIKOU, CAMERA, DIRNAME, FILENAME, GAZOU,"),
            QStringLiteral("  HOZONBI, JUUYOU, MAKER, OKINIIRI, OUBOBI, OUBOSAKI,"),
            QStringLiteral("  OUBOSAKUHINKA, OUBOTHEME, OUBOTITLE, REGISTRANT, SATUEIBI,"),
            QStringLiteral("  SATUEISHA, SATUEITI, SATUEIYOUSI, SIMEKIRIBI, THEME, TITLE, KEYWORD, "
                           "TOUROKUID "),
            QStringLiteral("from PHOTODIARY")};
}

} // namespace

std::optional<RecordSelection::Query> RecordSelection::searchWords(const QString& text, bool folded)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    Query q{QStringLiteral("(1 = 1)"), {}};
    QStringList conditions;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString word = words[i];
        const QString typed = QStringLiteral("WORD%1").arg(i + 1);
        q.params.insert(typed, SearchFold::containsPattern(word));
        if (!folded) {
            q.where += QStringLiteral(" and ((%1) LIKE :%2 ESCAPE '\\')")
                           .arg(PhotoSearchForms::allTextsOf(QStringLiteral("PHOTODIARY")), typed);
            continue;
        }
        const QString fold = QStringLiteral("FOLDED_WORD%1").arg(i + 1);
        q.params.insert(fold, SearchFold::containsPattern(SearchFold::fold(word)));
        conditions << QStringLiteral("(F.%1 LIKE :%2 ESCAPE '\\' or (F.FOLDED is null and (%3) "
                                     "LIKE :%4 ESCAPE '\\'))")
                          .arg(QLatin1String(PhotoSearchForms::kAllTexts), fold,
                               PhotoSearchForms::allTextsOf(QStringLiteral("PHOTODIARY")), typed);
    }
    if (!conditions.isEmpty())
        q.where += QStringLiteral(" and exists (select 1 from %1 F where F.TOUROKUID = "
                                  "PHOTODIARY.TOUROKUID and %2)")
                       .arg(QString::fromLatin1(PhotoSearchForms::kTable),
                            conditions.join(QStringLiteral(" and ")));
    return q;
}

QStringList RecordSelection::allRecordsStatement()
{
    return selectList() << QStringLiteral("order by SATUEIBI, TOUROKUID");
}

QStringList RecordSelection::selectStatement(const QString& where)
{
    return selectList() << QStringLiteral("where ") << where
                        << QStringLiteral(" order by SATUEIBI, TOUROKUID");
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

    Query q{QStringLiteral("(1 = 1)"), {}};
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
    QStringList foldedConditions;
    for (const TextCondition& c : texts) {
        if (!c.input.ticked)
            continue;
        const QString text = c.input.text.trimmed();
        if (text.isEmpty())
            return Refusal{MessageKind::Information, QString::fromUtf8(c.missing)};
        const QString column = QString::fromLatin1(c.column);
        if (in.folded) {
            // A photo whose row is still clear (a text changed by someone
            // else a moment ago) is found by its own text as typed.
            const QString folded = QStringLiteral("FOLDED_") + column;
            const QString typed = QStringLiteral("TYPED_") + column;
            foldedConditions << QStringLiteral("(F.%1 LIKE :%2 ESCAPE '\\' or (F.FOLDED is null "
                                               "and PHOTODIARY.%1 LIKE :%3 ESCAPE '\\'))")
                                    .arg(column, folded, typed);
            q.params.insert(folded, SearchFold::containsPattern(SearchFold::fold(text)));
            q.params.insert(typed, SearchFold::containsPattern(text));
            continue;
        }
        // "%" and "_" typed by the user still act as LIKE wildcards.
        q.where += QStringLiteral(" and (%1 LIKE :%1)").arg(column);
        q.params.insert(column, QStringLiteral("%") + text + QStringLiteral("%"));
    }
    // One look at the photo's row of search forms for all the folded texts.
    if (!foldedConditions.isEmpty())
        q.where += QStringLiteral(" and exists (select 1 from %1 F where F.TOUROKUID = "
                                  "PHOTODIARY.TOUROKUID and %2)")
                       .arg(QString::fromLatin1(PhotoSearchForms::kTable),
                            foldedConditions.join(QStringLiteral(" and ")));
    return q;
}
