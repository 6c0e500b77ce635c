/*
 * Searches text items page by page, and reads picture bytes from the report's own list or from the
 * report data.
 */
#include "report/PreparedReport.h"

#include "report/ReportData.h"

QList<FindHit> PreparedReport::find(const QString& text, Qt::CaseSensitivity cs) const
{
    QList<FindHit> hits;
    if (text.isEmpty())
        return hits;
    for (int p = 0; p < pages.size(); ++p) {
        const auto& items = pages[p].items;
        // Each item's newlines are removed before matching, so text wrapped across lines is still
        // found; hits come in page and item order.
        for (int i = 0; i < items.size(); ++i)
            if (items[i].kind == PreparedItem::Kind::Text &&
                items[i].text().replace(QLatin1Char('\n'), QString()).contains(text, cs))
                hits.append({p, i});
    }
    return hits;
}

QByteArray PreparedReport::pictureBytes(const PictureRef& ref) const
{
    // A held index outside the list gives an empty array through QList::value.
    if (ref.held >= 0)
        return pictures.value(ref.held);
    if (!pictureData || ref.isNull())
        return {};
    return pictureData->bytes(ref.row, ref.field);
}
