#pragma once

#include <QtGlobal>

// Directory kinds: a tag is identified by its number and the kind of directory it came from.
enum TExifIFD : quint8
{
    eiTIFF = 0,
    eiExif = 1,
    eiGPS = 2,
    eiInteroperability = 3
};

enum TExifOrientation
{
    eoReserved,
    eoTopLeft,
    eoTopRight,
    eoBottomRight,
    eoBottomLeft,
    eoLeftTop,
    eoRightTop,
    eoRightBottom,
    eoLeftBottom
};
enum TExifPlanarConfiguration
{
    pcReserved,
    pcChunkey,
    pcPlanar
};
enum TExifSubSampling
{
    ssReserved,
    ss422,
    ss420
};
enum TExifYCbCrPositioning
{
    epReserved,
    epCentered,
    epCosited
};
enum TExifUserCommentStyle
{
    ucAscii,
    ucJIS,
    ucUnicode,
    ucUndefined,
    ucUnknown
};
enum TExifFlashReturn
{
    frNoDetector,
    frUndetect,
    frDetect,
    frReserved
};

// TIFF field types and their bytes per value.
namespace TiffFormat {
constexpr quint8 Byte = 1;
constexpr quint8 Ascii = 2;
constexpr quint8 Short = 3;
constexpr quint8 Long = 4;
constexpr quint8 Rational = 5;
constexpr quint8 SByte = 6;
constexpr quint8 Undefined = 7;
constexpr quint8 SShort = 8;
constexpr quint8 SLong = 9;
constexpr quint8 SRational = 10;
constexpr quint8 Float = 11;
constexpr quint8 Double = 12;

// Bytes per value; 0 for code 0 and for codes above 12, which this reader keeps without a value.
constexpr int FormatSize(quint8 Format)
{
    switch (Format) {
    case Byte:
    case Ascii:
    case SByte:
    case Undefined:
        return 1;
    case Short:
    case SShort:
        return 2;
    case Long:
    case SLong:
    case Float:
        return 4;
    case Rational:
    case SRational:
    case Double:
        return 8;
    default:
        return 0;
    }
}
constexpr bool IsKnown(quint8 Format)
{
    return Format >= Byte && Format <= Double;
}
} // namespace TiffFormat

// Error codes reported through TExifInfo's error hook.
namespace ExifErrorCode {
constexpr int FileNotFound = -1;
constexpr int NotExif = -2;
constexpr int UnknownUserComment = -3;
constexpr int NotAscii = -4;
constexpr int InvalidStream = -5;
constexpr int InvalidIndex = -6;
constexpr int TagNotFound = -7;
constexpr int DateUnknown = -8;
} // namespace ExifErrorCode
