#pragma once

#include "report/ReportLimits.h"
#include "report/ReportTemplate.h"

#include <QByteArray>
#include <QString>

class QXmlStreamReader;

// Reads templates written by TemplateWriter. Anything else (another
// program's file, a newer format version, broken XML, a bad value) throws a
// TemplateError naming the line and column; a number that is not finite or
// lies outside what a page can hold is a bad value, and so are more pages,
// bands or objects, or longer names and texts, than ReportLimits allows.
class TemplateReader
{
public:
    // Larger files are refused before they are read.
    static constexpr qint64 MaxFileBytes = ReportLimits::MaxTemplateFileBytes;

    static ReportTemplate read(const QByteArray& bytes);
    static ReportTemplate load(const QString& path);
};
