#pragma once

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
    double paperWidth = 210; // turned by the orientation
    double paperHeight = 297;
    PageOrientation orientation = PageOrientation::Portrait;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
    int columns = 1;
    double columnWidth = 0;        // 0: the printable width divided by the columns
    QList<double> columnPositions; // from the left margin; empty: side by side
    ReportFont font;
    QList<ReportBand> bands;

    QSizeF paperSize() const; // with the orientation applied
    double printableWidth() const;
    double printableHeight() const;
    double effectiveColumnWidth() const;
    double columnPosition(int column) const;

    const ReportBand* findBand(BandKind kind) const;
    const ReportBand* findBand(const QString& bandName) const;

    bool operator==(const ReportPage&) const = default;
};
