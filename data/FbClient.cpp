/*
 * Hands out the process-wide master interface, fetched once on first use, and records that the
 * client library was touched so fbClientUsed() can answer without touching it.
 */
#include "data/FbClient.h"

#include "data/DatabaseError.h"

#include <atomic>

namespace {
std::atomic<bool> clientUsed{false};
}

Firebird::IMaster* fbMaster()
{
    // A function-local static, so the lambda runs once, even with concurrent first calls.
    static Firebird::IMaster* master = [] {
        clientUsed = true;
        return Firebird::fb_get_master_interface();
    }();
    return master;
}

bool fbClientUsed()
{
    return clientUsed;
}

Firebird::IUtil* fbUtil()
{
    return fbMaster()->getUtilInterface();
}

void throwDatabaseError(const Firebird::FbException& e)
{
    throw DatabaseError::fromStatus(e.getStatus());
}
