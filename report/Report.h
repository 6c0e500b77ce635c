#pragma once

#include "report/PreparedReport.h"
#include "report/ReportTemplate.h"

#include <QDateTime>
#include <QString>

class ReportData;

// A report: the template it holds (the built-in list until a file is loaded)
// and the file name the designer saves under.
class Report
{
public:
    Report();

    const ReportTemplate& reportTemplate() const { return FTemplate; }
    void setTemplate(const ReportTemplate& tpl) { FTemplate = tpl; }
    QString fileName() const { return FFileName; }
    void setFileName(const QString& fileName) { FFileName = fileName; }

    // Replaces the template with the file's; on any failure it throws and
    // the report keeps the template it held.
    void loadFromFile(const QString& path);
    void saveToFile(const QString& path) const;

    PreparedReport prepare(ReportData* data,
                           const QDateTime& now = QDateTime::currentDateTime()) const;

private:
    ReportTemplate FTemplate;
    QString FFileName;
};
