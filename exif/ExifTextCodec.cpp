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

bool IsUtf8(QByteArrayView Bytes, QString& Text)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    Text = utf8(Bytes);
    return !utf8.hasError();
}

// The bytes without a UTF-8 sequence that the end of the data cuts short (a value cut at
// its count inside its last character); the bytes unchanged when the end is complete.
QByteArrayView WithoutCutSequence(QByteArrayView Bytes)
{
    qsizetype lead = Bytes.size();
    for (int back = 0; back < 3 && lead > 0 && (uchar(Bytes[lead - 1]) & 0xC0) == 0x80; ++back)
        --lead;
    if (lead == 0)
        return Bytes;
    const uchar b = uchar(Bytes[lead - 1]);
    const qsizetype need = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    if (b >= 0xF5 || need == 0 || Bytes.size() - (lead - 1) >= need)
        return Bytes;
    return Bytes.first(lead - 1);
}

// ISO-2022-JP and CP932 share the JIS X 0208 grid: a 7-bit pair (row, cell) maps onto a
// Shift_JIS pair arithmetically, and glibc's CP932 table then covers the Windows variant
// (NEC specials such as ①, IBM extensions), which its ISO-2022-JP converter lacks.
void JisToSjis(uchar J1, uchar J2, QByteArray& Out)
{
    uchar s1 = uchar(((J1 - 0x21) >> 1) + 0x81);
    if (s1 > 0x9F)
        s1 += 0x40;
    uchar s2;
    if (J1 & 1)
        s2 = uchar(J2 + (J2 >= 0x60 ? 0x20 : 0x1F));
    else
        s2 = uchar(J2 + 0x7E);
    Out += char(s1);
    Out += char(s2);
}

// False for a Shift_JIS pair outside the 94 x 94 grid (user-defined and IBM rows).
bool SjisToJis(uchar S1, uchar S2, uchar& J1, uchar& J2)
{
    int row = (S1 <= 0x9F ? S1 - 0x70 : S1 - 0xB0) * 2;
    int cell;
    if (S2 < 0x9F) {
        --row;
        cell = S2 - (S2 >= 0x80 ? 0x20 : 0x1F);
    } else {
        cell = S2 - 0x7E;
    }
    if (row < 0x21 || row > 0x7E || cell < 0x21 || cell > 0x7E)
        return false;
    J1 = uchar(row);
    J2 = uchar(cell);
    return true;
}

} // namespace

namespace ExifTextCodec {

// ASCII as it is; UTF-8 when the bytes are UTF-8 (a last character cut short by the count
// is left out); else CP932 when the bytes convert; else Latin-1. CP932 is therefore taken
// only for bytes that are not UTF-8, whose kanji pairs often look like UTF-8 sequences.
QString Decode(QByteArrayView Bytes)
{
    if (IsAscii(Bytes))
        return QString::fromLatin1(Bytes);
    QString text;
    if (IsUtf8(Bytes, text))
        return text;
    const QByteArrayView complete = WithoutCutSequence(Bytes);
    if (complete.size() < Bytes.size() && !IsAscii(complete) && IsUtf8(complete, text))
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

// Through CP932: kanji as ESC $ B pairs, half-width kana as ESC ( I, the rest ASCII;
// a character without a place in the 7-bit grid becomes "?".
QByteArray EncodeIso2022Jp(const QString& Text)
{
    QByteArray sjis;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const qsizetype n = Text[i].isHighSurrogate() && i + 1 < Text.size() ? 2 : 1;
        QByteArray one;
        sjis += Convert("CP932", "UTF-8", Text.mid(i, n).toUtf8(), one) ? one : QByteArray("?");
        i += n - 1;
    }
    enum
    {
        Roman,
        Kanji,
        Kana
    } mode = Roman;
    QByteArray out;
    auto shift = [&](decltype(mode) to, const char* escape) {
        if (mode != to)
            out += escape;
        mode = to;
    };
    for (qsizetype i = 0; i < sjis.size(); ++i) {
        const uchar b = uchar(sjis[i]);
        uchar j1, j2;
        if (b < 0x80) {
            shift(Roman, "\x1B(B");
            out += char(b);
        } else if (b >= 0xA1 && b <= 0xDF) {
            shift(Kana, "\x1B(I");
            out += char(b - 0x80);
        } else if (i + 1 < sjis.size() && SjisToJis(b, uchar(sjis[i + 1]), j1, j2)) {
            shift(Kanji, "\x1B$B");
            out += char(j1);
            out += char(j2);
            ++i;
        } else {
            shift(Roman, "\x1B(B");
            out += '?';
            i += i + 1 < sjis.size() ? 1 : 0;
        }
    }
    shift(Roman, "\x1B(B");
    return out;
}

// The escape sequences ESC ( B, ESC ( J (Roman), ESC $ @, ESC $ B (kanji), ESC ( I and
// SO/SI (half-width kana) are followed; the text goes through CP932.
QString DecodeIso2022Jp(QByteArrayView Bytes)
{
    enum
    {
        Roman,
        Kanji,
        Kana
    } mode = Roman;
    bool shiftOut = false;
    QByteArray sjis;
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
        const uchar b = uchar(Bytes[i]);
        if (b == 0x1B && i + 2 < Bytes.size()) {
            const QByteArrayView escape = Bytes.sliced(i + 1, 2);
            if (escape == "(B" || escape == "(J")
                mode = Roman;
            else if (escape == "$@" || escape == "$B")
                mode = Kanji;
            else if (escape == "(I")
                mode = Kana;
            i += 2;
            continue;
        }
        if (b == 0x0E || b == 0x0F) {
            shiftOut = b == 0x0E;
            continue;
        }
        if ((shiftOut || mode == Kana) && b >= 0x21 && b <= 0x5F) {
            sjis += char(b + 0x80);
        } else if (mode == Kanji && b >= 0x21 && b <= 0x7E && i + 1 < Bytes.size() &&
                   uchar(Bytes[i + 1]) >= 0x21 && uchar(Bytes[i + 1]) <= 0x7E) {
            JisToSjis(b, uchar(Bytes[i + 1]), sjis);
            ++i;
        } else {
            sjis += char(b);
        }
    }
    QByteArray out;
    if (Convert("UTF-8", "CP932", sjis, out))
        return QString::fromUtf8(out);
    return QString::fromUtf8(out) + QChar(QChar::ReplacementCharacter);
}

} // namespace ExifTextCodec
