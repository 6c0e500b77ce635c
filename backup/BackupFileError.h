#pragma once

#include <QString>
#include <stdexcept>

// A backup file that cannot be trusted or used: missing, unreadable, without
// its digest, or not what its digest says (altered or cut short). Nothing has
// been restored from it when this is thrown.
class BackupFileError : public std::runtime_error
{
public:
    explicit BackupFileError(const QString& message) : std::runtime_error(message.toStdString()) {}
};
