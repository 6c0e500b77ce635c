#pragma once

#include "report/PreparedItem.h"

#include <QList>
#include <QSizeF>

// A laid-out page: paper size in millimetres and the items on it.
struct PreparedPage
{
    QSizeF size;
    QList<PreparedItem> items;

    // The page's text, one item per line, for searching and tests.
    QString plainText() const;
};
