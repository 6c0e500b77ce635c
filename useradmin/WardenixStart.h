#pragma once

#include "programinfo/ProgramCommandLine.h"
#include "useradmin/TDTMWardenix.h"
#include "useradmin/TFormWardenix.h"

#include <memory>

class AbstractSettingsStore;
class Prompter;

// The tool's start: the data module first (its start-up connection runs while
// it is created), then the window, shown centred. The prompter handed in
// answers the login prompts and messages, so tests run it too.
struct WardenixStart
{
    std::unique_ptr<TDTMWardenix> dataModule;
    std::unique_ptr<TFormWardenix> form;

    static WardenixStart run(AbstractSettingsStore& settings, Prompter& prompter);
    // What the tool answers on its command line: --help and --version.
    static ProgramCommandLine::Syntax commandLine();
};
