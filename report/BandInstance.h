#pragma once

#include "report/PreparedItem.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One printing of a band before it is placed: its items relative to the
// band's top left (millimetres), its height and the template pictures it
// shows (records' pictures are referred to by the items themselves).
struct BandInstance
{
    double height = 0; // millimetres
    QList<PreparedItem> items;
    QList<QByteArray> heldPictures; // parallel to items; empty but for template pictures
    QString outlineText;
};
