#pragma once

#include "catalogue/SettingsSession.h"

#include <memory>

// A per-user settings store, opened for each use:
//   auto settings = store.open();
//   int width = settings->readInteger(SettingsKeys::destWidth());
//   settings->close();   // or let it close quietly at the end of the scope
class AbstractSettingsStore
{
public:
    virtual ~AbstractSettingsStore() = default;
    virtual std::unique_ptr<SettingsSession> open() = 0;
};
