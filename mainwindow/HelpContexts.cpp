/*
 * Maps help context numbers to pages of the guide through a fixed table, and stores each widget's
 * number as a dynamic property. The number for a focused widget is found by walking up its parents
 * as far as its window. A page becomes a qthelp address built from the namespace, the virtual
 * folder and the page.
 */
#include "mainwindow/HelpContexts.h"

#include <QWidget>

#include <array>

namespace {

// A widget without this property reads as an invalid QVariant, which toInt turns into 0, the value
// of Contents.
const char* const kProperty = "luxnoteHelpContext";

struct Topic
{
    int context;
    const char* page;
};

// Where each control's topic lives in the guide.
constexpr std::array<Topic, 12> kTopics{{
    {HelpContexts::MainWindow, "mainwindow.html"},
    {HelpContexts::CardAndList, "card-list.html"},
    {HelpContexts::Title, "entry.html"},
    {HelpContexts::Theme, "themes-keywords.html#theme"},
    {HelpContexts::Keyword, "themes-keywords.html#keyword"},
    {HelpContexts::List, "card-list.html#list"},
    {HelpContexts::Selection, "selection.html"},
    {HelpContexts::RecordCommands, "records.html"},
    {HelpContexts::Help, "help.html"},
    {HelpContexts::Settings, "settings.html"},
    {HelpContexts::Print, "printing.html"},
    {HelpContexts::Design, "report-design.html"},
}};

} // namespace

QList<int> HelpContexts::numbers()
{
    QList<int> all;
    for (const Topic& topic : kTopics)
        all << topic.context;
    return all;
}

QString HelpContexts::page(int context)
{
    if (context == Contents)
        return QStringLiteral("index.html");
    // A linear search of the table. A number not in it gives an empty page, and url then returns
    // an empty, invalid QUrl.
    for (const Topic& topic : kTopics)
        if (topic.context == context)
            return QString::fromLatin1(topic.page);
    return {};
}

QUrl HelpContexts::url(int context)
{
    const QString relative = page(context);
    if (relative.isEmpty())
        return {};
    return QUrl(
        QStringLiteral("qthelp://%1/%2/%3").arg(helpNamespace(), virtualFolder(), relative));
}

QString HelpContexts::helpNamespace()
{
    return QStringLiteral("jp.tavrin.luxnote.v3");
}

QString HelpContexts::virtualFolder()
{
    return QStringLiteral("doc");
}

QString HelpContexts::identifier(int context)
{
    return QStringLiteral("luxnote.context.%1").arg(context);
}

void HelpContexts::set(QWidget& widget, int context)
{
    widget.setProperty(kProperty, context);
}

int HelpContexts::own(const QWidget& widget)
{
    return widget.property(kProperty).toInt();
}

int HelpContexts::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // A stored 0 counts as no number, so setting Contents on a widget never ends the walk.
        if (const int context = own(*w); context != Contents)
            return context;
        if (w->isWindow())
            break; // a dialog's controls do not inherit the main window's topics
    }
    // Reached for a null widget, or when nothing up to the window has a number.
    return MainWindow;
}
