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

class ReportData;

// The result of laying out a report: pages ready to be painted, the pictures
// it holds itself (template pictures, each stored once), and the outline.
// Records' pictures stay in the data and are read when they are drawn, so
// the data must outlive the painting of the pages.
struct PreparedReport
{
    QList<PreparedPage> pages;
    QList<QByteArray> pictures;
    QList<OutlineEntry> outline;
    const ReportData* pictureData = nullptr;

    // The picture's bytes, read now; empty when there are none.
    QByteArray pictureBytes(const PictureRef& ref) const;

    QList<FindHit> find(const QString& text, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;
};
