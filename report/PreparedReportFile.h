#pragma once

#include "report/PreparedReport.h"

#include <QString>

class QIODevice;

// Saves and loads prepared reports (the pages as laid out, pictures
// included) in an XML file, so a preview can be reopened without the data.
class PreparedReportFile
{
public:
    static constexpr int FormatVersion = 1;
    static QString extension() { return QStringLiteral("lxp"); }

    // Records' pictures are read from the report's data and written in.
    static void write(const PreparedReport& report, QIODevice& device);
    static QByteArray write(const PreparedReport& report);
    static PreparedReport read(const QByteArray& bytes);                 // throws TemplateError
    static void save(const PreparedReport& report, const QString& path); // throws ReportError
    static PreparedReport load(const QString& path);                     // throws ReportError
};
