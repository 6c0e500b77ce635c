/*
 * Builds the data module and then the window over it, centres the window on the primary screen and
 * shows it; it also gives the command-line syntax. The returned struct owns both, and since
 * members are destroyed in reverse order, the form goes before the data module it refers to.
 */
#include "useradmin/WardenixStart.h"

#include <QGuiApplication>
#include <QScreen>

WardenixStart WardenixStart::run(AbstractSettingsStore& settings, Prompter& prompter)
{
    // The desktop names the tool by its entry (ルクスノート - ユーザー管理).
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.tavrin.Wardenix"));
    WardenixStart start;
    start.dataModule = std::make_unique<TDTMWardenix>(settings, prompter);
    start.form = std::make_unique<TFormWardenix>(*start.dataModule, settings);
    // With no primary screen the window keeps Qt's default position; otherwise its centre is moved
    // onto the centre of the screen's available area.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        start.form->move(screen->availableGeometry().center() - start.form->rect().center());
    start.form->show();
    return start;
}

ProgramCommandLine::Syntax WardenixStart::commandLine()
{
    return {.program = QStringLiteral("Wardenix"),
            .description = QStringLiteral(
                "ルクスノート - ユーザー管理: the user accounts of the Luxnote catalogue's "
                "server. The catalogue is the one stored in Luxnote's settings."),
            .argument = {},
            .argumentHelp = {}};
}
