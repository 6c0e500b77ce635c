#include "data/ClientShutdown.h"
#include "ui/LuxApplication.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every suite runs under the program's own application class on the offscreen
// platform, so widgets, fonts and images behave as in the program without a
// display, and an exception that leaves an event handler takes the program's
// path (a test hands it a prompter with AppPrompter). The database client is
// shut down last, after every fixture has closed its attachments.
int main(int argc, char** argv)
{
    const ClientShutdown shutdown;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    LuxApplication app(argc, argv);
    // No suite may read or write the real user's settings.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    return RUN_ALL_TESTS();
}
