/*
 * Collects the text items in page order, each followed by a newline; other kinds of item are
 * skipped.
 */
#include "report/PreparedPage.h"

QString PreparedPage::plainText() const
{
    QString out;
    for (const auto& item : items) {
        if (item.kind != PreparedItem::Kind::Text)
            continue;
        out += item.text();
        out += QLatin1Char('\n');
    }
    return out;
}
