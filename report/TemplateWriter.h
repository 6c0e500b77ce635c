#pragma once

#include "report/ReportTemplate.h"

#include <QByteArray>
#include <QString>

// Writes templates as XML: a format version, enum values by name, lengths in
// millimetres, attributes always in the same order.
class TemplateWriter
{
public:
    static constexpr int FormatVersion = 1;
    static QString rootElement() { return QStringLiteral("LuxnoteReport"); }

    static QByteArray write(const ReportTemplate& tpl);
    // Replaces the file atomically; throws ReportError.
    static void save(const ReportTemplate& tpl, const QString& path);
};
