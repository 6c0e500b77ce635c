#pragma once

#include "exif/MemoryStream.h"
#include "exif/TExifInfo.h"

#include <QList>

// Records the error codes a TExifInfo reports and suppresses them (AllowError := false).
struct ErrorLog
{
    QList<int> Codes;
    void Attach(TExifInfo& Info)
    {
        Info.SetOnError([this](TExifInfo*, int Code, bool& Allow) {
            Codes.append(Code);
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
    QFile f(Path);
    if (f.open(QIODevice::WriteOnly))
        f.write(Bytes);
    return Path;
}

inline QByteArray FileBytes(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
