/*
 * Answers three report values with Exiv2. The constructor opens the file and reads its metadata
 * into an Image held through a private pointer, so the file stays open for the reader's lifetime.
 * Every getter looks its key up through FindTag, which treats a tag without values as missing, and
 * accepts only the integer or rational types it expects, so a tag of another type counts as
 * absent. FocalLengthIn35mmText falls back to Estimate35mm, which derives the value from the
 * sensor size.
 */
#include "exifview/GeneralExifReader.h"

#include <QLocale>
#include <cmath>
#include <exiv2/exiv2.hpp>
#include <optional>
#include <stdexcept>

// Holds the opened image (its file stays open as long as the object lives).
struct GeneralExifReader::Image
{
    // decltype takes whatever smart-pointer type ImageFactory::open returns, so the member matches
    // the library's own declaration.
    decltype(Exiv2::ImageFactory::open(std::string())) File;
};

namespace {

const Exiv2::Exifdatum* FindTag(const Exiv2::ExifData& Data, const char* Key)
{
    const auto it = Data.findKey(Exiv2::ExifKey(Key));
    // A tag with zero values counts as missing, so the callers' toLong(0) and toRational(0) always
    // have an element to read.
    return it == Data.end() || it->count() == 0 ? nullptr : &*it;
}

std::optional<long> Integer(const Exiv2::ExifData& Data, const char* Key)
{
    const Exiv2::Exifdatum* d = FindTag(Data, Key);
    if (!d)
        return std::nullopt;
    // Rationals, strings and other types give nothing rather than a converted value.
    switch (d->typeId()) {
    case Exiv2::unsignedByte:
    case Exiv2::signedByte:
    case Exiv2::unsignedShort:
    case Exiv2::signedShort:
    case Exiv2::unsignedLong:
    case Exiv2::signedLong:
        return d->toLong(0);
    default:
        return std::nullopt;
    }
}

// An unsigned rational's value; a zero denominator counts as 0.
std::optional<double> Rational(const Exiv2::ExifData& Data, const char* Key)
{
    const Exiv2::Exifdatum* d = FindTag(Data, Key);
    if (!d || (d->typeId() != Exiv2::unsignedRational && d->typeId() != Exiv2::signedRational))
        return std::nullopt;
    const Exiv2::Rational r = d->toRational(0);
    // The 0 result makes a focal-plane resolution with a zero denominator fail the zero check in
    // Estimate35mm.
    if (r.second == 0)
        return 0.0;
    if (d->typeId() == Exiv2::unsignedRational)
        return double(quint32(r.first)) / double(quint32(r.second));
    return double(r.first) / double(r.second);
}

// The 35mm-equivalent focal length from the sensor size that the pixel dimensions and the
// focal-plane resolution give; nothing when an input is missing or the result is outside
// 0..65535.
std::optional<long> Estimate35mm(const Exiv2::ExifData& Data)
{
    const Exiv2::Exifdatum* focal = FindTag(Data, "Exif.Photo.FocalLength");
    if (!focal || focal->typeId() != Exiv2::unsignedRational || focal->toRational(0).second == 0)
        return std::nullopt;
    const auto width = Integer(Data, "Exif.Photo.PixelXDimension");
    const auto height = Integer(Data, "Exif.Photo.PixelYDimension");
    const auto unit = Integer(Data, "Exif.Photo.FocalPlaneResolutionUnit");
    const auto xResolution = Rational(Data, "Exif.Photo.FocalPlaneXResolution");
    const auto yResolution = Rational(Data, "Exif.Photo.FocalPlaneYResolution");
    // A missing or zero input means no estimate; the zero checks also keep the divisions below
    // from dividing by zero.
    if (!width || !height || *width == 0 || *height == 0 || !unit || !xResolution || !yResolution ||
        *xResolution == 0 || *yResolution == 0)
        return std::nullopt;
    double millimetres;
    // The resolution unit gives millimetres per unit: 2 is the inch (25.4 mm), 3 the centimetre
    // (10 mm); any other unit gives no estimate.
    if (*unit == 2)
        millimetres = 25.4;
    else if (*unit == 3)
        millimetres = 10;
    else
        return std::nullopt;
    const double sensorWidth = double(*width) * millimetres / *xResolution;
    const double sensorHeight = double(*height) * millimetres / *yResolution;
    const double diagonal = std::sqrt(sensorWidth * sensorWidth + sensorHeight * sensorHeight);
    const Exiv2::Rational f = focal->toRational(0);
    const double focalLength = double(quint32(f.first)) / double(quint32(f.second));
    // sqrt(1872) is the diagonal of a 36×24 mm frame, about 43.27 mm; a 23.5×15.6 mm sensor has a
    // diagonal of about 28.21 mm, so a 50 mm lens gives about 76.7.
    const double estimate = focalLength * std::sqrt(1872.0) / diagonal;
    // Written as a negation so that NaN fails the test as well.
    if (!(estimate >= 0 && estimate <= 65535))
        return std::nullopt;
    // The cast truncates, so 76.7 becomes 76.
    return long(estimate);
}

} // namespace

GeneralExifReader::GeneralExifReader(const QString& FileName) : FImage(std::make_unique<Image>())
{
    // The library's own warnings about odd maker notes would go to the console; the
    // report needs none of them, and a real failure still raises.
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    try {
        FImage->File = Exiv2::ImageFactory::open(FileName.toStdString());
        FImage->File->readMetadata();
    } catch (const Exiv2::AnyError& e) {
        throw std::runtime_error(e.what());
    }
}

GeneralExifReader::~GeneralExifReader() = default;

QString GeneralExifReader::FocalLengthIn35mmText() const
{
    const Exiv2::ExifData& data = FImage->File->exifData();
    if (const Exiv2::Exifdatum* d = FindTag(data, "Exif.Photo.FocalLengthIn35mmFilm")) {
        switch (d->typeId()) {
        case Exiv2::unsignedByte:
        case Exiv2::signedByte:
        case Exiv2::unsignedShort:
        case Exiv2::signedShort:
            // The quint16 cast shows a negative signed value as unsigned: -1 prints "65535".
            return QString::number(quint16(d->toLong(0)));
        default:
            break;
        }
    }
    const auto estimate = Estimate35mm(data);
    return estimate ? QString::number(*estimate) : QString();
}

int GeneralExifReader::WhiteBalanceMode() const
{
    const Exiv2::Exifdatum* d = FindTag(FImage->File->exifData(), "Exif.Photo.WhiteBalance");
    if (!d)
        return -1;
    // For example 0x01FF has the low byte 255 and is returned whole as 511, which
    // WhiteBalanceModeToText shows as "(-1)".
    const int value = quint16(d->toLong(0));
    const int low = value & 0xFF;
    return low == 0 || low == 1 || low == 255 ? value : -1;
}

QString GeneralExifReader::ExifVersionText() const
{
    const Exiv2::Exifdatum* d = FindTag(FImage->File->exifData(), "Exif.Photo.ExifVersion");
    if (!d)
        return {};
    Exiv2::DataBuf bytes(d->size());
    d->copy(bytes.pData_, Exiv2::littleEndian);
    auto digit = [&](long Index) {
        // An index past the data reads as 0; the ASCII digits 48 to 57 become 0 to 9, smaller
        // codes are kept as they are, and all are masked to seven bits.
        const int code = Index < bytes.size_ ? bytes.pData_[Index] : 0;
        return (code >= 48 ? code - 48 : code) & 0x7F;
    };
    // The first character is never looked at: "0230" gives the digits 2, 3, 0 and "2.30".
    if (digit(1) == 0)
        return {};
    return QString::number(digit(1)) + QLocale().decimalPoint() + QString::number(digit(2)) +
           QString::number(digit(3));
}
