#pragma once

#include "exif/ExifStream.h"

#include <QByteArray>

// A stream over bytes in memory. Built from a QByteArray it shares the bytes until it
// writes (QByteArray::fromRawData gives a view over a caller's buffer without a copy).
class MemoryStream : public ExifStream
{
public:
    MemoryStream() = default;
    explicit MemoryStream(QByteArray Bytes) : FBytes(std::move(Bytes)) {}

    qint64 Size() const override { return FBytes.size(); }
    qint64 Position() const override { return FPosition; }
    void Seek(qint64 Pos) override;
    qint64 Read(void* Buffer, qint64 Count) override;
    void Write(const void* Buffer, qint64 Count) override;

    const QByteArray& Bytes() const { return FBytes; }
    char* Data() { return FBytes.data(); }
    // Cuts or grows the stream to NewSize bytes; the position is kept.
    void SetSize(qint64 NewSize);
    void Clear();

private:
    QByteArray FBytes;
    qint64 FPosition = 0;
};
