#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <stdexcept>

// Writes the bytes to path, replacing the file, and gives the path back. A
// file that cannot be written throws, which fails the test that asked.
inline QString writeTestFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the test file " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    return path;
}
