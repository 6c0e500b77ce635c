#pragma once

#include "exif/ExifStream.h"

#include <QFile>

// A read-only stream over a file; opening a missing or unreadable file raises
// EStreamReadError with the file's name.
class FileStream : public ExifStream
{
public:
    explicit FileStream(const QString& FileName);

    qint64 Size() const override { return FSize; }
    qint64 Position() const override { return FPosition; }
    void Seek(qint64 Pos) override;
    qint64 Read(void* Buffer, qint64 Count) override;
    void Write(const void* Buffer, qint64 Count) override;

private:
    QFile FFile;
    qint64 FSize = 0;
    qint64 FPosition = 0;
};
