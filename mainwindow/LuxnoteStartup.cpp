#include "mainwindow/LuxnoteStartup.h"

#include "catalogue/TDTMPhotoDiary.h"
#include "contests/ContestCommands.h"
#include "data/DatabaseError.h"
#include "exifview/TFormExifInfo.h"
#include "mainwindow/RecordCommands.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "mainwindow/TFormSplash.h"
#include "prompt/Prompter.h"
#include "settings/TFormGazouSize.h"
#include "settings/TFormSettei.h"
#include "ui/LuxApplication.h"

#include <QApplication>
#include <QDateTime>

LuxnoteProgram::LuxnoteProgram() = default;
LuxnoteProgram::~LuxnoteProgram()
{
    if (dataModule) // not a moved-from shell
        LuxApplication::setExplainer({});
    // Windows go before the data module they are bound to.
    mainWindow.reset();
    dataModule.reset();
}
LuxnoteProgram::LuxnoteProgram(LuxnoteProgram&&) noexcept = default;

LuxnoteProgram startLuxnote(AbstractSettingsStore& settings, Prompter& prompter,
                            const QString& documentsRoot, StartConnection connection)
{
    nameLuxnoteToTheDesktop();
    auto splash = std::make_unique<TFormSplash>();
    splash->showAndPaint();

    LuxnoteProgram program;
    program.dataModule = std::make_unique<TDTMPhotoDiary>(settings, prompter, documentsRoot);
    if (connection == StartConnection::Connect)
        program.dataModule->DataModuleCreate();
    else
        program.dataModule->DataModuleCreateUnconnected();
    program.mainWindow = std::make_unique<TFormPhotoDiary>(*program.dataModule);
    TFormPhotoDiary& window = *program.mainWindow;
    // A move that posts the record on screen fails like a command: after a
    // lost connection (which some errors no longer say, so the error box
    // asks the attachment) the box says that the typing stays on screen.
    LuxApplication::setExplainer([&dm = *program.dataModule](const std::exception& error) {
        const auto* database = dynamic_cast<const DatabaseError*>(&error);
        if (database && (database->connectionLost() ||
                         (dm.IBDbPhotoDiary.isConnected() && !dm.IBDbPhotoDiary.isAlive())))
            return RecordCommands::connectionLost() + QStringLiteral("\r\n") +
                   RecordCommands::connectionLostAdvice() + QStringLiteral("\r\n") +
                   database->message();
        return QString();
    });
    // The secondary windows belong to the main window and go with it.
    window.setImageSizeWindow(*new TFormGazouSize(settings, window.DestWidth, &window));
    window.setSettingsWindow(*new TFormSettei(*program.dataModule, window.DestWidth, &window));
    window.setExifInfoWindow(*new TFormExifInfo(&window));
    splash.reset();
    const QString reminder = program.dataModule->backupReminder(QDateTime::currentDateTimeUtc());
    if (!reminder.isEmpty())
        prompter.information(reminder);
    window.contests().showDeadlineNote();
    return program;
}

void nameLuxnoteToTheDesktop()
{
    // Qt's display name would instead be appended to every window's title
    // on Linux.
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.tavrin.Luxnote"));
}

ProgramCommandLine::Syntax luxnoteCommandLine()
{
    return {.program = QStringLiteral("Luxnote"),
            .description = QStringLiteral("ルクスノート: the photo catalogue."),
            .argument = QStringLiteral("catalogue"),
            .argumentHelp = QStringLiteral(
                "The catalogue to open for this run, without storing it in the settings: "
                "host:/path/catalogue.fdb, host/port:/path/catalogue.fdb or a local path.")};
}
