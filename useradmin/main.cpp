#include "catalogue/SettingsStore.h"
#include "data/ClientShutdown.h"
#include "ui/LuxApplication.h"
#include "ui/QtPrompter.h"
#include "useradmin/WardenixStart.h"

int main(int argc, char** argv)
{
    const ClientShutdown shutdown;
    LuxApplication app(argc, argv);
    Prompter::install(std::make_unique<QtPrompter>());
    // The tool shares the main program's settings, whatever its own file is called.
    SettingsStore settings(QStringLiteral("Luxnote"));
    const WardenixStart wardenix = WardenixStart::run(settings);
    return app.exec();
}
