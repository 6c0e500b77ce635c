// Thumbnail properties (IFD1 and the directories it names), thumbnail images, MakerNote.
#include "exif/TExifInfo.h"

#include "exif/EThumbnailError.h"
#include "exif/FileStream.h"

#include <QBuffer>
#include <QImageReader>
#include <memory>

// clang-format off
QString TExifInfo::ThmArtist() const { return StringTag(FThmEntrys, 0x13B, eiTIFF, true); }
// These getters read FThmEntrys, which ReadExifStructure fills from the directory that the first
// directory's next-offset points to, and from the Exif and interoperability directories it names.
QString TExifInfo::ThmCopyright() const { return StringTag(FThmEntrys, 0x8298, eiTIFF, true); }
QString TExifInfo::ThmImageDescription() const { return StringTag(FThmEntrys, 0x10E, eiTIFF, true); }
QString TExifInfo::ThmMake() const { return StringTag(FThmEntrys, 0x10F, eiTIFF, true); }
QString TExifInfo::ThmModel() const { return StringTag(FThmEntrys, 0x110, eiTIFF, true); }
QString TExifInfo::ThmSoftware() const { return StringTag(FThmEntrys, 0x131, eiTIFF, true); }
QString TExifInfo::ThmDateTimeText() const { return StringTag(FThmEntrys, 0x132, eiTIFF, false); }
QString TExifInfo::ThmInteroperabilityIndex() const { return StringTag(FThmEntrys, 0x0001, eiInteroperability, true); }
int TExifInfo::ThmCompression() const { return ShortTag(FThmEntrys, 0x103, 0, eiTIFF, true); }
int TExifInfo::ThmPhotometric() const { return ShortTag(FThmEntrys, 0x106, 0, eiTIFF, true); }
// An absent tag gives a fixed default here rather than the ShortTag fallback: resolution unit 2
// and 3 samples per pixel.
int TExifInfo::ThmResolutionUnit() const { return ThmTagExists(0x128, eiTIFF) ? ShortTag(FThmEntrys, 0x128, 0, eiTIFF, false) : 2; }
int TExifInfo::ThmSamplesPerPixel() const { return ThmTagExists(0x115, eiTIFF) ? ShortTag(FThmEntrys, 0x115, 0, eiTIFF, false) : 3; }
int TExifInfo::ThmImageWidth() const { return WidthTag(FThmEntrys, 0x100, eiTIFF, 0, true, true); }
int TExifInfo::ThmImageLength() const { return WidthTag(FThmEntrys, 0x101, eiTIFF, 0, true, true); }
int TExifInfo::ThmRowsPerStrip() const { return WidthTag(FThmEntrys, 0x116, eiTIFF, 0, true, true); }
// The thumbnail's offset is counted from the TIFF header. GetThumbnail adds FOffsetCardinalPoint
// to it before seeking.
quint32 TExifInfo::ThmJPEGInterchangeFormat() const { return LongTag(FThmEntrys, 0x201, 0, eiTIFF, true); }
quint32 TExifInfo::ThmJPEGInterchangeFormatLength() const { return LongTag(FThmEntrys, 0x202, 0, eiTIFF, true); }
quint32 TExifInfo::ThmExifIFDPointer() const { return LongTag(FThmEntrys, 0x8769, 0, eiTIFF, false); }
quint32 TExifInfo::ThmInteroperabilityIFDPointer() const { return LongTag(FThmEntrys, 0xA005, 0, eiExif, false); }
int TExifInfo::ThmStripOffsetsCount() const { return DataCountTag(FThmEntrys, 0x111, eiTIFF); }
int TExifInfo::ThmStripByteCountsCount() const { return DataCountTag(FThmEntrys, 0x117, eiTIFF); }
const TExifRational& TExifInfo::ThmXResolution() const { return DefaultRationalTag(FThmEntrys, 0x11A); }
const TExifRational& TExifInfo::ThmYResolution() const { return DefaultRationalTag(FThmEntrys, 0x11B); }
TExifSubSampling TExifInfo::ThmYCbCrSubSampling() const { return SubSampling(FThmEntrys); }
// clang-format on

TExifOrientation TExifInfo::ThmOrientation() const
{
    // Without the tag the orientation is eoTopLeft. The values 1 to 8 map straight onto the enum,
    // and any other value, such as 0 or 9, gives eoReserved.
    if (!ThmTagExists(0x112, eiTIFF))
        return eoTopLeft;
    const int v = ShortTag(FThmEntrys, 0x112, 0, eiTIFF, false);
    return v >= 1 && v <= 8 ? TExifOrientation(v) : eoReserved;
}

TExifPlanarConfiguration TExifInfo::ThmPlanarConfiguration() const
{
    // An absent planar-configuration tag gives pcChunkey. A present tag is converted by
    // ToPlanarConfiguration.
    if (!ThmTagExists(0x11C, eiTIFF))
        return pcChunkey;
    return ToPlanarConfiguration(ShortTag(FThmEntrys, 0x11C, 0, eiTIFF, false));
}

TExifYCbCrPositioning TExifInfo::ThmYCbCrPositioning() const
{
    if (!DataTag(FThmEntrys, 0x213, eiTIFF, true))
        return epReserved;
    return ToYCbCrPositioning(ShortTag(FThmEntrys, 0x213, 0, eiTIFF, false));
}

namespace {
// Decodes the JPEG that starts at the stream's position (the rest of the stream is read;
// the decoder stops at the image's end marker).
QImage DecodeJpegAt(ExifStream& Source)
{
    // Every remaining byte of the stream is read into memory. This works even when the image ends
    // well before the stream does.
    QByteArray bytes(Source.Remaining(), Qt::Uninitialized);
    Source.ReadBuffer(bytes.data(), bytes.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // Auto-transform is off, so the orientation tag is not applied and the pixels keep the order
    // stored in the file.
    reader.setAutoTransform(false);
    return reader.read();
}
} // namespace

void TExifInfo::MakeThumbnail(ExifStream& Source, QImage& Thumb)
{
    // An undecodable image throws EThumbnailError here. DecodeJpegAt by itself only returns a null
    // image.
    const QImage image = DecodeJpegAt(Source);
    if (image.isNull())
        throw EThumbnailError(
            QStringLiteral("JPEG画像として読めないため、サムネイルを作成できません"));
    // The image is fitted inside 160 by 120 and never enlarged. A 640x480 image gives a scale of
    // 0.25 and a 160x120 result. A 100x50 image keeps its size. A 10000x10 image gives 160x0.16,
    // which is raised to 160x1.
    const double scale = std::min({160.0 / image.width(), 120.0 / image.height(), 1.0});
    const int w = std::max(1, int(image.width() * scale));
    const int h = std::max(1, int(image.height() * scale));
    Thumb = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB888);
}

void TExifInfo::GetThumbnail(QImage& Thumb, ExifStream* Stream) const
{
    // With no stream given, the image file is opened here. The unique_ptr closes it when the
    // method returns.
    std::unique_ptr<FileStream> file;
    if (!Stream) {
        file = std::make_unique<FileStream>(FImageFileName);
        Stream = file.get();
    }
    // A stored thumbnail is used only when the compression tag exists, equals 6 and a non-zero
    // offset is present. It is returned as decoded, without the 160 by 120 scaling.
    const bool embedded =
        ThmTagExists(0x103, eiTIFF) && ThmCompression() == 6 && ThmJPEGInterchangeFormat() != 0;
    if (embedded) {
        Stream->Seek(FOffsetCardinalPoint + ThmJPEGInterchangeFormat());
        Thumb = DecodeJpegAt(*Stream);
        return;
    }
    // The file opened above is rewound so the whole main image gets decoded and scaled. A caller's
    // stream is decoded from its current position.
    if (file)
        file->Seek(0);
    MakeThumbnail(*Stream, Thumb);
}

qint64 TExifInfo::CopyFromMakerNote(ExifStream& Stream) const
{
    // The maker note's bytes are written at the target stream's current position, and the count
    // written is returned. Without a maker note nothing is written and 0 is returned.
    const TEntryItem* item = DataTag(FEntrys, 0x927C, eiExif, true);
    if (!item || !item->DataStream())
        return 0;
    const QByteArray& bytes = item->DataStream()->Bytes();
    Stream.Write(bytes.constData(), bytes.size());
    return bytes.size();
}
