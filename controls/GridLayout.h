#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include <Qt>

// The layout of a banded grid: bands side by side, each with its columns
// placed in the rows of a record. Widths are design widths; the grid
// stretches them to its own width.
struct GridBand
{
    QString caption;
    int width = 100;
};

struct GridColumn
{
    enum class Kind
    {
        Text,    // the field's display text; edited as text
        Date,    // a date or timestamp, edited as "yyyy/MM/dd[ HH:mm:ss]"
        Lookup,  // text with a drop-down over a list when edited
        Mark,    // a value mapped to a mark ("1" -> "❤"); not editable
        Picture, // a JPEG blob drawn scaled to the cell
        Unbound  // no field: an empty cell
    };

    QString fieldName;
    QString caption;
    Kind kind = Kind::Text;
    int band = 0;
    int row = 0;     // first row of the record the cell stands in
    int rowSpan = 1; // rows it spans
    int width = 0;   // design width; 0 takes what is left of the band's row
    bool editable = true;
    Qt::Alignment headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QHash<QString, QString> marks; // Mark: field text -> mark shown
};

struct GridLayout
{
    QVector<GridBand> bands;
    QVector<GridColumn> columns;
    int rowsPerRecord = 1;
};
