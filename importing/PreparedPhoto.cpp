#include "importing/PreparedPhoto.h"

#include "exif/EExifError.h"
#include "exif/EStreamReadError.h"
#include "imaging/EImageError.h"
#include "imaging/JpegDecoder.h"
#include "importing/ImportReport.h"
#include "importing/PhotoFile.h"
#include "importing/StoredPicture.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool startsAsJpeg(const QByteArray& bytes)
{
    return bytes.size() > 3 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xD8 &&
           quint8(bytes[2]) == 0xFF;
}

// libjpeg fills a picture cut short with grey and says so only in a warning.
// The end-of-image marker cannot occur inside the compressed data (an FF
// there is followed by 00 or a restart number), so a file whose last marker
// lies in its first half (the Exif thumbnail's) has lost its end.
bool hasItsEnd(const QByteArray& bytes)
{
    return bytes.lastIndexOf(QByteArrayLiteral("\xFF\xD9")) >= bytes.size() / 2;
}

QString refusalOf(const EImageError& e)
{
    return e.kind() == EImageError::Kind::TooLarge ? ImportReport::tooLarge()
                                                   : ImportReport::broken();
}

PreparedPhoto refused(PreparedPhoto photo, const QString& reason)
{
    photo.state = PreparedPhoto::State::Refused;
    photo.refusal = reason;
    photo.picture.clear();
    return photo;
}

} // namespace

QDateTime PreparedPhoto::sortDate(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // The Exif segment is at most 64 KB and comes first.
        const QByteArray head = file.read(128 * 1024);
        try {
            if (const auto shot = PhotoFacts::readExif(head).shot)
                return *shot;
        } catch (const EExifError&) {
            // Sorted by the file's time; the import itself reports the file.
        } catch (const EStreamReadError&) {
            // The Exif data reaches past the head read: the same.
        }
    }
    return QFileInfo(path).lastModified();
}

PreparedPhoto PreparedPhoto::make(const QString& path, const ImportValues& values,
                                  const KnownFiles& known)
{
    PreparedPhoto photo;
    photo.path = path;
    QByteArray bytes;
    try {
        bytes = PhotoFile::read(path);
    } catch (const std::runtime_error&) {
        return refused(std::move(photo), ImportReport::unreadable());
    }
    photo.sha256 = PhotoFile::sha256(bytes);
    if (const auto it = known.find(photo.sha256); it != known.end()) {
        photo.state = State::Known;
        photo.knownId = it->second;
        return photo;
    }
    if (!startsAsJpeg(bytes))
        return refused(std::move(photo),
                       bytes.isEmpty() ? ImportReport::broken() : ImportReport::notJpeg());
    if (!hasItsEnd(bytes))
        return refused(std::move(photo), ImportReport::broken());
    try {
        try {
            photo.facts = PhotoFacts::read(bytes);
        } catch (const EExifError&) {
            // Exif data the reader refuses: the picture is imported without it.
            photo.facts = PhotoFacts{};
            photo.facts.size = PhotoFacts::pictureSize(bytes);
        } catch (const EStreamReadError&) {
            photo.facts = PhotoFacts{};
            photo.facts.size = PhotoFacts::pictureSize(bytes);
        }
        if (photo.facts.shot) {
            photo.shot = *photo.facts.shot;
        } else {
            photo.shot = QFileInfo(path).lastModified();
            photo.shotFromFile = true;
        }
        photo.picture =
            StoredPicture::unattended(bytes, photo.facts, values.resize, values.destWidth);
        const auto fingerprint = PictureFingerprints::of(photo.picture);
        if (!fingerprint)
            return refused(std::move(photo), ImportReport::broken());
        photo.fingerprint = *fingerprint;
        const QImage shown =
            JpegDecoder::decodeForDisplay(photo.picture, QSize(kThumbnail, kThumbnail));
        photo.thumbnail =
            shown.scaled(kThumbnail, kThumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } catch (const EImageError& e) {
        return refused(std::move(photo), refusalOf(e));
    }
    photo.state = State::Ready;
    return photo;
}
