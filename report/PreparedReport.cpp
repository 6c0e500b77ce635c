#include "report/PreparedReport.h"

QList<FindHit> PreparedReport::find(const QString& text, Qt::CaseSensitivity cs) const
{
    QList<FindHit> hits;
    if (text.isEmpty())
        return hits;
    for (int p = 0; p < pages.size(); ++p) {
        const auto& items = pages[p].items;
        for (int i = 0; i < items.size(); ++i)
            if (items[i].kind == PreparedItem::Kind::Text &&
                items[i].text().replace(QLatin1Char('\n'), QString()).contains(text, cs))
                hits.append({p, i});
    }
    return hits;
}
