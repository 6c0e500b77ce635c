#pragma once

#include "report/PageSetup.h"
#include "report/ReportBand.h"
#include "report/ReportEnums.h"
#include "report/ReportFont.h"

#include <QList>
#include <QSizeF>
#include <QString>

// A page of a template: paper, margins and columns in millimetres, the page
// font and the bands.
struct ReportPage
{
    QString name = QStringLiteral("Page1");
    PageSetup setup;
    QList<double> columnPositions; // from the left margin; empty: side by side
    ReportFont font;
    QList<ReportBand> bands;

    // Takes a new setup; column positions set for other columns no longer hold, and the
    // columns then follow one another at the column width.
    void setSetup(const PageSetup& value);
    QSizeF paperSize() const; // with the orientation applied
    double printableWidth() const;
    double printableHeight() const;
    double effectiveColumnWidth() const;
    double columnPosition(int column) const;

    const ReportBand* findBand(BandKind kind) const;
    const ReportBand* findBand(const QString& bandName) const;

    bool operator==(const ReportPage&) const = default;
};
