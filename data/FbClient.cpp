#include "data/FbClient.h"

#include "data/DatabaseError.h"

Firebird::IMaster* fbMaster()
{
    static Firebird::IMaster* master = Firebird::fb_get_master_interface();
    return master;
}

Firebird::IUtil* fbUtil()
{
    return fbMaster()->getUtilInterface();
}

void throwDatabaseError(const Firebird::FbException& e)
{
    throw DatabaseError::fromStatus(e.getStatus());
}
