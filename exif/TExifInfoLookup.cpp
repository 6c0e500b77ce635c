// The tag lookups that every property goes through.
#include "exif/TExifInfo.h"

#include "exif/ExifTextCodec.h"

using namespace TiffFormat;

const TEntryItem* TExifInfo::DataTag(const TEntryItems& List, quint16 Tag, TExifIFD Kind,
                                     bool Strict) const
{
    const TEntryItem* item = List.Find(Tag, Kind);
    // Strict only decides whether absence is reported; once the hook suppresses the error the
    // result is still null, so every caller must check it.
    if (!item && Strict)
        DoError(ExifErrorCode::TagNotFound);
    return item;
}

QString TExifInfo::StringTag(const TEntryItems& List, quint16 Tag, TExifIFD Kind, bool Strict) const
{
    const TEntryItem* item = DataTag(List, Tag, Kind, Strict);
    return item ? item->GetStringData() : QString();
}

QChar TExifInfo::CharTag(quint16 Tag) const
{
    // Strict lookup in the GPS directory; once the error is suppressed, a missing tag yields a
    // null QChar.
    const TEntryItem* item = DataTag(FEntrys, Tag, eiGPS, true);
    if (!item)
        return {};
    const QByteArrayView bytes = item->GetStringBytes();
    // Only the first byte counts, taken as a Latin-1 code: stored bytes 'N' then 0 give 'N'.
    return bytes.isEmpty() ? QChar() : QChar(uchar(bytes[0]));
}

int TExifInfo::ShortTag(const TEntryItems& List, quint16 Tag, int Index, TExifIFD Kind,
                        bool Strict) const
{
    const TEntryItem* item = DataTag(List, Tag, Kind, Strict);
    // Index goes to GetUShortData unchanged; a missing item gives 0.
    return item ? item->GetUShortData(Index) : 0;
}

quint32 TExifInfo::LongTag(const TEntryItems& List, quint16 Tag, int Index, TExifIFD Kind,
                           bool Strict) const
{
    const TEntryItem* item = DataTag(List, Tag, Kind, Strict);
    return item ? item->GetULongData(Index) : 0;
}

// Loads the first value of a RATIONAL or SRATIONAL entry into the shared rational. Without
// a usable value (missing with the error suppressed, another type, no values) it reads 0/0.
const TExifRational& TExifInfo::RationalTag(const TEntryItems& List, quint16 Tag,
                                            TExifIFD Kind) const
{
    const TEntryItem* item = DataTag(List, Tag, Kind, true);
    if (item && (item->Format() == Rational || item->Format() == SRational) &&
        item->DataCount() > 0)
        FRationalValue.SetFromData(item->GetData(0).data(), item->Format() == SRational);
    else
        FRationalValue.SetValue(0, 0);
    return FRationalValue;
}

// XResolution and the like: 72/1 unless the entry holds a rational.
const TExifRational& TExifInfo::DefaultRationalTag(const TEntryItems& List, quint16 Tag) const
{
    const TEntryItem* item = List.Find(Tag, eiTIFF);
    if (item && (item->Format() == Rational || item->Format() == SRational) &&
        item->DataCount() > 0)
        FRationalValue.SetFromData(item->GetData(0).data(), item->Format() == SRational);
    else
        FRationalValue.SetValue(72, 1);
    return FRationalValue;
}

int TExifInfo::WidthTag(const TEntryItems& List, quint16 Tag, TExifIFD Kind, int Missing,
                        bool Strict, bool WrongTypeIsError) const
{
    const TEntryItem* item = DataTag(List, Tag, Kind, Strict);
    if (!item)
        return Missing;
    // SHORT and LONG are both accepted, so a width of 4000 reads 4000 in either type.
    if (item->Format() == Short)
        return item->GetUShortData(0);
    if (item->Format() == Long)
        return int(item->GetULongData(0));
    if (WrongTypeIsError)
        DoError(ExifErrorCode::InvalidStream);
    // Reached for any other type: with WrongTypeIsError false the 0 comes back silently, and with
    // it true only after the hook suppresses InvalidStream.
    return 0;
}

int TExifInfo::DataCountTag(const TEntryItems& List, quint16 Tag, TExifIFD Kind) const
{
    // A plain Find, so counting never raises an error.
    const TEntryItem* item = List.Find(Tag, Kind);
    return item ? item->DataCount() : 0;
}

// The bytes of an UNDEFINED entry as characters ("0220" for ExifVersion).
QString TExifInfo::UndefinedText(quint16 Tag, TExifIFD Kind) const
{
    const TEntryItem* item = DataTag(FEntrys, Tag, Kind, true);
    if (!item || !item->DataStream())
        return {};
    return QString::fromLatin1(item->DataStream()->Bytes());
}

int TExifInfo::FirstUndefinedByte(quint16 Tag, int Default) const
{
    const TEntryItem* item = FEntrys.Find(Tag, eiExif);
    // Not strict: an absent or empty entry gives Default without an error.
    if (!item || !item->DataStream() || item->DataStream()->Size() == 0)
        return Default;
    return uchar(item->DataStream()->Bytes()[0]);
}

const TExifRational& TExifInfo::GpsCoordinate(quint16 Tag, int Index) const
{
    const TEntryItem* item = DataTag(FEntrys, Tag, eiGPS, true);
    if (!item)
        return FRationalValue;
    // The index is checked only after the tag is found, so a missing tag reports TagNotFound, not
    // InvalidIndex; both early returns hand back FRationalValue as the previous rational getter
    // left it.
    if (Index < 0 || Index > 2) {
        DoError(ExifErrorCode::InvalidIndex);
        return FRationalValue;
    }
    // A coordinate with fewer than Index + 1 values, or of another type, reads 0/0.
    if ((item->Format() == Rational || item->Format() == SRational) && Index < item->DataCount())
        FRationalValue.SetFromData(item->GetData(Index).data(), item->Format() == SRational);
    else
        FRationalValue.SetValue(0, 0);
    return FRationalValue;
}

int TExifInfo::SubsecTag(quint16 Tag) const
{
    const QString text = StringTag(FEntrys, Tag, eiExif, true);
    bool ok = false;
    // Base 10, so "050" gives 50; the empty text left by a suppressed missing tag fails to parse
    // and raises DateUnknown as well.
    const int value = text.toInt(&ok, 10);
    if (!ok) {
        DoError(ExifErrorCode::DateUnknown);
        return 0;
    }
    return value;
}

TExifOrientation TExifInfo::ToOrientation(int Value)
{
    return Value >= 0 && Value <= 8 ? TExifOrientation(Value) : eoReserved;
}

TExifPlanarConfiguration TExifInfo::ToPlanarConfiguration(int Value)
{
    return Value == 1 ? pcChunkey : Value == 2 ? pcPlanar : pcReserved;
}

TExifYCbCrPositioning TExifInfo::ToYCbCrPositioning(int Value)
{
    return Value == 1 ? epCentered : Value == 2 ? epCosited : epReserved;
}

TExifSubSampling TExifInfo::SubSampling(const TEntryItems& List) const
{
    const TEntryItem* item = DataTag(List, 0x212, eiTIFF, true);
    if (!item)
        return ssReserved;
    const int h = item->GetUShortData(0), v = item->GetUShortData(1);
    // Only the pairs (2,1) and (2,2) are recognised; (1,1), for example, gives ssReserved.
    return h == 2 && v == 1 ? ss422 : h == 2 && v == 2 ? ss420 : ssReserved;
}
