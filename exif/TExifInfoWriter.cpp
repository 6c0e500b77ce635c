// WriteExif: rebuilds the APP1 segment and splices it into a JPEG file.
#include "exif/TExifInfo.h"

#include "exif/EExifError.h"
#include "exif/EThumbnailError.h"
#include "exif/ExifByteOrder.h"
#include "exif/FileStream.h"
#include "exif/MemoryStream.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <algorithm>

using namespace ExifByteOrder;

namespace {

constexpr quint16 MakerNoteTag = 0x927C;

QByteArray EncodeThumbnail(const QString& FileName)
{
    FileStream source(FileName);
    QImage thumb;
    TExifInfo::MakeThumbnail(source, thumb);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!thumb.save(&buffer, "JPEG"))
        throw EThumbnailError(QStringLiteral("サムネイルをJPEGに変換できません"));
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

// The segment data of the new APP1: "Exif\0\0" | TIFF header | main directories
// | [IFD1 ... | JPEG thumbnail]. The length word is measured on these bytes afterwards.
// A maker note unchanged since it was read is written as one block with all its values
// (also those that lay outside it), its value offsets made right for where the layout puts
// it; meanwhile the entry holds a block of that size, and its bytes as read again after.
QByteArray TExifInfo::BuildApp1Data(const QByteArray& Thumbnail, bool IncludeThumbnail,
                                    bool KeepMakerNoteOffset)
{
    const TEntryItem* note = FEntrys.Find(MakerNoteTag, eiExif);
    const bool relocate = FMakerNote && note && note->DataStream() &&
                          note->DataStream()->Bytes() == FMakerNote->Original();
    auto setMakerNote = [this](const QByteArray& Bytes) {
        MemoryStream& s = FEntrys.Find(MakerNoteTag, eiExif)->NewDataStream();
        s.Write(Bytes.constData(), Bytes.size());
        s.Seek(0);
    };
    if (relocate)
        setMakerNote(FMakerNote->Relocated(0));
    const auto restore = qScopeGuard([&] {
        if (relocate)
            setMakerNote(FMakerNote->Original());
    });

    MemoryStream data;
    data.Write("Exif\0\0", 6);
    FEntrys.SetCardinalPoint(data.Position());
    FThmEntrys.SetCardinalPoint(data.Position());
    data.Write(FByteOrder == Intel ? "II" : "MM", 2);
    WriteUShort(data, 42, FByteOrder);
    WriteULong(data, 8, FByteOrder);
    FEntrys.WriteIFDs(data, IncludeThumbnail, KeepMakerNoteOffset);
    if (relocate) {
        const quint32 at = FEntrys.Find(MakerNoteTag, eiExif)->DataOffset();
        const qint64 end = data.Position();
        data.Seek(FEntrys.CardinalPoint() + at);
        const QByteArray placed = FMakerNote->Relocated(at);
        data.Write(placed.constData(), placed.size());
        data.Seek(end);
    }
    if (IncludeThumbnail) {
        FThmEntrys.WriteIFDs(data, false, KeepMakerNoteOffset);
        data.Write(Thumbnail.constData(), Thumbnail.size());
    }
    return data.Bytes();
}

// The new file: SOI | the segments before the old Exif APP1 | the new APP1 | everything
// after the old Exif APP1. Without an Exif APP1, the new one follows SOI and a first APP0.
// Every other segment (XMP, ICC profiles, the picture) is kept byte for byte.
bool TExifInfo::WriteExif(const QString& DestFileName, bool IncludeThumbnail)
{
    if (!QFileInfo(DestFileName).isFile())
        return false;
    MemoryStream output;
    {
        FileStream dest(DestFileName);
        if (dest.Size() < 2 || ReadUShort(dest, Motorola) != 0xFFD8)
            throw EExifError(QStringLiteral("有効な画像ファイルではありません"));
        dest.Seek(0);
        const qint64 a = FindApp1Position(dest);

        QByteArray thumbnail;
        if (IncludeThumbnail) {
            try {
                thumbnail = EncodeThumbnail(DestFileName);
            } catch (const EThumbnailError&) {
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
        QByteArray app1 = BuildApp1Data(thumbnail, IncludeThumbnail, true);
        if (app1.size() + 2 > 0xFFFF) // a kept maker-note offset may cost the room
            app1 = BuildApp1Data(thumbnail, IncludeThumbnail, false);
        const qint64 length = app1.size() + 2;
        if (length > 0xFFFF)
            throw EExifError(QStringLiteral("Exifデータが大きすぎます (%1 バイト)").arg(length));

        qint64 before = a, after = a;
        if (a >= 2) {
            dest.Seek(a + 2);
            after = a + 2 + ReadUShort(dest, Motorola);
        } else {
            dest.Seek(2);
            before = after = 2;
            if (dest.Size() >= 4 && ReadUShort(dest, Motorola) == 0xFFE0)
                before = after = 4 + qint64(ReadUShort(dest, Motorola));
            before = after = std::min(before, dest.Size());
        }
        WriteUShort(output, 0xFFD8, Motorola);
        CopyRange(dest, 2, before, output);
        WriteUShort(output, 0xFFE1, Motorola);
        WriteUShort(output, quint16(length), Motorola);
        output.Write(app1.constData(), app1.size());
        CopyRange(dest, after, dest.Size(), output);
    }
    QSaveFile file(DestFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(output.Bytes()) != output.Size() ||
        !file.commit())
        throw EExifError(QStringLiteral("ファイルを書き込めません: %1").arg(file.errorString()));
    return true;
}
