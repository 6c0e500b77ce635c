/*
 * Reads from a picture file's bytes the size and the Exif facts an import needs. pictureSize asks
 * the JPEG decoder's header first and falls back to Qt's image readers. readExif takes the
 * orientation, the first of three dates that parses, the maker and the model. read does both,
 * sizing first.
 */
#include "importing/PhotoFacts.h"

#include "exif/MemoryStream.h"
#include "exif/TExifInfo.h"
#include "imaging/EImageError.h"
#include "imaging/JpegDecoder.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// Maker and model strings come padded with blanks or NULs.
QString trimmedOfControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Characters at or below 0x20 are cut from both ends only, so "Canon\0\0" gives "Canon" and
    // inner spaces stay.
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QSize withinLimit(QSize size)
{
    // Width times height in 64 bits, so a 60000×60000 header can't overflow before the comparison.
    if (qint64(size.width()) * size.height() > JpegDecoder::MaxPixels)
        throw EImageError::tooLarge(size.width(), size.height());
    return size;
}

} // namespace

QSize PhotoFacts::pictureSize(const QByteArray& bytes)
{
    try {
        // The decoder's header read refuses frames over its pixel limit itself.
        const JpegHeader header = JpegDecoder::readHeader(bytes);
        return {header.width, header.height};
    } catch (const EImageError& e) {
        // An oversized frame is rethrown as is; any other decoder error gets a second try with
        // Qt's readers.
        if (e.kind() == EImageError::Kind::TooLarge)
            throw;
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        if (size.isValid())
            return withinLimit(size);
        // When Qt can't size it either, the decoder's error goes on, not a Qt one.
        throw;
    }
}

std::optional<QDateTime> PhotoFacts::exifDateTime(const QString& text)
{
    // Digits are taken by position: "2022:12:04 10:11:12" becomes "2022/12/04 10:11:12", and the
    // separators in the text are never checked. A blank or "0000:00:00 00:00:00" fails to parse.
    const QString slashed =
        text.mid(0, 4) + u'/' + text.mid(5, 2) + u'/' + text.mid(8, 2) + u' ' + text.mid(11, 8);
    const QDateTime value = QDateTime::fromString(slashed, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    if (!value.isValid())
        return std::nullopt;
    return value;
}

PhotoFacts PhotoFacts::readExif(const QByteArray& bytes)
{
    PhotoFacts facts;
    // A view over the caller's bytes, never a copy.
    MemoryStream stream(QByteArray::fromRawData(bytes.constData(), bytes.size()));
    TExifInfo exif;
    // Without Exif the defaults stay: no turn, no date, source None, and empty maker and model.
    if (!exif.IsExif(stream))
        return facts;
    // Rewound so ReadExifData starts from the first byte, wherever IsExif left the position.
    stream.Seek(0);
    exif.ReadExifData(stream);
    facts.hasExif = true;
    const TExifOrientation orientation = exif.Orientation();
    // Only these two orientations give a turn; any other value, upside-down included, leaves None.
    if (orientation == TExifOrientation::eoRightTop)
        facts.turn = PictureTurn::Clockwise;
    else if (orientation == TExifOrientation::eoLeftBottom)
        facts.turn = PictureTurn::CounterClockwise;
    // Scanners, editors and cameras whose clock was never set leave the
    // original date blank or zero; the next dates stand in for it.
    const std::pair<QString, ShotDateSource> dates[] = {
        {exif.DateTimeOriginalText(), ShotDateSource::Original},
        {exif.DateTimeDigitizedText(), ShotDateSource::Digitized},
        {exif.DateTimeText(), ShotDateSource::Changed},
    };
    for (const auto& [text, source] : dates) {
        // The first date that parses wins, and shotSource records which one it was.
        if (const auto value = exifDateTime(text)) {
            facts.shot = value;
            facts.shotSource = source;
            break;
        }
    }
    facts.maker = trimmedOfControls(exif.Make());
    facts.model = trimmedOfControls(exif.Model());
    return facts;
}

PhotoFacts PhotoFacts::read(const QByteArray& bytes)
{
    // Sizing comes first, so an unsizable or oversized picture throws EImageError before any Exif
    // error can.
    const QSize size = pictureSize(bytes);
    PhotoFacts facts = readExif(bytes);
    facts.size = size;
    return facts;
}
