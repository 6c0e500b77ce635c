#pragma once

#include <QString>

// Where a prepared picture's bytes are: a record's field, read from the
// report data when the picture is drawn, or bytes the prepared report holds
// itself (pictures placed in the template, a prepared report loaded from a
// file). A prepared report never copies a record's picture.
struct PictureRef
{
    int row = -1;  // a record of the report data, with field
    QString field; // the record's picture field
    int held = -1; // index into PreparedReport::pictures

    bool isNull() const { return held < 0 && (row < 0 || field.isEmpty()); }
    // What the picture is, for caches: the same record's field, or the same held picture.
    QString key() const
    {
        return held >= 0 ? QStringLiteral("h%1").arg(held)
                         : QStringLiteral("r%1:%2").arg(row).arg(field);
    }

    bool operator==(const PictureRef&) const = default;
};
