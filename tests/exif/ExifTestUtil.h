/*
 * Helpers shared by the Exif tests: ErrorLog records error codes through the error hook and keeps
 * them from raising, Load feeds bytes in memory to ReadExifData through a MemoryStream, and
 * SaveFile and FileBytes write and read test files.
 */
#pragma once

#include "exif/MemoryStream.h"
#include "exif/TExifInfo.h"
#include "tests/support/TestFiles.h"

#include <QList>

// Records the error codes a TExifInfo reports and suppresses them (AllowError := false).
struct ErrorLog
{
    QList<int> Codes;
    void Attach(TExifInfo& Info)
    {
        Info.SetOnError([this](TExifInfo*, int Code, bool& Allow) {
            Codes.append(Code);
            // Setting Allow to false stops the reader from raising, so a test can check both the
            // codes and what was read before them.
            Allow = false;
        });
    }
};

inline void Load(TExifInfo& Info, const QByteArray& Jpeg)
{
    MemoryStream stream(Jpeg);
    Info.ReadExifData(stream);
}

#include <QFile>

inline QString SaveFile(const QString& Path, const QByteArray& Bytes)
{
    return writeTestFile(Path, Bytes);
}

inline QByteArray FileBytes(const QString& Path)
{
    QFile f(Path);
    // A file that cannot be opened reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
