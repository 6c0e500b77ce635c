#pragma once

#include <QJsonObject>
#include <QStringList>

// Runs exiftool, the independent oracle of the Exif tests.
namespace Exiftool {
// Runs exiftool with Args; fails the calling test (and returns false) on an error.
bool Run(const QStringList& Args);
// The tags of File as exiftool reads them with -n (numbers unformatted), group-less names.
QJsonObject Read(const QString& File);
} // namespace Exiftool
