#pragma once

#include "programinfo/ProgramCommandLine.h"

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

// Whether the start sequence connects to the stored catalogue, or leaves
// that to the settings window (a new user connecting to a server).
enum class StartConnection
{
    Connect,
    InSettings
};

// The start sequence: the splash window, the data module (which connects),
// then the windows in their order; the splash goes once the last window
// exists. The caller shows the main window and runs the event loop. The
// prompter (not owned) must outlive the program's objects.
LuxnoteProgram startLuxnote(AbstractSettingsStore& settings, Prompter& prompter,
                            const QString& documentsRoot,
                            StartConnection connection = StartConnection::Connect);

// The application title "ルクスノート": the name the desktop shows for the
// program is its desktop entry's, found by the entry's id, which is set
// before the program's first window.
void nameLuxnoteToTheDesktop();

// What the program answers on its command line: --help, --version, and the
// catalogue to open for this run without storing it.
ProgramCommandLine::Syntax luxnoteCommandLine();
