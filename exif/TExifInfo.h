/*
 * Declares the Exif object, which holds two entry lists: FEntrys for the main image and FThmEntrys
 * for the thumbnail, both constructed with this object as their owner. Each property getter goes
 * through a small set of private lookups that find a tag by directory kind and convert its value.
 * These lookups report a missing or malformed tag through DoError, so an OnError hook that clears
 * AllowError turns each fault into the getter's fallback value. All rational getters write into
 * one mutable member and return a reference to it. WriteExif rebuilds the APP1 segment from the
 * lists.
 */
#pragma once

#include "exif/ExifStream.h"
#include "exif/ExifTypes.h"
#include "exif/MakerNoteLayout.h"
#include "exif/TEntryItems.h"
#include "exif/TExifRational.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <functional>
#include <optional>

// The program's own Exif reader and writer: finds the APP1 segment of a JPEG, keeps every
// directory entry of the main image and of the thumbnail, answers typed properties with
// their Japanese texts, and writes the Exif segment back into a JPEG file.
//
// Errors go through DoError: the OnError hook may clear AllowError to make the operation
// continue with its fallback value; otherwise EExifError is raised.
class TExifInfo : public QObject
{
    Q_OBJECT

public:
    using TExifReadErrorEvent =
        std::function<void(TExifInfo* Sender, int ErrCode, bool& AllowError)>;
    using TNotifyEvent = std::function<void(TExifInfo* Sender)>;

    // AOwner is the Qt parent; both entry lists receive this object as their owner.
    explicit TExifInfo(QObject* AOwner = nullptr);
    // Sets FDestroying so that a DoUpdate reached during destruction no longer calls the OnUpdate
    // hook.
    ~TExifInfo() override;

    // --- container (TExifInfoReader.cpp) ---
    QString ImageFileName() const { return FImageFileName; }
    void SetImageFileName(const QString& Value);
    int SearchBytes() const { return FSearchBytes; }
    // A negative value is stored as 0; the default is 16.
    void SetSearchBytes(int Value) { FSearchBytes = Value < 0 ? 0 : Value; }
    // Without a hook, every DoError raises EExifError and every DoWarning does nothing.
    void SetOnError(TExifReadErrorEvent Handler) { FOnError = std::move(Handler); }
    // Called by DoUpdate, but not once destruction has begun.
    void SetOnUpdate(TNotifyEvent Handler) { FOnUpdate = std::move(Handler); }
    bool IsExif(const QString& FileName) const;
    bool IsExif(ExifStream& Stream) const;
    void ReadExifData(ExifStream& Stream);
    // Offset of the FF byte of the first APP1 marker whose data starts with "Exif\0\0",
    // from the stream's position on, or -1.
    qint64 FindApp1Position(ExifStream& Stream) const;
    // Looks only in the main list and never reports an error, so properties use it to choose a
    // default before a lookup that could raise.
    bool TagExists(quint16 ATag, TExifIFD AIFD) const
    {
        return FEntrys.IndexOfTag(ATag, AIFD) >= 0;
    }
    // The same test run on the thumbnail list.
    bool ThmTagExists(quint16 ATag, TExifIFD AIFD) const
    {
        return FThmEntrys.IndexOfTag(ATag, AIFD) >= 0;
    }
    quint16 ByteOrder() const { return FByteOrder; }
    // Starts at -1, the same value FindApp1Position gives when no segment is found.
    qint64 App1Position() const { return FApp1Position; }
    qint64 OffsetCardinalPoint() const { return FOffsetCardinalPoint; }
    // The frame size; ImageWidth and ImageLength fall back on it when tags 0x100 and 0x101 are
    // absent.
    int JpegWidth() const { return FJpegWidth; }
    int JpegHeight() const { return FJpegHeight; }
    // Non-const access lets callers edit entries directly; references into the list follow
    // TEntryItems' rules on Add and Clear.
    TEntryItems& Entrys() { return FEntrys; }
    const TEntryItems& Entrys() const { return FEntrys; }
    TEntryItems& ThmEntrys() { return FThmEntrys; }
    const TEntryItems& ThmEntrys() const { return FThmEntrys; }

    // --- main-image properties (TExifInfoProperties.cpp) ---
    QString Artist() const;
    QString Copyright() const;
    QString DateTimeText() const;
    QString Make() const;
    QString Model() const;
    QString Software() const;
    QString DateTimeOriginalText() const;
    QString DateTimeDigitizedText() const;
    QString ImageDescription() const;
    QString SpectralSensivity() const;
    QString RelatedSoundFile() const;
    QString GPSSatellites() const;
    QString GPSMapDatum() const;
    QString InteroperabilityIndex() const;
    QString RelatedImageFileFormat() const;
    // Each returns the first byte of its ASCII entry in the GPS directory, or a null QChar when
    // the tag is missing and the error is suppressed, or when the entry is empty.
    QChar GPSLatitudeRef() const;
    QChar GPSLongitudeRef() const;
    QChar GPSStatus() const;
    QChar GPSMeasureMode() const;
    QChar GPSSpeedRef() const;
    QChar GPSTrackRef() const;
    QChar GPSImgDirectionRef() const;
    QChar GPSDestLatitudeRef() const;
    QChar GPSDestLongitudeRef() const;
    QChar GPSDestBearingRef() const;
    QChar GPSDestDistanceRef() const;
    int Photometric() const;
    int ExposureProgram() const;
    int MeteringMode() const;
    int FlashValue() const;
    int ColorSpace() const;
    int SensingMethod() const;
    int SubjectLocationX() const;
    int SubjectLocationY() const;
    int LightSource() const;
    int FocalPlaneResolutionUnit() const;
    int Compression() const;
    int ResolutionUnit() const;
    int SamplesPerPixel() const;
    int GPSAltitudeRef() const;
    // Raw offsets as stored; 0 without error when the tag is absent.
    quint32 ExifIFDPointer() const;
    quint32 GPSInfoIFDPointer() const;
    quint32 InteroperabilityIFDPointer() const;
    // Every rational getter returns the same shared object, so the next call to any of them
    // overwrites what an earlier reference shows; copy the value before making that call.
    const TExifRational& ExposureTime() const;
    const TExifRational& FNumber() const;
    const TExifRational& CompressedBitsPerPixel() const;
    const TExifRational& ApertureValue() const;
    const TExifRational& MaxApatureValue() const;
    const TExifRational& SubjectDistance() const;
    const TExifRational& FocalLength() const;
    const TExifRational& FlashEnergy() const;
    const TExifRational& FocalPlaneXResolution() const;
    const TExifRational& FocalPlaneYResolution() const;
    const TExifRational& ExposureIndex() const;
    const TExifRational& GPSAltitude() const;
    const TExifRational& GPSDOP() const;
    const TExifRational& GPSSpeed() const;
    const TExifRational& GPSTrack() const;
    const TExifRational& GPSImgDirection() const;
    const TExifRational& GPSDestBearing() const;
    const TExifRational& GPSDestDistance() const;
    const TExifRational& ShutterSpeedValue() const;
    const TExifRational& BrightnessValue() const;
    const TExifRational& ExposureBiasValue() const;
    const TExifRational& XResolution() const;
    const TExifRational& YResolution() const;
    // Index 0 to 2 selects one of the coordinate's rationals; any other index raises InvalidIndex.
    const TExifRational& GPSLatitude(int Index) const;
    const TExifRational& GPSLongitude(int Index) const;
    int ImageWidth() const;
    int ImageLength() const;
    int RowsPerStrip() const;
    int PixelXDimension() const;
    int PixelYDimension() const;
    int RelatedImageWidth() const;
    int RelatedImageLength() const;
    int StripOffsetsCount() const;
    int StripByteCountsCount() const;
    int ISOSpeedRatingCount() const;
    int ISOSpeedRatings(int Index) const;
    QString ExifVersion() const;
    QString FlashPixVersion() const;
    QString InteroperabilityVersion() const;
    int FileSource() const;
    int SceneType() const;
    TExifOrientation Orientation() const;
    TExifPlanarConfiguration PlanarConfiguration() const;
    TExifYCbCrPositioning YCbCrPositioning() const;
    TExifSubSampling YCbCrSubSampling() const;
    bool Flash() const;
    TExifFlashReturn FlashReturn() const;
    double MinFNumber() const;
    double ShutterSpeedTime() const;
    int SubsecTime() const;
    int SubsecTimeOriginal() const;
    int SubsecTimeDigitized() const;

    // --- dates, comments and texts (TExifInfoTexts.cpp) ---
    // Raises EExifError "日時は不明です" for a text that is no date, std::invalid_argument
    // for a date or time outside the calendar.
    static QDateTime ExifTextToDateTime(const QString& S);
    // Each one parses the stored text through ExifTextToDateTime and so raises the same errors it
    // does.
    QDateTime DateTime() const { return ExifTextToDateTime(DateTimeText()); }
    QDateTime DateTimeOriginal() const { return ExifTextToDateTime(DateTimeOriginalText()); }
    QDateTime DateTimeDigitized() const { return ExifTextToDateTime(DateTimeDigitizedText()); }
    TExifUserCommentStyle UserCommentStyle() const;
    QString UserComment() const;
    QString ColorSpaceText() const;
    QString CompressionText() const;
    QString PhotometricText() const;
    QString ResolutionUnitText() const;
    QString FocalPlaneResolutionUnitText() const;
    QString ExposureProgramText() const;
    QString MeteringModeText() const;
    QString LightSourceText() const;
    QString SensingMethodText() const;
    QString ComponentsConfigurationText() const;
    QString ThmCompressionText() const;
    QString ThmPhotometricText() const;
    QString ThmResolutionUnitText() const;

    // --- thumbnail properties and images (TExifInfoThumbnail.cpp) ---
    QString ThmArtist() const;
    QString ThmCopyright() const;
    QString ThmImageDescription() const;
    QString ThmMake() const;
    QString ThmModel() const;
    QString ThmSoftware() const;
    QString ThmDateTimeText() const;
    QDateTime ThmDateTime() const { return ExifTextToDateTime(ThmDateTimeText()); }
    QString ThmInteroperabilityIndex() const;
    int ThmCompression() const;
    int ThmPhotometric() const;
    int ThmResolutionUnit() const;
    int ThmSamplesPerPixel() const;
    int ThmImageWidth() const;
    int ThmImageLength() const;
    int ThmRowsPerStrip() const;
    quint32 ThmJPEGInterchangeFormat() const;
    quint32 ThmJPEGInterchangeFormatLength() const;
    quint32 ThmExifIFDPointer() const;
    quint32 ThmInteroperabilityIFDPointer() const;
    int ThmStripOffsetsCount() const;
    int ThmStripByteCountsCount() const;
    const TExifRational& ThmXResolution() const;
    const TExifRational& ThmYResolution() const;
    TExifOrientation ThmOrientation() const;
    TExifPlanarConfiguration ThmPlanarConfiguration() const;
    TExifYCbCrPositioning ThmYCbCrPositioning() const;
    TExifSubSampling ThmYCbCrSubSampling() const;
    // The embedded JPEG thumbnail, or one made from the main image. Stream may be null:
    // the file ImageFileName is then read.
    void GetThumbnail(QImage& Thumb, ExifStream* Stream = nullptr) const;
    // Decodes the JPEG at Source's position and fits it into 160 x 120 (never enlarged).
    static void MakeThumbnail(ExifStream& Source, QImage& Thumb);
    qint64 CopyFromMakerNote(ExifStream& Stream) const;

    // --- setters and the writer (TExifInfoSetters.cpp, TExifInfoWriter.cpp) ---
    void SetArtist(const QString& Value);
    void SetCopyright(const QString& Value);
    void SetImageDescription(const QString& Value);
    void SetMake(const QString& Value);
    void SetModel(const QString& Value);
    void SetSoftware(const QString& Value);
    void SetThmArtist(const QString& Value);
    void SetThmCopyright(const QString& Value);
    void SetThmImageDescription(const QString& Value);
    void SetThmMake(const QString& Value);
    void SetThmModel(const QString& Value);
    void SetThmSoftware(const QString& Value);
    void SetDateTimeText(const QString& Value);
    void SetThmDateTimeText(const QString& Value);
    void SetDateTimeOriginalText(const QString& Value);
    void SetDateTimeDigitizedText(const QString& Value);
    void SetDateTime(const QDateTime& Value);
    void SetDateTimeOriginal(const QDateTime& Value);
    void SetDateTimeDigitized(const QDateTime& Value);
    void SetThmDateTime(const QDateTime& Value);
    void SetSubsecTime(int Value);
    void SetSubsecTimeOriginal(int Value);
    void SetSubsecTimeDigitized(int Value);
    void SetFileSource(int Value);
    void SetSceneType(int Value);
    void SetUserComment(const QString& Value);
    void WriteUserComment(const QString& Comment, TExifUserCommentStyle Code);
    qint64 WriteToMakerNote(ExifStream& Stream, qint64 ASize);
    // Rebuilds the APP1 segment from the lists and splices it into DestFileName.
    // False only when the file does not exist.
    bool WriteExif(const QString& DestFileName, bool IncludeThumbnail);

    // The text of an error code, as used in EExifError messages.
    static QString ErrorText(int ErrCode);

protected:
    // Calls the OnUpdate hook unless the object is being destroyed.
    virtual void DoUpdate();
    // Sets AllowError to true and lets the hook clear it; if it stays true, EExifError with
    // ErrorText(ErrCode) is raised, otherwise the call returns and the caller continues with its
    // fallback.
    virtual void DoError(int ErrCode) const;
    // A fault the read goes on after (an entry left out): the error hook is told with
    // AllowError false, and nothing is raised whatever the hook sets.
    virtual void DoWarning(int ErrCode) const;

private:
    // reading
    bool ReadJpegSize(ExifStream& Stream);
    void SkipExifHeader(ExifStream& Stream) const;
    quint32 ReadTiffHeader(ExifStream& Stream);
    quint32 ReadIFD(ExifStream& Stream, TEntryItems& List, TExifIFD Kind);
    bool ReadExifStructure(ExifStream& Stream);
    void ReadMakerNoteLayout(ExifStream& Stream);
    void ReadContainer(ExifStream& Stream);

    // lookups shared by the main and thumbnail properties
    QString StringTag(const TEntryItems& List, quint16 Tag, TExifIFD Kind, bool Strict) const;
    // Always strict, and always the GPS directory of the main list.
    QChar CharTag(quint16 Tag) const;
    int ShortTag(const TEntryItems& List, quint16 Tag, int Index, TExifIFD Kind, bool Strict) const;
    quint32 LongTag(const TEntryItems& List, quint16 Tag, int Index, TExifIFD Kind,
                    bool Strict) const;
    // The lookup the others build on: Find in the list, then report TagNotFound when Strict is set
    // and nothing was found.
    const TEntryItem* DataTag(const TEntryItems& List, quint16 Tag, TExifIFD Kind,
                              bool Strict) const;
    // Strict; fills FRationalValue from the first value, or with 0/0.
    const TExifRational& RationalTag(const TEntryItems& List, quint16 Tag, TExifIFD Kind) const;
    // Not strict and limited to the TIFF directory; the default is 72/1.
    const TExifRational& DefaultRationalTag(const TEntryItems& List, quint16 Tag) const;
    // Returns Missing for an absent tag; a type other than SHORT or LONG gives 0, raising
    // InvalidStream first when WrongTypeIsError is set.
    int WidthTag(const TEntryItems& List, quint16 Tag, TExifIFD Kind, int Missing, bool Strict,
                 bool WrongTypeIsError) const;
    // The number of values, or 0 when absent; never an error.
    int DataCountTag(const TEntryItems& List, quint16 Tag, TExifIFD Kind) const;
    QString UndefinedText(quint16 Tag, TExifIFD Kind) const;
    // The first byte of an UNDEFINED Exif entry, or Default when the entry is absent or empty.
    int FirstUndefinedByte(quint16 Tag, int Default) const;
    const TExifRational& GpsCoordinate(quint16 Tag, int Index) const;
    // Parses a decimal sub-second text; text that is not a number raises DateUnknown.
    int SubsecTag(quint16 Tag) const;
    // Values 0 to 8 are cast straight through; anything else becomes eoReserved.
    static TExifOrientation ToOrientation(int Value);
    static TExifPlanarConfiguration ToPlanarConfiguration(int Value);
    static TExifYCbCrPositioning ToYCbCrPositioning(int Value);
    // Reads the two SHORT values of tag 0x212: 2,1 gives ss422 and 2,2 gives ss420.
    TExifSubSampling SubSampling(const TEntryItems& List) const;

    // writing
    void SetCheckedString(TEntryItems& List, quint16 Tag, const QString& Value);
    void SetDateText(TEntryItems& List, quint16 Tag, TExifIFD Kind, const QString& Value);
    MemoryStream& UndefinedStream(quint16 Tag);
    QByteArray BuildApp1Data(const QByteArray& Thumbnail, bool IncludeThumbnail,
                             bool KeepMakerNoteOffset);

    qint64 FApp1Position = -1;
    // Starts as 0; ByteOrder returns it unchanged.
    quint16 FByteOrder = 0;
    TEntryItems FEntrys;
    std::optional<MakerNoteLayout> FMakerNote; // the maker note as read, for the writer
    QString FImageFileName;
    int FJpegHeight = 0;
    int FJpegWidth = 0;
    qint64 FOffsetCardinalPoint = 0;
    TExifReadErrorEvent FOnError;
    TNotifyEvent FOnUpdate;
    // Mutable so const getters can fill it; every rational getter returns a reference to this one
    // object.
    mutable TExifRational FRationalValue;
    int FSearchBytes = 16;
    TEntryItems FThmEntrys;
    // Checked by DoUpdate.
    bool FDestroying = false;
};
