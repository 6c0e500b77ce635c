#include "catalogue/CatalogueForRun.h"
#include "catalogue/SettingsStore.h"
#include "data/ClientShutdown.h"
#include "firstrun/FirstRun.h"
#include "mainwindow/LuxnoteStartup.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "programinfo/ProgramCommandLine.h"
#include "programinfo/ProgramInfo.h"
#include "ui/LuxApplication.h"
#include "ui/ProgramIcon.h"
#include "ui/QtPrompter.h"

#include <QStandardPaths>
#include <QTimer>

int main(int argc, char** argv)
{
    // Options are answered on the console before anything needs a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ProgramCommandLine line = ProgramCommandLine::parse(luxnoteCommandLine(), arguments);
    if (line.action != ProgramCommandLine::Action::Run) {
        line.print();
        return line.exitStatus();
    }

    // Outlives the windows and the data module: the engine stops after them.
    const ClientShutdown shutdown;
    // Every box of the program, the default error box included, goes through it.
    QtPrompter prompter;
    LuxApplication app(argc, argv, &prompter);
    nameLuxnoteToTheDesktop();
    LuxApplication::setWindowIcon(ProgramIcon::load(QStringLiteral("luxnote")));
    ProgramInfo::useUsableEngineLockFolder();
    SettingsStore stored(SettingsStore::currentExeName(), &prompter);
    // A catalogue named on the command line is for this run only.
    CatalogueForRun forRun(stored, line.argument);
    AbstractSettingsStore& settings =
        line.argument.isEmpty() ? static_cast<AbstractSettingsStore&>(stored) : forRun;

    StartConnection connection = StartConnection::Connect;
    if (FirstRun::needed(settings)) {
        switch (FirstRun(settings, prompter, FirstRun::defaultFolders()).run()) {
        case FirstRun::Outcome::CatalogueReady:
            break;
        case FirstRun::Outcome::ConnectInSettings:
            connection = StartConnection::InSettings;
            break;
        case FirstRun::Outcome::Quit:
            return 0;
        }
    }
    LuxnoteProgram program = startLuxnote(
        settings, prompter, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        connection);
    program.mainWindow->show();
    // Once the main window is on screen, from the event loop.
    if (connection == StartConnection::InSettings)
        QTimer::singleShot(0, program.mainWindow.get(), &TFormPhotoDiary::openCatalogueSettings);
    return app.exec();
}
