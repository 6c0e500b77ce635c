/*
 * Builds the template of a new report: one page with the font Arial at 13 pixels, holding a single
 * master-data band 20 mm tall that is bound to the given data set.
 */
#include "report/ReportTemplate.h"

#include "report/ReportUnits.h"

ReportTemplate ReportTemplate::newReport(const QString& dataSetName)
{
    ReportPage page;
    page.font = ReportFont{QStringLiteral("Arial"), 13};
    ReportBand band;
    band.kind = BandKind::MasterData;
    band.name = QStringLiteral("MasterData1");
    band.height = ReportUnits::mmToPx(20);
    band.dataSet = dataSetName;
    page.bands.append(band);
    ReportTemplate t;
    t.pages.append(page);
    return t;
}
