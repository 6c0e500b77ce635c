#pragma once

#include <QtGlobal>

// A seekable byte source (and, where the medium allows it, sink) in the manner of a
// classic stream: the position may be set anywhere at or after 0, and reading bytes
// that are not there raises EStreamReadError.
class ExifStream
{
public:
    virtual ~ExifStream() = default;

    virtual qint64 Size() const = 0;
    virtual qint64 Position() const = 0;
    // Any position >= 0 is accepted, also one past the end; a negative one raises.
    virtual void Seek(qint64 Pos) = 0;
    // Reads up to Count bytes at the position, returns how many were read.
    virtual qint64 Read(void* Buffer, qint64 Count) = 0;
    // Writes Count bytes at the position (growing the stream); raises when read-only.
    virtual void Write(const void* Buffer, qint64 Count) = 0;

    // Reads exactly Count bytes or raises EStreamReadError (the position is then unspecified).
    void ReadBuffer(void* Buffer, qint64 Count);
    quint8 ReadByte();
    void Skip(qint64 Count) { Seek(Position() + Count); }
    qint64 Remaining() const;
    // Copies Count bytes from Source's position to this stream's position.
    void CopyFrom(ExifStream& Source, qint64 Count);
};
