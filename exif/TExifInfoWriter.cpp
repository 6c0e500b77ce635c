// WriteExif: rebuilds the APP1 segment and splices it into a JPEG file.
#include "exif/TExifInfo.h"

#include "exif/EExifError.h"
#include "exif/ExifByteOrder.h"
#include "exif/FileStream.h"
#include "exif/MemoryStream.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>

using namespace ExifByteOrder;

namespace {

QByteArray EncodeThumbnail(const QString& FileName)
{
    FileStream source(FileName);
    QImage thumb;
    TExifInfo::MakeThumbnail(source, thumb);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!thumb.save(&buffer, "JPEG"))
        throw std::runtime_error("the thumbnail cannot be encoded");
    return jpeg;
}

void CopyRange(ExifStream& From, qint64 Start, qint64 End, ExifStream& To)
{
    if (End <= Start)
        return;
    From.Seek(Start);
    To.CopyFrom(From, End - Start);
}

} // namespace

// The new file: SOI | segments before the old APP1 | APP1 | everything after the old APP1.
// APP1 = FF E1 | length | "Exif\0\0" | TIFF header | main directories | [IFD1 ... | JPEG]
bool TExifInfo::WriteExif(const QString& DestFileName, bool IncludeThumbnail)
{
    if (!QFileInfo(DestFileName).isFile())
        return false;
    MemoryStream output;
    {
        FileStream dest(DestFileName);
        const qint64 a = FindApp1Position(dest);
        if (a < 2 && (dest.Size() < 2 || ReadUShort(dest, Motorola) != 0xFFD8))
            throw EExifError(QStringLiteral("有効な画像ファイルではありません"));

        QByteArray thumbnail;
        if (IncludeThumbnail) {
            try {
                thumbnail = EncodeThumbnail(DestFileName);
            } catch (const std::exception&) {
                IncludeThumbnail = false; // a thumbnail that cannot be made is left out
            }
        }
        if (IncludeThumbnail) {
            for (quint16 tag : {quint16(0x202), quint16(0x201)})
                if (!FThmEntrys.Find(tag, eiTIFF))
                    FThmEntrys.AddTag(tag).SetIFDNumber(eiTIFF);
            FThmEntrys.Find(0x202, eiTIFF)->SetULongData(0, quint32(thumbnail.size()));
        }
        // The writer needs a real byte order; without a file read it writes "II".
        if (FByteOrder != Intel && FByteOrder != Motorola)
            FByteOrder = Intel;
        qint64 length = 16 + FEntrys.ByteSize();
        if (IncludeThumbnail)
            length += FThmEntrys.ByteSize() + thumbnail.size();
        if (length > 0xFFFF)
            throw EExifError(QStringLiteral("Exifデータが大きすぎます (%1 バイト)").arg(length));

        WriteUShort(output, 0xFFD8, Motorola);
        CopyRange(dest, 2, a, output);
        WriteUShort(output, 0xFFE1, Motorola);
        WriteUShort(output, quint16(length), Motorola);
        output.Write("Exif\0\0", 6);
        FEntrys.SetCardinalPoint(output.Position());
        FThmEntrys.SetCardinalPoint(output.Position());
        output.Write(FByteOrder == Intel ? "II" : "MM", 2);
        WriteUShort(output, 42, FByteOrder);
        WriteULong(output, 8, FByteOrder);
        FEntrys.WriteIFDs(output, IncludeThumbnail);
        if (IncludeThumbnail) {
            FThmEntrys.WriteIFDs(output, false);
            output.Write(thumbnail.constData(), thumbnail.size());
        }
        if (a < 2) {
            CopyRange(dest, 2, dest.Size(), output);
        } else {
            dest.Seek(a + 2);
            const qint64 after = a + 2 + ReadUShort(dest, Motorola);
            CopyRange(dest, after, dest.Size(), output);
        }
    }
    QSaveFile file(DestFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(output.Bytes()) != output.Size() ||
        !file.commit())
        throw EExifError(QStringLiteral("ファイルを書き込めません: %1").arg(file.errorString()));
    return true;
}
