#include "exif/ExifTextCodec.h"

#include <QStringDecoder>
#include <cerrno>
#include <iconv.h>

namespace {

// Owns one iconv conversion descriptor.
struct IconvHandle
{
    iconv_t Cd;
    IconvHandle(const char* To, const char* From) : Cd(iconv_open(To, From)) {}
    ~IconvHandle()
    {
        if (Cd != iconv_t(-1))
            iconv_close(Cd);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
};

// Converts In completely; false when the input holds a sequence the code page cannot
// convert or the code page is unknown.
bool Convert(const char* To, const char* From, QByteArrayView In, QByteArray& Out)
{
    IconvHandle h(To, From);
    if (h.Cd == iconv_t(-1))
        return false;
    Out.clear();
    char* inPtr = const_cast<char*>(In.data());
    size_t inLeft = size_t(In.size());
    char buffer[1024];
    bool flushing = false;
    for (;;) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t r = flushing ? iconv(h.Cd, nullptr, nullptr, &outPtr, &outLeft)
                                  : iconv(h.Cd, &inPtr, &inLeft, &outPtr, &outLeft);
        Out.append(buffer, qsizetype(sizeof buffer - outLeft));
        if (r == size_t(-1)) {
            if (errno == E2BIG)
                continue;
            return false;
        }
        if (flushing)
            return true;
        flushing = true; // write the shift sequence that returns to ASCII, if any
    }
}

bool IsAscii(QByteArrayView Bytes)
{
    for (char c : Bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

} // namespace

namespace ExifTextCodec {

QString Decode(QByteArrayView Bytes)
{
    if (IsAscii(Bytes))
        return QString::fromLatin1(Bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(Bytes);
    if (!utf8.hasError())
        return text;
    QByteArray out;
    if (Convert("UTF-8", "CP932", Bytes, out))
        return QString::fromUtf8(out);
    return QString::fromLatin1(Bytes);
}

QByteArray Encode(const QString& Text)
{
    return Text.toUtf8();
}

bool IsLatin1Text(const QString& Text)
{
    for (QChar c : Text)
        if (c.unicode() > 255)
            return false;
    return true;
}

QByteArray EncodeIso2022Jp(const QString& Text)
{
    QByteArray out;
    if (!Convert("ISO-2022-JP", "UTF-8", Text.toUtf8(), out))
        Convert("ISO-2022-JP//TRANSLIT", "UTF-8", Text.toUtf8(), out);
    return out;
}

QString DecodeIso2022Jp(QByteArrayView Bytes)
{
    QByteArray out;
    if (Convert("UTF-8", "ISO-2022-JP", Bytes, out))
        return QString::fromUtf8(out);
    return QString::fromUtf8(out) + QChar(QChar::ReplacementCharacter);
}

} // namespace ExifTextCodec
