#include "data/ClientShutdown.h"

#include "data/FbClient.h"

#include <cstdio>
#include <ibase.h>

ClientShutdown::~ClientShutdown()
{
    if (!fbClientUsed())
        return;
    try {
        FbStatus st;
        FbRef<Firebird::IProvider> dispatcher(fbMaster()->getDispatcher());
        // No timeout: the engine's threads must be gone before we return.
        dispatcher->shutdown(&st, 0, fb_shutrsn_app_stopped);
    } catch (const Firebird::FbException& e) {
        // At the very end of the process there is nobody left to tell but
        // the terminal.
        char text[512] = {};
        fbUtil()->formatStatus(text, sizeof text - 1, e.getStatus());
        std::fprintf(stderr, "Shutting the database client down failed: %s\n", text);
    }
}
