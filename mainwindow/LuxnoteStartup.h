#pragma once

#include <QString>
#include <memory>

class AbstractSettingsStore;
class Prompter;
class TDTMPhotoDiary;
class TFormPhotoDiary;

// Everything the program creates at start, alive until it ends.
struct LuxnoteProgram
{
    std::unique_ptr<TDTMPhotoDiary> dataModule;
    std::unique_ptr<TFormPhotoDiary> mainWindow;

    LuxnoteProgram();
    ~LuxnoteProgram();
    LuxnoteProgram(LuxnoteProgram&&) noexcept;
};

// The start sequence: the splash window, the data module (which connects),
// then the windows in their order; the splash goes once the last window
// exists. The caller shows the main window and runs the event loop. The
// prompter (not owned) must outlive the program's objects.
LuxnoteProgram startLuxnote(AbstractSettingsStore& settings, Prompter& prompter,
                            const QString& documentsRoot);
