#pragma once

#include "backup/CatalogueLogin.h"

#include <QStringList>
#include <functional>

// Checks a catalogue while others work on it: the engine's online validation
// of its pages and indexes, then the catalogue's own rules, which the engine
// cannot know: every photo's picture decodes as a JPEG, the generator stands
// at or above every record number (or new records would collide with old
// ones), and every registrant is a user of the server (where the catalogue
// is on a server that can be asked).
class CatalogueCheck
{
public:
    struct Report
    {
        QStringList findings; // what is wrong, one line each
        QStringList notes;    // what was checked, or could not be
        bool ok() const { return findings.isEmpty(); }
    };
    // Told what the check is doing, for a progress line.
    using Told = std::function<void(const QString& what)>;

    static Report run(const CatalogueLogin& login, const Told& told = {});

    // The lines of the engine's validation report that tell of a fault.
    static QStringList validationFaults(const QStringList& engineReport);
};
