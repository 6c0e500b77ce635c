#pragma once

#include "report/ReportTemplate.h"

#include <QByteArray>
#include <QString>

class QXmlStreamReader;

// Reads templates written by TemplateWriter. Anything else (another
// program's file, a newer format version, broken XML, a bad value) throws a
// TemplateError naming the line and column.
class TemplateReader
{
public:
    static ReportTemplate read(const QByteArray& bytes);
    static ReportTemplate load(const QString& path);
};
