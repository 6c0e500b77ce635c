#include "data/ClientShutdown.h"
#include "ui/LuxApplication.h"

#include <gtest/gtest.h>

// The suite runs under the program's own application class on the offscreen
// platform, so exceptions leaving event handlers take the program's path.
int main(int argc, char** argv)
{
    const ClientShutdown shutdown;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    LuxApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
