#include "catalogue/SettingsStore.h"
#include "data/ClientShutdown.h"
#include "programinfo/ProgramCommandLine.h"
#include "programinfo/ProgramInfo.h"
#include "ui/LuxApplication.h"
#include "ui/ProgramIcon.h"
#include "ui/QtPrompter.h"
#include "useradmin/WardenixStart.h"

int main(int argc, char** argv)
{
    // Options are answered on the console before anything needs a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ProgramCommandLine line =
        ProgramCommandLine::parse(WardenixStart::commandLine(), arguments);
    if (line.action != ProgramCommandLine::Action::Run) {
        line.print();
        return line.exitStatus();
    }

    const ClientShutdown shutdown;
    // Every box of the tool, the default error box included, goes through it.
    QtPrompter prompter;
    LuxApplication app(argc, argv, &prompter);
    LuxApplication::setWindowIcon(ProgramIcon::load(QStringLiteral("wardenix")));
    ProgramInfo::useUsableEngineLockFolder();
    // The tool shares the main program's settings, whatever its own file is called.
    SettingsStore settings(QStringLiteral("Luxnote"), &prompter);
    const WardenixStart wardenix = WardenixStart::run(settings, prompter);
    return app.exec();
}
