#include "catalogue/SettingsStore.h"
#include "data/ClientShutdown.h"
#include "mainwindow/LuxnoteStartup.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "ui/LuxApplication.h"
#include "ui/QtPrompter.h"

#include <QStandardPaths>

int main(int argc, char** argv)
{
    // Outlives the windows and the data module: the engine stops after them.
    const ClientShutdown shutdown;
    // Every box of the program, the default error box included, goes through it.
    QtPrompter prompter;
    LuxApplication app(argc, argv, &prompter);
    SettingsStore settings(SettingsStore::currentExeName(), &prompter);
    LuxnoteProgram program = startLuxnote(
        settings, prompter, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    program.mainWindow->show();
    return app.exec();
}
