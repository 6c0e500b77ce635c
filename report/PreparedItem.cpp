/*
 * Joins the item's laid-out lines with newlines, with no newline after the last.
 */
#include "report/PreparedItem.h"

QString PreparedItem::text() const
{
    QString out;
    for (const auto& line : lines) {
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        out += line.text;
    }
    return out;
}
