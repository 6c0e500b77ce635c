// Main-image properties: each looks its tag up in the main list and converts the value.
#include "exif/TExifInfo.h"

#include <cmath>

// clang-format off
QString TExifInfo::Artist() const { return StringTag(FEntrys, 0x13B, eiTIFF, false); }
// These TIFF and Exif texts pass Strict false, so a missing tag gives an empty string with no
// error.
QString TExifInfo::Copyright() const { return StringTag(FEntrys, 0x8298, eiTIFF, false); }
QString TExifInfo::DateTimeText() const { return StringTag(FEntrys, 0x132, eiTIFF, false); }
QString TExifInfo::Make() const { return StringTag(FEntrys, 0x10F, eiTIFF, false); }
QString TExifInfo::Model() const { return StringTag(FEntrys, 0x110, eiTIFF, false); }
QString TExifInfo::Software() const { return StringTag(FEntrys, 0x131, eiTIFF, false); }
QString TExifInfo::DateTimeOriginalText() const { return StringTag(FEntrys, 0x9003, eiExif, false); }
QString TExifInfo::DateTimeDigitizedText() const { return StringTag(FEntrys, 0x9004, eiExif, false); }
// From here on Strict is true: absence reports TagNotFound and, once suppressed, yields an empty
// string.
QString TExifInfo::ImageDescription() const { return StringTag(FEntrys, 0x10E, eiTIFF, true); }
QString TExifInfo::SpectralSensivity() const { return StringTag(FEntrys, 0x8824, eiExif, true); }
QString TExifInfo::RelatedSoundFile() const { return StringTag(FEntrys, 0xA004, eiExif, true); }
QString TExifInfo::GPSSatellites() const { return StringTag(FEntrys, 0x08, eiGPS, true); }
QString TExifInfo::GPSMapDatum() const { return StringTag(FEntrys, 0x12, eiGPS, true); }
// Both look in the interoperability directory kept in the main list.
QString TExifInfo::InteroperabilityIndex() const { return StringTag(FEntrys, 0x0001, eiInteroperability, true); }
QString TExifInfo::RelatedImageFileFormat() const { return StringTag(FEntrys, 0x1000, eiInteroperability, true); }

// Each goes through CharTag, which is always strict and reads the first byte of the GPS entry.
QChar TExifInfo::GPSLatitudeRef() const { return CharTag(0x01); }
QChar TExifInfo::GPSLongitudeRef() const { return CharTag(0x03); }
QChar TExifInfo::GPSStatus() const { return CharTag(0x09); }
QChar TExifInfo::GPSMeasureMode() const { return CharTag(0x0A); }
QChar TExifInfo::GPSSpeedRef() const { return CharTag(0x0C); }
QChar TExifInfo::GPSTrackRef() const { return CharTag(0x0E); }
QChar TExifInfo::GPSImgDirectionRef() const { return CharTag(0x10); }
QChar TExifInfo::GPSDestLatitudeRef() const { return CharTag(0x13); }
QChar TExifInfo::GPSDestLongitudeRef() const { return CharTag(0x15); }
QChar TExifInfo::GPSDestBearingRef() const { return CharTag(0x17); }
QChar TExifInfo::GPSDestDistanceRef() const { return CharTag(0x19); }

// Strict SHORT lookups: a missing tag reports TagNotFound and yields 0 once suppressed.
int TExifInfo::Photometric() const { return ShortTag(FEntrys, 0x106, 0, eiTIFF, true); }
int TExifInfo::ExposureProgram() const { return ShortTag(FEntrys, 0x8822, 0, eiExif, true); }
int TExifInfo::MeteringMode() const { return ShortTag(FEntrys, 0x9207, 0, eiExif, true); }
int TExifInfo::FlashValue() const { return ShortTag(FEntrys, 0x9209, 0, eiExif, true); }
int TExifInfo::ColorSpace() const { return ShortTag(FEntrys, 0xA001, 0, eiExif, true); }
int TExifInfo::SensingMethod() const { return ShortTag(FEntrys, 0xA217, 0, eiExif, true); }
int TExifInfo::SubjectLocationX() const { return ShortTag(FEntrys, 0xA214, 0, eiExif, true); }
// The second SHORT of the same entry that SubjectLocationX reads.
int TExifInfo::SubjectLocationY() const { return ShortTag(FEntrys, 0xA214, 1, eiExif, true); }
// Not strict: 0 without an error when absent.
int TExifInfo::LightSource() const { return ShortTag(FEntrys, 0x9208, 0, eiExif, false); }
int TExifInfo::FocalPlaneResolutionUnit() const { return ShortTag(FEntrys, 0xA210, 0, eiExif, false); }
int TExifInfo::Compression() const { return ShortTag(FEntrys, 0x103, 0, eiTIFF, true); }
// TagExists comes first so that an absent tag gives the default 2 rather than 0 and raises no
// error.
int TExifInfo::ResolutionUnit() const { return TagExists(0x128, eiTIFF) ? ShortTag(FEntrys, 0x128, 0, eiTIFF, false) : 2; }
// The same pattern, with 3 as the default.
int TExifInfo::SamplesPerPixel() const { return TagExists(0x115, eiTIFF) ? ShortTag(FEntrys, 0x115, 0, eiTIFF, false) : 3; }
// A BYTE entry read with a plain Find, so an absent tag means 0 and no error.
int TExifInfo::GPSAltitudeRef() const { const TEntryItem* e = FEntrys.Find(0x05, eiGPS); return e ? e->GetUByteData(0) : 0; }

// Non-strict LONG lookups returning 0 when absent; InteroperabilityIFDPointer is looked up in the
// Exif directory, not the TIFF one.
quint32 TExifInfo::ExifIFDPointer() const { return LongTag(FEntrys, 0x8769, 0, eiTIFF, false); }
quint32 TExifInfo::GPSInfoIFDPointer() const { return LongTag(FEntrys, 0x8825, 0, eiTIFF, false); }
quint32 TExifInfo::InteroperabilityIFDPointer() const { return LongTag(FEntrys, 0xA005, 0, eiExif, false); }

// All strict, and all return the shared FRationalValue; read or copy each result before the next
// rational getter.
const TExifRational& TExifInfo::ExposureTime() const { return RationalTag(FEntrys, 0x829A, eiExif); }
const TExifRational& TExifInfo::FNumber() const { return RationalTag(FEntrys, 0x829D, eiExif); }
const TExifRational& TExifInfo::CompressedBitsPerPixel() const { return RationalTag(FEntrys, 0x9102, eiExif); }
const TExifRational& TExifInfo::ApertureValue() const { return RationalTag(FEntrys, 0x9202, eiExif); }
const TExifRational& TExifInfo::MaxApatureValue() const { return RationalTag(FEntrys, 0x9205, eiExif); }
const TExifRational& TExifInfo::SubjectDistance() const { return RationalTag(FEntrys, 0x9206, eiExif); }
const TExifRational& TExifInfo::FocalLength() const { return RationalTag(FEntrys, 0x920A, eiExif); }
const TExifRational& TExifInfo::FlashEnergy() const { return RationalTag(FEntrys, 0xA20B, eiExif); }
const TExifRational& TExifInfo::FocalPlaneXResolution() const { return RationalTag(FEntrys, 0xA20E, eiExif); }
const TExifRational& TExifInfo::FocalPlaneYResolution() const { return RationalTag(FEntrys, 0xA20F, eiExif); }
const TExifRational& TExifInfo::ExposureIndex() const { return RationalTag(FEntrys, 0xA215, eiExif); }
const TExifRational& TExifInfo::GPSAltitude() const { return RationalTag(FEntrys, 0x06, eiGPS); }
const TExifRational& TExifInfo::GPSDOP() const { return RationalTag(FEntrys, 0x0B, eiGPS); }
const TExifRational& TExifInfo::GPSSpeed() const { return RationalTag(FEntrys, 0x0D, eiGPS); }
const TExifRational& TExifInfo::GPSTrack() const { return RationalTag(FEntrys, 0x0F, eiGPS); }
const TExifRational& TExifInfo::GPSImgDirection() const { return RationalTag(FEntrys, 0x11, eiGPS); }
const TExifRational& TExifInfo::GPSDestBearing() const { return RationalTag(FEntrys, 0x18, eiGPS); }
const TExifRational& TExifInfo::GPSDestDistance() const { return RationalTag(FEntrys, 0x1A, eiGPS); }
const TExifRational& TExifInfo::ShutterSpeedValue() const { return RationalTag(FEntrys, 0x9201, eiExif); }
const TExifRational& TExifInfo::BrightnessValue() const { return RationalTag(FEntrys, 0x9203, eiExif); }
const TExifRational& TExifInfo::ExposureBiasValue() const { return RationalTag(FEntrys, 0x9204, eiExif); }
// An absent or non-rational entry gives 72/1, never an error.
const TExifRational& TExifInfo::XResolution() const { return DefaultRationalTag(FEntrys, 0x11A); }
const TExifRational& TExifInfo::YResolution() const { return DefaultRationalTag(FEntrys, 0x11B); }
// Index 0 to 2 picks one of the coordinate's three rationals.
const TExifRational& TExifInfo::GPSLatitude(int Index) const { return GpsCoordinate(0x02, Index); }
const TExifRational& TExifInfo::GPSLongitude(int Index) const { return GpsCoordinate(0x04, Index); }

// Without tags 100/101 (as in camera JPEGs) the width and length are the frame size.
int TExifInfo::ImageWidth() const { return TagExists(0x100, eiTIFF) ? WidthTag(FEntrys, 0x100, eiTIFF, 0, false, true) : FJpegWidth; }
// Unlike ImageWidth, a value of another type here returns 0 without raising InvalidStream.
int TExifInfo::ImageLength() const { return TagExists(0x101, eiTIFF) ? WidthTag(FEntrys, 0x101, eiTIFF, 0, false, false) : FJpegHeight; }
// Strict, and a wrong type is an error; once either fault is suppressed the fallback is 0.
int TExifInfo::RowsPerStrip() const { return WidthTag(FEntrys, 0x116, eiTIFF, 0, true, true); }
int TExifInfo::PixelXDimension() const { return WidthTag(FEntrys, 0xA002, eiExif, 0, true, true); }
int TExifInfo::PixelYDimension() const { return WidthTag(FEntrys, 0xA003, eiExif, 0, true, true); }
int TExifInfo::RelatedImageWidth() const { return WidthTag(FEntrys, 0x1001, eiInteroperability, 0, true, true); }
int TExifInfo::RelatedImageLength() const { return WidthTag(FEntrys, 0x1002, eiInteroperability, 0, true, true); }

// Counts of values, 0 when absent; ISOSpeedRatingCount gives the range of the Index passed to
// ISOSpeedRatings.
int TExifInfo::StripOffsetsCount() const { return DataCountTag(FEntrys, 0x111, eiTIFF); }
int TExifInfo::StripByteCountsCount() const { return DataCountTag(FEntrys, 0x117, eiTIFF); }
int TExifInfo::ISOSpeedRatingCount() const { return DataCountTag(FEntrys, 0x8827, eiExif); }
// Strict; Index selects one SHORT of the entry.
int TExifInfo::ISOSpeedRatings(int Index) const { return ShortTag(FEntrys, 0x8827, Index, eiExif, true); }

// Texts of UNDEFINED entries, empty when the tag is absent and the error suppressed.
QString TExifInfo::ExifVersion() const { return UndefinedText(0x9000, eiExif); }
QString TExifInfo::FlashPixVersion() const { return UndefinedText(0xA000, eiExif); }
QString TExifInfo::InteroperabilityVersion() const { return UndefinedText(0x0002, eiInteroperability); }
// The first byte of the entry; an absent or empty entry gives 3 for FileSource and 1 for
// SceneType, with no error.
int TExifInfo::FileSource() const { return FirstUndefinedByte(0xA300, 3); }
int TExifInfo::SceneType() const { return FirstUndefinedByte(0xA301, 1); }

// Decimal sub-second texts: "25" gives 25; a missing tag raises TagNotFound, then, if suppressed,
// DateUnknown for the empty text.
int TExifInfo::SubsecTime() const { return SubsecTag(0x9290); }
int TExifInfo::SubsecTimeOriginal() const { return SubsecTag(0x9291); }
int TExifInfo::SubsecTimeDigitized() const { return SubsecTag(0x9292); }
// clang-format on

TExifOrientation TExifInfo::Orientation() const
{
    // Absent means eoTopLeft; a stored 6 returns TExifOrientation(6), and 9 or more returns
    // eoReserved.
    if (!TagExists(0x112, eiTIFF))
        return eoTopLeft;
    return ToOrientation(ShortTag(FEntrys, 0x112, 0, eiTIFF, false));
}

TExifPlanarConfiguration TExifInfo::PlanarConfiguration() const
{
    // Absent gives pcChunkey; stored values 1 and 2 map to pcChunkey and pcPlanar, anything else
    // to pcReserved.
    if (!TagExists(0x11C, eiTIFF))
        return pcChunkey;
    return ToPlanarConfiguration(ShortTag(FEntrys, 0x11C, 0, eiTIFF, false));
}

TExifYCbCrPositioning TExifInfo::YCbCrPositioning() const
{
    // Absent gives epCentered; otherwise 1 and 2 map to epCentered and epCosited.
    if (!TagExists(0x213, eiTIFF))
        return epCentered;
    return ToYCbCrPositioning(ShortTag(FEntrys, 0x213, 0, eiTIFF, false));
}

TExifSubSampling TExifInfo::YCbCrSubSampling() const
{
    // A strict lookup of tag 0x212 in the main list.
    return SubSampling(FEntrys);
}

bool TExifInfo::Flash() const
{
    // Bit 0 of the strict flash value: 0x19 gives true, 0x10 gives false; a suppressed missing tag
    // reads 0, so false.
    return (FlashValue() & 1) != 0;
}

TExifFlashReturn TExifInfo::FlashReturn() const
{
    // Bits 1 and 2 index the table: 0x07 gives (7 >> 1) & 3 = 3, frDetect; 0x05 gives 2,
    // frUndetect; 0x01 gives 0, frNoDetector.
    static constexpr TExifFlashReturn Returns[] = {frNoDetector, frReserved, frUndetect, frDetect};
    return Returns[(FlashValue() >> 1) & 3];
}

double TExifInfo::MinFNumber() const
{
    // sqrt(2) raised to the stored aperture value: 4 gives 4.0 and 3 gives about 2.83.
    return std::pow(std::sqrt(2.0), MaxApatureValue().Value());
}

double TExifInfo::ShutterSpeedTime() const
{
    // Seconds as 1 / 2^value: a stored 8 gives 1/256, about 0.0039.
    return 1.0 / std::pow(2.0, ShutterSpeedValue().Value());
}
