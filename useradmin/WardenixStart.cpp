#include "useradmin/WardenixStart.h"

#include <QGuiApplication>
#include <QScreen>

WardenixStart WardenixStart::run(AbstractSettingsStore& settings, Prompter& prompter)
{
    WardenixStart start;
    start.dataModule = std::make_unique<TDTMWardenix>(settings, prompter);
    start.form = std::make_unique<TFormWardenix>(*start.dataModule, settings);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        start.form->move(screen->availableGeometry().center() - start.form->rect().center());
    start.form->show();
    return start;
}
