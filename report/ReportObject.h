#pragma once

#include "report/ReportEnums.h"
#include "report/ReportFont.h"
#include "report/ReportFrame.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

// One object on a band: a text memo, a picture, a line or a rectangle.
// The geometry is in pixels relative to the band's top left corner.
struct ReportObject
{
    ObjectKind kind = ObjectKind::Memo;
    QString name;
    QRectF rect;

    // Memo: the text with its bracketed expressions, and how it is set.
    QString text;
    ReportFont font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool clipped = true;
    bool autoWidth = false; // as wide as its text, anchored by the alignment
    bool stretch = false;   // grows with its text when the band can grow
    QColor fill;            // invalid: no fill
    ReportFrame frame;      // also the pen of lines and rectangles

    // Picture: bound to a field of a data set, or holding its own bytes.
    QString dataSet;
    QString dataField;
    QByteArray pictureBytes;
    FitMode fit = FitMode::KeepAspect;

    bool operator==(const ReportObject& o) const;

    static ReportObject memo(const QString& name, const QRectF& rect, const QString& text,
                             const ReportFont& font);
    static ReportObject picture(const QString& name, const QRectF& rect, const QString& dataSet,
                                const QString& field);
};
