#pragma once

#include <QByteArray>
#include <QString>

// A picture file as an import reads it: all its bytes at once.
namespace PhotoFile {

// Throws std::runtime_error with the path and the system's reason.
QByteArray read(const QString& path);

// The SHA-256 of the bytes, as 64 lower-case hexadecimal digits.
QString sha256(const QByteArray& bytes);

// Whether the name ends in .jpg or .jpeg, in any mix of cases.
bool hasJpegName(const QString& path);

} // namespace PhotoFile
