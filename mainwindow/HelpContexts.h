#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class QWidget;

// The help context numbers of the main window's controls and the page of the
// user guide that each one opens. A widget's context is its own number or,
// walking up its parents, the first one that has a number; the main window's
// number ends the walk.
class HelpContexts
{
public:
    // Not a control's number: the guide's table of contents.
    static constexpr int Contents = 0;
    static constexpr int MainWindow = 85;
    static constexpr int CardAndList = 13;
    static constexpr int Title = 93;
    static constexpr int Theme = 92;
    static constexpr int Keyword = 137;
    static constexpr int List = 102;
    static constexpr int Selection = 24;
    static constexpr int RecordCommands = 10;
    static constexpr int Help = 4;
    static constexpr int Settings = 132;
    static constexpr int Print = 110;
    static constexpr int Design = 125;

    // Every control's number, in the order of the table.
    static QList<int> numbers();
    // The page of a number, relative to the guide's folder ("entry.html",
    // "themes-keywords.html#theme"); empty for a number the guide lacks.
    static QString page(int context);
    // The page as the help engine addresses it.
    static QUrl url(int context);
    // The guide's namespace and virtual folder in the compiled help.
    static QString helpNamespace();
    static QString virtualFolder();
    // The keyword identifier under which the guide's index carries a number.
    static QString identifier(int context);

    static void set(QWidget& widget, int context);
    // The widget's own number; Contents when it has none.
    static int own(const QWidget& widget);
    // The number that F1 opens for this widget (MainWindow for none at all).
    static int of(const QWidget* widget);
};
