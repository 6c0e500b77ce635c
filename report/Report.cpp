/*
 * Ties a report's template to the file and layout code: a new report starts with the built-in
 * layout, loading replaces both template and file name, and prepare lays the template out for the
 * given data and time.
 */
#include "report/Report.h"

#include "report/BuiltInLayout.h"
#include "report/ReportLayouter.h"
#include "report/TemplateReader.h"
#include "report/TemplateWriter.h"

Report::Report() : FTemplate(BuiltInLayout::create()) {}

void Report::loadFromFile(const QString& path)
{
    FTemplate = TemplateReader::load(path);
    FFileName = path;
}

void Report::saveToFile(const QString& path) const
{
    TemplateWriter::save(FTemplate, path);
}

PreparedReport Report::prepare(ReportData* data, const QDateTime& now) const
{
    return ReportLayouter::layout(FTemplate, data, now);
}
