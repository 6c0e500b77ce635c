#pragma once

#include <QString>
#include <memory>

// The general Exif reader of the detail report (exiv2): it reads the file on its own and
// answers three values. Create it just before the lines that need it; the file's image
// object is released with it. Raises std::runtime_error with the library's message when
// the file cannot be read; a file without Exif data gives a reader in which every tag is
// missing.
class GeneralExifReader
{
public:
    explicit GeneralExifReader(const QString& FileName);
    ~GeneralExifReader();
    GeneralExifReader(const GeneralExifReader&) = delete;
    GeneralExifReader& operator=(const GeneralExifReader&) = delete;

    // FocalLengthIn35mmFilm as a decimal integer, or the estimate from the focal length and
    // the focal-plane resolution; "" when neither gives a value.
    QString FocalLengthIn35mmText() const;
    // The WhiteBalance value; -1 when it is missing or its low byte is not 0, 1 or 255.
    int WhiteBalanceMode() const;
    // ExifVersion "0230" as "2.30"; "" when it is missing or its second character gives 0.
    QString ExifVersionText() const;

private:
    struct Image;
    std::unique_ptr<Image> FImage;
};
