#pragma once

#include "catalogue/AbstractSettingsStore.h"

#include <QString>

// The settings store as a run started with a catalogue name sees it: the
// stored catalogue is replaced by the one named, and nothing about that is
// written. Every other value, and every write, goes to the store underneath.
// Once something writes the catalogue (the settings window after the user
// chose one), the stored value is in force again.
class CatalogueForRun : public AbstractSettingsStore
{
public:
    CatalogueForRun(AbstractSettingsStore& stored, const QString& databaseName);

    std::unique_ptr<SettingsSession> open() override;

private:
    class Session;

    AbstractSettingsStore& m_stored;
    QString m_databaseName;
    bool m_inForce = true;
};
