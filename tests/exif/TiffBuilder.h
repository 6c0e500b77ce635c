#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <initializer_list>
#include <map>

// Builds TIFF structures byte by byte in either byte order, for the Exif tests.
// Directories are laid out as: header | IFD0 | Exif | GPS | Interop | IFD1, each followed by
// its out-of-record values; the pointer tags 8769, 8825, A005 and IFD0's next offset are
// added for every directory that has entries.
class TiffBuilder
{
public:
    enum Dir
    {
        Ifd0,
        Exif,
        Gps,
        Interop,
        Ifd1,
        DirCount
    };

    explicit TiffBuilder(bool BigEndian = false) : FBigEndian(BigEndian) {}

    // A record with a raw value in file byte order (the builder places it in or out of record).
    TiffBuilder& Add(Dir D, quint16 Tag, quint16 Type, quint32 Count, const QByteArray& Value);
    TiffBuilder& Ascii(Dir D, quint16 Tag, const QByteArray& Text); // adds the zero byte
    TiffBuilder& Short(Dir D, quint16 Tag, std::initializer_list<quint16> Values);
    TiffBuilder& Long(Dir D, quint16 Tag, std::initializer_list<quint32> Values);
    TiffBuilder& Rational(Dir D, quint16 Tag, std::initializer_list<QPair<qint64, qint64>> Values,
                          bool Signed = false);
    TiffBuilder& Undefined(Dir D, quint16 Tag, const QByteArray& Bytes);
    TiffBuilder& Byte(Dir D, quint16 Tag, std::initializer_list<quint8> Values);

    QByteArray U16(quint16 V) const;
    QByteArray U32(quint32 V) const;

    QByteArray Build();
    // Offset of a record (from the TIFF header) in the last Build().
    qint64 RecordOffset(Dir D, quint16 Tag) const { return FRecordOffsets.at({D, Tag}); }
    qint64 DirOffset(Dir D) const { return FDirOffsets[D]; }
    // Offset of the next-directory field of a directory.
    qint64 NextOffsetAt(Dir D) const { return FNextOffsets[D]; }
    // Patches a 16/32-bit number in file byte order.
    void Patch16(QByteArray& Tiff, qint64 At, quint16 V) const { Tiff.replace(At, 2, U16(V)); }
    void Patch32(QByteArray& Tiff, qint64 At, quint32 V) const { Tiff.replace(At, 4, U32(V)); }

private:
    struct Entry
    {
        quint16 Tag, Type;
        quint32 Count;
        QByteArray Value;
    };
    bool FBigEndian;
    QList<Entry> FDirs[DirCount];
    std::map<std::pair<int, quint16>, qint64> FRecordOffsets;
    qint64 FDirOffsets[DirCount] = {};
    qint64 FNextOffsets[DirCount] = {};
};

// JPEG containers around TIFF bytes.
namespace TestJpeg {
// SOI | [APP0 JFIF] | APP1 "Exif\0\0" + Tiff | SOF0 (Width x Height) | EOI. Not decodable.
QByteArray Wrap(const QByteArray& Tiff, bool WithApp0 = false, int Width = 640, int Height = 480);
// SOI | APP0 | SOF0 | APP1 with Tiff, and nothing after: the frame size is read before
// the Exif data, so a cut inside the TIFF bytes is a broken Exif structure, not a broken JPEG.
QByteArray FrameFirst(const QByteArray& Tiff, int Width = 640, int Height = 480);
// A real, decodable JPEG of Width x Height made by Qt (it starts with a JFIF APP0).
QByteArray Real(int Width, int Height);
// Inserts an APP1 Exif segment holding Tiff after SOI and any APP0 of Jpeg.
QByteArray WithExif(const QByteArray& Jpeg, const QByteArray& Tiff);
// APP1 segment bytes (marker, length, "Exif\0\0", Tiff).
QByteArray App1(const QByteArray& Tiff);
} // namespace TestJpeg
