/*
 * Turns a memo's text into a list of pieces once, then renders those pieces against a context each
 * time the memo is laid out. parse walks the source and gathers plain characters into a pending
 * literal. It hands each bracketed span to parseReference, which sorts it into a built-in counter,
 * a data-set field or an unknown reference. evaluate joins the pieces, reading field values, the
 * clock and page and line numbers from the ExpressionContext. usesTotalPages and isConstant let
 * callers tell whether a memo needs the page count or any evaluation at all.
 */
#include "report/ReportExpression.h"

#include "report/ReportData.h"

#include <QLocale>

namespace {
// Keywords are matched ignoring case and surrounding blanks, so "[ page# ]" is a page number.
// Anything that is neither a keyword nor a well-formed field reference becomes Unknown with its
// trimmed text kept, so it can be shown back to the user.
ReportExpression::Piece parseReference(const QString& inner)
{
    using K = ReportExpression::PieceKind;
    const QString ref = inner.trimmed();
    const QString upper = ref.toUpper();
    if (upper == QLatin1String("DATE"))
        return {K::Date, {}, {}};
    if (upper == QLatin1String("TIME"))
        return {K::Time, {}, {}};
    if (upper == QLatin1String("PAGE#"))
        return {K::Page, {}, {}};
    if (upper == QLatin1String("TOTALPAGES#"))
        return {K::TotalPages, {}, {}};
    if (upper == QLatin1String("LINE#"))
        return {K::Line, {}, {}};
    // DataSet."FIELD" (the quotes are optional).
    const int dot = ref.indexOf(QLatin1Char('.'));
    // dot > 0 requires a data-set name before the first dot, so a reference starting with a dot
    // falls through to Unknown. Only the first dot splits: in A.B.C the data set is A and the
    // field is B.C.
    if (dot > 0) {
        const QString dataSet = ref.left(dot).trimmed();
        QString field = ref.mid(dot + 1).trimmed();
        // Only one pair of enclosing quotes is stripped. "\"NAME\"" gives NAME, while "\"A\"B\""
        // leaves A"B, which still holds a quote and is refused below.
        if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) &&
            field.endsWith(QLatin1Char('"')))
            field = field.mid(1, field.size() - 2);
        if (!dataSet.isEmpty() && !field.isEmpty() && !field.contains(QLatin1Char('"')))
            return {K::Field, field, dataSet};
    }
    return {K::Unknown, ref, {}};
}
} // namespace

ReportExpression ReportExpression::parse(const QString& source)
{
    ReportExpression e;
    QString literal;
    // Pushes the pending characters as one Literal piece, so a run of plain text becomes a single
    // piece and no empty Literal is ever added.
    auto flush = [&] {
        if (!literal.isEmpty())
            e.FPieces.append({PieceKind::Literal, literal, {}});
        literal.clear();
    };
    int i = 0;
    while (i < source.size()) {
        const QChar c = source[i];
        if (c != QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        // Find the closing bracket, skipping brackets inside quotes.
        int j = i + 1;
        bool quoted = false;
        // A quote toggles quoted mode. In [X."a]b"] the first ] lies inside quotes and is skipped,
        // so the span runs to the last ].
        while (j < source.size() && (quoted || source[j] != QLatin1Char(']'))) {
            if (source[j] == QLatin1Char('"'))
                quoted = !quoted;
            ++j;
        }
        // An unclosed [ and everything after it stay text, joined to the pending literal. For
        // example, "Total [PAGE#" becomes one Literal.
        if (j >= source.size()) { // unclosed: the rest is text
            literal += source.mid(i);
            break;
        }
        flush();
        // Passes the text between the brackets without them. An empty pair [] becomes an Unknown
        // piece with empty text and prints as "[?]".
        e.FPieces.append(parseReference(source.mid(i + 1, j - i - 1)));
        i = j + 1;
    }
    flush();
    return e;
}

QString ReportExpression::unknownMarker(const QString& reference)
{
    return QStringLiteral("[?%1]").arg(reference);
}

QString ReportExpression::evaluate(const ExpressionContext& ctx) const
{
    QString out;
    const QLocale locale;
    for (const auto& piece : FPieces) {
        switch (piece.kind) {
        case PieceKind::Literal:
            out += piece.text;
            break;
        case PieceKind::Field:
            // A field prints only when the context has a data set whose name matches ignoring case
            // and which has the field. A picture field prints as empty text. Otherwise the marker
            // repeats the reference with quotes, e.g. [?Orders."Qty"].
            if (ctx.data && ctx.data->name().compare(piece.dataSet, Qt::CaseInsensitive) == 0 &&
                ctx.data->fieldNames().contains(piece.text))
                out += ctx.data->isPictureField(piece.text) ? QString()
                                                            : ctx.data->displayText(piece.text);
            else
                out += unknownMarker(piece.dataSet + QStringLiteral(".\"") + piece.text +
                                     QLatin1Char('"'));
            break;
        case PieceKind::Date:
            // The date uses the default locale's short format, while the time always uses the
            // fixed 24-hour pattern.
            out += locale.toString(ctx.now.date(), QLocale::ShortFormat);
            break;
        case PieceKind::Time:
            out += ctx.now.time().toString(QStringLiteral("HH:mm:ss"));
            break;
        case PieceKind::Page:
            out += QString::number(ctx.page);
            break;
        case PieceKind::TotalPages:
            // While the count is unknown (below 0), the private-use mark is written in its place
            // so that ReportLayouter can substitute the final count later.
            if (ctx.totalPages < 0)
                out += QChar(ExpressionContext::TotalPagesMark);
            else
                out += QString::number(ctx.totalPages);
            break;
        case PieceKind::Line:
            out += QString::number(ctx.line);
            break;
        case PieceKind::Unknown:
            out += unknownMarker(piece.text);
            break;
        }
    }
    return out;
}

bool ReportExpression::usesTotalPages() const
{
    for (const auto& piece : FPieces)
        if (piece.kind == PieceKind::TotalPages)
            return true;
    return false;
}

// An empty expression counts as constant too, since it has no pieces.
bool ReportExpression::isConstant() const
{
    for (const auto& piece : FPieces)
        if (piece.kind != PieceKind::Literal)
            return false;
    return true;
}
