#pragma once

#include <QString>

// What every record of a folder import gets, and how its pictures are kept.
struct ImportValues
{
    QString theme;
    QString keyword;
    QString photographer;
    QString place;
    // Reduce pictures wider than destWidth (else keep their size).
    bool resize = true;
    int destWidth = 1024;
    // A photo whose picture is near an existing one is imported (and listed) or skipped.
    bool importSimilar = true;
};
