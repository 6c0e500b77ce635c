#pragma once

#include "report/ReportEnums.h"
#include "report/ReportObject.h"

#include <QList>
#include <QString>

// A horizontal strip of the page; master-data bands repeat once per record of
// their data set. The height is in pixels.
struct ReportBand
{
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 0;
    bool canGrow = false;
    bool keepTogether = false;
    bool startNewPage = false;
    QString dataSet;     // master data only
    QString outlineText; // expression; each printed band adds an outline entry
    QList<ReportObject> objects;

    bool operator==(const ReportBand& o) const;
    const ReportObject* findObject(const QString& objectName) const;
};
