#pragma once

#include "report/BandInstance.h"
#include "report/ReportBand.h"
#include "report/ReportExpression.h"

#include <QHash>

// Evaluates a band's objects for one printing: texts, grown height, pictures.
// Expressions are parsed once per object and kept.
class BandPrinter
{
public:
    // With deferTotalPages, texts holding [TOTALPAGES#] (outside growing
    // memos) keep a mark and are finished once the page count is known.
    BandInstance print(const ReportBand& band, const ExpressionContext& context,
                       bool deferTotalPages);
    // True when [TOTALPAGES#] sits in a memo whose size depends on its text.
    bool totalPagesAffectsLayout(const ReportBand& band);

private:
    const ReportExpression& expression(const QString& source);
    QHash<QString, ReportExpression> FExpressions;
};
