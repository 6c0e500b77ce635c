/*
 * Builds each EImageError's Japanese message in one place. When the library supplies text, it goes
 * on a second line. Only tooLarge sets Kind::TooLarge; every other error keeps the default
 * Kind::Unreadable.
 */
#include "imaging/EImageError.h"

namespace {

// The first line tells the user what happened; libjpeg's own (English) text follows on a second
// line, for whoever is asked to look at the file.
QString withDetail(const QString& lead, const char* detail)
{
    // A null or empty library text leaves the message as the single lead line.
    if (detail == nullptr || *detail == '\0')
        return lead;
    // The library's text is decoded as local 8-bit.
    return lead + QLatin1Char('\n') + QString::fromLocal8Bit(detail);
}

} // namespace

EImageError::EImageError(const QString& message, Kind kind)
    : std::runtime_error(message.toStdString()), m_kind(kind)
{
}

EImageError EImageError::notJpeg(const char* libraryMessage)
{
    return EImageError(
        withDetail(QStringLiteral("JPEG画像として読み込めません。"), libraryMessage));
}

EImageError EImageError::cannotEncode(const char* libraryMessage)
{
    return EImageError(withDetail(QStringLiteral("JPEG画像を作れません。"), libraryMessage));
}

EImageError EImageError::tooLarge(qint64 width, qint64 height)
{
    // tooLarge(20000, 7000) reads 画像が大きすぎます（20000×7000ピクセル）。, with no digit grouping.
    return EImageError(
        QStringLiteral("画像が大きすぎます（%1×%2ピクセル）。").arg(width).arg(height),
        Kind::TooLarge);
}

EImageError EImageError::zeroSize()
{
    return EImageError(QStringLiteral("画像の幅または高さが0です。"));
}

EImageError EImageError::tooManyScans()
{
    return EImageError(QStringLiteral("プログレッシブJPEGのスキャン数が多すぎます。"));
}

EImageError EImageError::unsupportedColour()
{
    return EImageError(QStringLiteral("CMYKのJPEG画像には対応していません。"));
}

EImageError EImageError::badTargetSize(int width, int height)
{
    return EImageError(QStringLiteral("縮小後の大きさが正しくありません（%1×%2ピクセル）。")
                           .arg(width)
                           .arg(height));
}
