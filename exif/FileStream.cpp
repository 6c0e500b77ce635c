/*
 * Reads a file through QFile behind the ExifStream interface. Seek only records a position, and
 * Read moves the file there just before reading, so seeking past the end is allowed and reads
 * there give 0. Writing always raises EStreamReadError.
 */
#include "exif/FileStream.h"

#include "exif/EStreamReadError.h"

FileStream::FileStream(const QString& FileName) : FFile(FileName)
{
    if (!FFile.open(QIODevice::ReadOnly))
        throw EStreamReadError(QStringLiteral("Cannot open file \"%1\": %2")
                                   .arg(FileName, FFile.errorString())
                                   .toStdString());
    // The size is taken once, at open, and Read checks FPosition against it, so later growth of
    // the file is not seen.
    FSize = FFile.size();
}

void FileStream::Seek(qint64 Pos)
{
    if (Pos < 0)
        throw EStreamReadError("Stream seek error");
    FPosition = Pos;
}

qint64 FileStream::Read(void* Buffer, qint64 Count)
{
    if (Count <= 0 || FPosition >= FSize)
        return 0;
    if (FFile.pos() != FPosition && !FFile.seek(FPosition))
        return 0;
    const qint64 n = FFile.read(static_cast<char*>(Buffer), Count);
    if (n <= 0)
        return 0;
    FPosition += n;
    return n;
}

void FileStream::Write(const void*, qint64)
{
    throw EStreamReadError("Stream write error: the file is open read-only");
}
