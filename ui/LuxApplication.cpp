#include "ui/LuxApplication.h"

#include "data/AbortOperation.h"
#include "prompt/Prompter.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>

LuxApplication::LuxApplication(int& argc, char** argv, Prompter* prompter)
    : QApplication(argc, argv), m_prompter(prompter)
{
    // The interface is Japanese whatever the system's language, Qt's own
    // dialogs and buttons included; dates and numbers still follow the
    // system's locale. Without Debian's translation files Qt stays English.
    // qt_help covers the help window's search and index widgets.
    for (const char* catalogue : {"qtbase", "qt_help"}) {
        auto* translator = new QTranslator(this);
        if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QLatin1String(catalogue),
                             QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            installTranslator(translator);
        else
            qWarning("Qt's Japanese translation (%s_ja.qm) was not found; that part of Qt stays "
                     "in English.",
                     catalogue);
    }
}

bool LuxApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const AbortOperation&) {
        // The operation was stopped on purpose and has said what it had to.
        return false;
    } catch (const std::exception& error) {
        if (m_prompter)
            showException(error, *m_prompter);
        else
            qCritical("%s", error.what());
        return false;
    }
}

namespace {
LuxApplication::Explainer& explainer()
{
    static LuxApplication::Explainer current;
    return current;
}
} // namespace

void LuxApplication::setExplainer(Explainer explainer)
{
    ::explainer() = std::move(explainer);
}

void LuxApplication::showException(const std::exception& error, Prompter& prompter)
{
    QString message = explainer() ? explainer()(error) : QString();
    if (message.isEmpty())
        message = QString::fromUtf8(error.what());
    try {
        prompter.error(message);
    } catch (const std::exception& boxError) {
        // Nothing can be shown: keep both messages on the console rather than
        // let an exception run through the event loop.
        qCritical("%s\n(while showing the error: %s)", qUtf8Printable(message), boxError.what());
    }
}
