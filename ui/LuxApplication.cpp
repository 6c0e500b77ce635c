#include "ui/LuxApplication.h"

#include "data/AbortOperation.h"
#include "ui/Prompter.h"

#include <QtGlobal>

LuxApplication::LuxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool LuxApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const AbortOperation&) {
        // The operation was stopped on purpose and has said what it had to.
        return false;
    } catch (const std::exception& error) {
        showException(error);
        return false;
    }
}

void LuxApplication::showException(const std::exception& error)
{
    const QString message = QString::fromUtf8(error.what());
    try {
        Prompter::instance().error(message);
    } catch (const std::exception& boxError) {
        // Nothing can be shown: keep both messages on the console rather than
        // let an exception run through the event loop.
        qCritical("%s\n(while showing the error: %s)", qUtf8Printable(message), boxError.what());
    }
}
