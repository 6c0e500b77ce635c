#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSize>
#include <QString>
#include <optional>

// The quarter turn a picture needs to stand upright, from its Exif orientation.
enum class PictureTurn
{
    None,
    Clockwise,       // orientation 6
    CounterClockwise // orientation 8
};

// Where a photo's shooting date came from.
enum class ShotDateSource
{
    Original,  // DateTimeOriginal
    Digitized, // DateTimeDigitized
    Changed,   // DateTime of the main image
    None       // no Exif date reads as a date
};

// What an import takes from a picture file's bytes, read once: the picture's
// size as it lies in the file, and from its Exif data the orientation, the
// shooting date, maker and model.
struct PhotoFacts
{
    QSize size;
    bool hasExif = false;
    PictureTurn turn = PictureTurn::None;
    std::optional<QDateTime> shot;
    ShotDateSource shotSource = ShotDateSource::None;
    QString maker;
    QString model;

    // Throws EImageError for a picture no reader can size (or one over the
    // pixel limit) and EExifError for Exif data the reader refuses.
    static PhotoFacts read(const QByteArray& bytes);
    // Only the Exif part (no picture size); throws EExifError.
    static PhotoFacts readExif(const QByteArray& bytes);
    // The picture's size as it lies in the file: the JPEG frame, or for
    // another format whatever Qt's readers make of it. Throws EImageError for
    // a picture none can size or one over the pixel limit.
    static QSize pictureSize(const QByteArray& bytes);

    // "2022:12:04 10:11:12" as a date and time; nothing for a blank, zero or
    // otherwise unreadable text.
    static std::optional<QDateTime> exifDateTime(const QString& text);
};
