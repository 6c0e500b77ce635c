#pragma once

#include "report/PreparedPage.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct OutlineEntry
{
    QString text;
    int page = 0; // index into pages
    double y = 0; // millimetres from the paper's top
};

// A search hit: the item on a page whose text contains the searched text.
struct FindHit
{
    int page = 0;
    int item = 0;
};

// The result of laying out a report: pages ready to be painted, the picture
// bytes they refer to (each stored once), and the outline.
struct PreparedReport
{
    QList<PreparedPage> pages;
    QList<QByteArray> pictures;
    QList<OutlineEntry> outline;

    QList<FindHit> find(const QString& text, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;
};
