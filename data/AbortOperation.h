#pragma once

#include <stdexcept>

// Thrown by a before-handler of a DataSet (before edit, before delete, before
// post, new record) to stop the operation silently: the dataset stays as it
// was and the exception reaches the caller, which ends without a message.
// A long service operation (BackupService) throws it too when its caller
// asks it to stop.
class AbortOperation : public std::runtime_error
{
public:
    AbortOperation() : std::runtime_error("Operation aborted") {}
};
