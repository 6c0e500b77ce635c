#include "catalogue/SettingsStore.h"
#include "data/ClientShutdown.h"
#include "mainwindow/LuxnoteStartup.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "ui/LuxApplication.h"
#include "ui/Prompter.h"
#include "ui/QtPrompter.h"

#include <QStandardPaths>

int main(int argc, char** argv)
{
    // Outlives the windows and the data module: the engine stops after them.
    const ClientShutdown shutdown;
    LuxApplication app(argc, argv);
    Prompter::install(std::make_unique<QtPrompter>());
    SettingsStore settings;
    LuxnoteProgram program =
        startLuxnote(settings, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    program.mainWindow->show();
    return app.exec();
}
