#include "importing/PhotoFile.h"

#include <QFile>
#include <QFileInfo>
#include <openssl/evp.h>
#include <stdexcept>

namespace PhotoFile {

QByteArray read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("ファイルを開けません。\n%1\n%2")
                                     .arg(path, file.errorString())
                                     .toStdString());
    return file.readAll();
}

QString sha256(const QByteArray& bytes)
{
    // Through libcrypto, which uses the processor's SHA instructions: a
    // camera's file is hashed several times faster than by Qt's own code.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &length, EVP_sha256(),
                   nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return QString::fromLatin1(
        QByteArray::fromRawData(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

bool hasJpegName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0;
}

} // namespace PhotoFile
