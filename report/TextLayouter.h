#pragma once

#include "report/PreparedItem.h"

#include <QString>

// Breaks memo text into lines and places them in the memo's box. Text is
// measured once, against one reference resolution, so every device that
// paints the result shows the same line breaks.
class TextLayouter
{
public:
    static constexpr double GapX = 2.0; // pixels between the frame and the text
    static constexpr double GapY = 0.0;

    // Height in pixels the text needs at the given box width (pixels).
    static double textHeight(const QString& text, const ReportFont& font, bool wordWrap,
                             double boxWidth);
    // Width in pixels of the widest line, gaps included.
    static double textWidth(const QString& text, const ReportFont& font);

    // Sets item.lines from the text; with autoWidth the item's rect takes the
    // text's width, keeping the edge its alignment anchors.
    static void place(PreparedItem& item, const QString& text);
};
