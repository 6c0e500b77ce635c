#include "catalogue/SettingsStore.h"
#include "data/ClientShutdown.h"
#include "ui/LuxApplication.h"
#include "ui/QtPrompter.h"
#include "useradmin/WardenixStart.h"

int main(int argc, char** argv)
{
    const ClientShutdown shutdown;
    // Every box of the tool, the default error box included, goes through it.
    QtPrompter prompter;
    LuxApplication app(argc, argv, &prompter);
    // The tool shares the main program's settings, whatever its own file is called.
    SettingsStore settings(QStringLiteral("Luxnote"), &prompter);
    const WardenixStart wardenix = WardenixStart::run(settings, prompter);
    return app.exec();
}
