#pragma once

#include <QString>

// Names an object of a template: page index, band name, object name.
struct ObjectRef
{
    int page = 0;
    QString band;
    QString object;

    bool operator==(const ObjectRef&) const = default;
};
