#pragma once

#include "report/ReportError.h"

// A template file that cannot be read, with the place of the fault.
class TemplateError : public ReportError
{
public:
    TemplateError(const QString& reason, qint64 line, qint64 column)
        : ReportError(QStringLiteral("%1\r\n（%2行 %3列）").arg(reason).arg(line).arg(column)),
          FReason(reason), FLine(line), FColumn(column)
    {
    }
    QString reason() const { return FReason; }
    qint64 line() const { return FLine; }
    qint64 column() const { return FColumn; }

private:
    QString FReason;
    qint64 FLine;
    qint64 FColumn;
};
