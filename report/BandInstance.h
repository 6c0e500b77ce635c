#pragma once

#include "report/PreparedItem.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One printing of a band before it is placed: its items relative to the
// band's top left (millimetres), its height and the pictures it shows.
struct BandInstance
{
    double height = 0; // millimetres
    QList<PreparedItem> items;
    QList<QByteArray> pictureBytes; // parallel to items; empty for non-pictures
    QString outlineText;
};
