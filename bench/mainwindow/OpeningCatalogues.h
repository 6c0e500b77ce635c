#pragma once

#include <QString>

// One size of the opening benchmark's catalogues: the same photo records as
// a catalogue made today (no index on the shooting order) and as one
// upgraded with the two indexes on (SATUEIBI, TOUROKUID), built once into a
// folder and reused; and what the card must show on them.
struct OpeningCatalogue
{
    int records = 0;
    QString plain;       // not upgraded
    QString upgraded;    // with PHOTODIARY_SHOT_ASC and PHOTODIARY_SHOT_DESC
    QString newestTitle; // the last record by shooting date
    QString oldestTitle; // the first

    // The catalogues of `records` photos in `folder`, built first when needed
    // (progress on stderr); the upgraded one is a copy of the other.
    static OpeningCatalogue ensure(const QString& folder, int records);
};
