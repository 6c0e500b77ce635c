#pragma once

#include "report/ReportTemplate.h"

#include <QByteArray>
#include <QString>

class QXmlStreamReader;

// Reads templates written by TemplateWriter. Anything else (another
// program's file, a newer format version, broken XML, a bad value) throws a
// TemplateError naming the line and column; a number that is not finite or
// lies outside what a page can hold is a bad value.
class TemplateReader
{
public:
    // Larger files are refused before they are read.
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

    static ReportTemplate read(const QByteArray& bytes);
    static ReportTemplate load(const QString& path);
};
