#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class ReportData;

// What an expression may refer to while a report is prepared.
struct ExpressionContext
{
    static constexpr char16_t TotalPagesMark = 0xE000;

    const ReportData* data = nullptr;
    QDateTime now;
    int page = 1;
    int totalPages = 1; // below 0: TotalPagesMark stands in for the count
    int line = 0;
};

// A memo's text, parsed once into literal pieces and bracketed references:
// [DATA."FIELD"], [DATE], [TIME], [PAGE#], [TOTALPAGES#], [LINE#]. An unknown
// reference prints as a visible marker "[?name]".
class ReportExpression
{
public:
    enum class PieceKind
    {
        Literal,
        Field,
        Date,
        Time,
        Page,
        TotalPages,
        Line,
        Unknown
    };
    struct Piece
    {
        PieceKind kind = PieceKind::Literal;
        QString text;    // literal text, field name, or the unknown reference
        QString dataSet; // for fields
    };

    ReportExpression() = default;
    static ReportExpression parse(const QString& source);

    QString evaluate(const ExpressionContext& context) const;
    bool usesTotalPages() const;
    bool isConstant() const;
    const QList<Piece>& pieces() const { return FPieces; }

    static QString unknownMarker(const QString& reference);

private:
    QList<Piece> FPieces;
};
