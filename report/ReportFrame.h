#pragma once

#include <QColor>
#include <QtGlobal>

// The frame lines of an object (and the pen of lines and rectangles), width in pixels.
struct ReportFrame
{
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 1.0;
    QColor color = Qt::black;

    bool any() const { return left || top || right || bottom; }
    bool operator==(const ReportFrame& o) const
    {
        // The width goes through millimetres in template files.
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom &&
               qAbs(width - o.width) < 1e-6 && color == o.color;
    }
};
