#pragma once

#include "report/PictureRef.h"
#include "report/ReportEnums.h"
#include "report/ReportFont.h"
#include "report/ReportFrame.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

// One line of laid-out text: its baseline origin on the page in millimetres.
struct PreparedTextLine
{
    QString text;
    QPointF origin;
    double width = 0; // millimetres
    // The line's extent from ascent to descent, where a band may break
    // between lines; layout only, not kept in prepared-report files.
    double top = 0;
    double bottom = 0;

    bool operator==(const PreparedTextLine&) const = default;
};

// One object of a prepared page, in millimetres from the paper's top left.
struct PreparedItem
{
    enum class Kind
    {
        Text,
        Picture,
        Line,
        Rectangle
    };
    Kind kind = Kind::Text;
    QRectF rect;
    QRectF clip; // empty: none; set where a band was cut off at a column's end

    ReportFont font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool clipped = true;
    bool autoWidth = false;
    QColor fill;
    ReportFrame frame;
    QList<PreparedTextLine> lines;

    PictureRef picture;
    FitMode fit = FitMode::KeepAspect;

    // Text that waits for the page count; see ExpressionContext::TotalPagesMark.
    QString pendingText;

    QString text() const;
};
