// libFuzzer target: ReadExifData on arbitrary bytes, then every kind of getter, and the
// lists written back and read again. Only the component's documented failures may leave.
#include "exif/EExifError.h"
#include "exif/EStreamReadError.h"
#include "exif/MemoryStream.h"
#include "exif/TExifInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <stdexcept>

namespace {

void TouchProperties(const TExifInfo& i)
{
    (void)i.Make(), (void)i.Model(), (void)i.Orientation(), (void)i.ImageWidth();
    (void)i.ImageLength(), (void)i.XResolution().Text(), (void)i.ExposureTime().Text();
    (void)i.GPSLatitude(0), (void)i.GPSLatitude(2), (void)i.GPSLatitudeRef(), (void)i.GPSAltitude();
    (void)i.ISOSpeedRatings(0), (void)i.ISOSpeedRatings(7), (void)i.ExifVersion();
    (void)i.ComponentsConfigurationText(), (void)i.FileSource(), (void)i.SceneType();
    (void)i.ExposureProgramText(), (void)i.MeteringModeText(), (void)i.LightSourceText();
    (void)i.YCbCrSubSampling(), (void)i.FlashReturn(), (void)i.UserCommentStyle();
    (void)i.ThmMake(), (void)i.ThmImageWidth(), (void)i.ThmJPEGInterchangeFormat();
    (void)i.ThmOrientation(), (void)i.ThmYCbCrSubSampling(), (void)i.SubsecTime();
    MemoryStream note;
    (void)i.CopyFromMakerNote(note);
    try {
        (void)i.UserComment();
    } catch (const EStreamReadError&) {
    }
    for (auto date : {&TExifInfo::DateTime, &TExifInfo::DateTimeOriginal, &TExifInfo::ThmDateTime})
        try {
            (void)(i.*date)();
        } catch (const EExifError&) {
        } catch (const std::invalid_argument&) {
        }
}

void Suppress(TExifInfo& Info)
{
    Info.SetOnError([](TExifInfo*, int, bool& Allow) { Allow = false; });
}

// The writer commits each file with a sync to disk, which costs tens of
// milliseconds an input on a disk and nothing in memory: the scratch folder is
// on the memory file system where there is one.
QString ScratchTemplate()
{
    const QString memory = QStringLiteral("/dev/shm");
    return (QDir(memory).exists() ? memory : QDir::tempPath()) +
           QStringLiteral("/exif-fuzz-XXXXXX");
}

// The writer on a file: the input is put in a scratch file, the lists read
// from it are written back into it, and the result is read again.
void WriteBackToFile(TExifInfo& Info, const uint8_t* Data, size_t Size)
{
    static QTemporaryDir Dir(ScratchTemplate());
    const QString Path = Dir.filePath(QStringLiteral("input.jpg"));
    {
        QFile File(Path);
        if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        File.write(reinterpret_cast<const char*>(Data), qint64(Size));
    }
    try {
        Info.WriteExif(Path, Info.ThmEntrys().Count() > 0);
    } catch (const EExifError&) {
        return; // a structure the writer refuses, told as the component does
    } catch (const EStreamReadError&) {
        return;
    }
    QFile Written(Path);
    if (!Written.open(QIODevice::ReadOnly))
        return;
    TExifInfo Again;
    Suppress(Again);
    MemoryStream In(Written.readAll());
    try {
        Again.ReadExifData(In);
    } catch (const EStreamReadError&) {
        return;
    }
    TouchProperties(Again);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TExifInfo info;
    Suppress(info);
    MemoryStream stream(
        QByteArray::fromRawData(reinterpret_cast<const char*>(Data), qsizetype(Size)));
    try {
        info.ReadExifData(stream);
    } catch (const EStreamReadError&) {
        return 0; // no start-of-frame before the end: the frame-size walk's read error
    }
    TouchProperties(info);
    if (info.Entrys().Count() > 0 && info.Entrys().ByteSize() < (1 << 20))
        WriteBackToFile(info, Data, Size);

    // Write what was read into a TIFF of its own and read that back.
    if (info.Entrys().ByteSize() + info.ThmEntrys().ByteSize() > (1 << 20))
        return 0;
    MemoryStream out;
    // SOI, a frame header, then APP1: found by the byte search right after the frame header.
    out.Write("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x01\x00\x01\x01\x01\x11\x00", 15);
    out.Write("\xFF\xE1\x00\x00"
              "Exif\0\0",
              10);
    info.Entrys().SetCardinalPoint(out.Position());
    info.ThmEntrys().SetCardinalPoint(out.Position());
    out.Write(info.ByteOrder() == 0x4949 ? "II*\0\x08\0\0\0" : "MM\0*\0\0\0\x08", 8);
    if (info.ByteOrder() == 0x4949 || info.ByteOrder() == 0x4D4D) {
        info.Entrys().WriteIFDs(out, info.ThmEntrys().Count() > 0);
        info.ThmEntrys().WriteIFDs(out, false);
        TExifInfo again;
        Suppress(again);
        MemoryStream in(out.Bytes());
        again.ReadExifData(in);
        TouchProperties(again);
    }
    return 0;
}
