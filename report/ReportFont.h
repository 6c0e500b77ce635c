#pragma once

#include <QColor>
#include <QString>

// A text object's font as the template stores it: the family may name a font
// that is not installed; ReportFonts decides what is drawn.
struct ReportFont
{
    QString family = QStringLiteral("Arial");
    int pixelSize = 13;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    bool operator==(const ReportFont&) const = default;
};
