// Date texts, the user comment and the Japanese text tables of the coded properties.
#include "exif/TExifInfo.h"

#include "exif/EExifError.h"
#include "exif/EStreamReadError.h"
#include "exif/ExifByteOrder.h"
#include "exif/ExifTextCodec.h"

#include <stdexcept>

namespace {

struct CodeText
{
    int Code;
    const char* Text; // UTF-8
};

// Lookup scans the rows in order and returns the first matching text. A code that is not in the
// table gives an empty string, for example ColorSpace 2.
template <size_t N> QString Lookup(const CodeText (&Table)[N], int Code)
{
    for (const CodeText& row : Table)
        if (row.Code == Code)
            return QString::fromUtf8(row.Text);
    return {};
}

// Each table maps the numeric value of one coded tag to its display text. Codes that are not
// listed are shown as empty text.
constexpr CodeText ColorSpaceTexts[] = {{1, "sRGB"}, {65535, "Uncalibrated"}};
constexpr CodeText CompressionTexts[] = {{1, "非圧縮"}, {6, "JPEG"}};
constexpr CodeText PhotometricTexts[] = {{2, "RGB"}, {6, "YCbCr"}};
constexpr CodeText ResolutionUnitTexts[] = {{2, "インチ"}, {3, "センチメートル"}};
constexpr CodeText ExposureProgramTexts[] = {
    {0, "未定義"},           {1, "マニュアル"},         {2, "ノーマルプログラム"},
    {3, "露出優先"},         {4, "シャッタ優先"},       {5, "creativeプログラム"},
    {6, "actionプログラム"}, {7, "ポートレイトモード"}, {8, "ランドスケープモード"}};
constexpr CodeText MeteringModeTexts[] = {{0, ""},         {1, "平均"},           {2, "中央重点"},
                                          {3, "スポット"}, {4, "マルチスポット"}, {5, "分割測光"},
                                          {6, "部分測光"}, {255, "その他"}};
constexpr CodeText LightSourceTexts[] = {
    {0, ""},          {1, "昼光"},      {2, "蛍光灯"},    {3, "タングステン"},
    {17, "標準光 A"}, {18, "標準光 B"}, {19, "標準光 C"}, {20, "D55"},
    {21, "D65"},      {22, "D75"},      {255, "その他"}};
constexpr CodeText SensingMethodTexts[] = {{1, "未定義"},
                                           {2, "単チップカラーセンサ"},
                                           {3, "2チップカラーセンサ"},
                                           {4, "3チップカラーセンサ"},
                                           {5, "色順次カラーセンサ"},
                                           {7, "3線リニアセンサ"},
                                           {8, "色順次リニアセンサ"}};

// A date piece: an integer, where a failed conversion reads 65535 and the value is kept
// in 16 bits, so 65535 (and -1) also count as invalid.
int DatePiece(const QString& S, int Start, int Length)
{
    // The piece is cut at a fixed position and trimmed of every character at or below a space at
    // both ends, control characters included. This makes " 7" read as 7, while an empty piece
    // fails the conversion.
    QString piece = S.mid(Start, Length);
    qsizetype b = 0, e = piece.size();
    while (b < e && piece[b].unicode() <= ' ')
        ++b;
    while (e > b && piece[e - 1].unicode() <= ' ')
        --e;
    bool ok = false;
    const int value = piece.mid(b, e - b).toInt(&ok, 10);
    // Keeping the value in 16 bits wraps large numbers, so 70000 is stored as 4464 and 65536 as 0.
    // Only the results that end up as 65535 are rejected here.
    const quint16 stored = ok ? quint16(value) : 65535;
    if (stored == 65535)
        throw EExifError(TExifInfo::ErrorText(ExifErrorCode::DateUnknown));
    return stored;
}

} // namespace

QDateTime TExifInfo::ExifTextToDateTime(const QString& S)
{
    // Apart from needing one colon somewhere, the separators are not checked. The pieces are read
    // at offsets 0, 5, 8, 11, 14 and 17 of the 19-character layout. A text that is too short makes
    // a missing piece fail with DateUnknown.
    if (!S.contains(QLatin1Char(':')))
        throw EExifError(ErrorText(ExifErrorCode::DateUnknown));
    const int year = DatePiece(S, 0, 4), month = DatePiece(S, 5, 2), day = DatePiece(S, 8, 2);
    const int hour = DatePiece(S, 11, 2), minute = DatePiece(S, 14, 2),
              second = DatePiece(S, 17, 2);
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // Pieces that parse but do not form a real date or time throw invalid_argument instead. Month
    // 13, day 31 in a 30-day month, hour 24 and year 0 all end here.
    if (year < 1 || year > 9999 || !date.isValid() || !time.isValid())
        throw std::invalid_argument("Invalid argument to date encode");
    return QDateTime(date, time);
}

TExifUserCommentStyle TExifInfo::UserCommentStyle() const
{
    // There are three outcomes. A missing entry or data stream gives ucUnknown. An empty stream,
    // or a code of only zero bytes, gives ucUndefined. Otherwise the code's non-zero bytes are
    // compared with the three known names without regard to case.
    const TEntryItem* item = FEntrys.Find(0x9286, eiExif);
    if (!item || !item->DataStream())
        return ucUnknown;
    const QByteArray head = item->DataStream()->Bytes().left(8);
    QString code;
    for (char c : head)
        if (c != 0)
            code += QChar(uchar(c));
    if (code.isEmpty())
        return ucUndefined;
    if (code.compare(QLatin1String("ASCII"), Qt::CaseInsensitive) == 0)
        return ucAscii;
    if (code.compare(QLatin1String("JIS"), Qt::CaseInsensitive) == 0)
        return ucJIS;
    if (code.compare(QLatin1String("UNICODE"), Qt::CaseInsensitive) == 0)
        return ucUnicode;
    // Any other non-zero code, such as text written straight into the first bytes, counts as
    // unknown and is then decoded by the default branch of UserComment.
    return ucUnknown;
}

// The text after the 8-byte code; zero padding at its end is not text. A UNICODE comment
// without a byte-order mark is in the file's byte order.
QString TExifInfo::UserComment() const
{
    const TEntryItem* item = FEntrys.Find(0x9286, eiExif);
    if (!item || !item->DataStream())
        return {};
    const QByteArray& bytes = item->DataStream()->Bytes();
    // A data stream shorter than the 8-byte code leaves an empty text.
    QByteArrayView text = QByteArrayView(bytes).sliced(qMin<qsizetype>(8, bytes.size()));
    switch (UserCommentStyle()) {
    case ucJIS: {
        // A JIS comment ends at its first zero byte. Everything after that byte is ignored.
        const qsizetype zero = text.indexOf('\0');
        return ExifTextCodec::DecodeIso2022Jp(zero < 0 ? text : text.first(zero));
    }
    case ucUnicode: {
        // UTF-16 text must have an even length, so an odd byte count is reported as a stream read
        // error. Trailing zero pairs are padding and are dropped before the mark is checked.
        if (text.size() % 2 != 0)
            throw EStreamReadError("Stream read error");
        while (text.size() >= 2 && text[text.size() - 1] == 0 && text[text.size() - 2] == 0)
            text.chop(2);
        qsizetype start = 0;
        bool bigEndian = FByteOrder != ExifByteOrder::Intel;
        if (text.size() >= 2) {
            // The first two bytes are read high byte first. The bytes FF FE make 0xFFFE and mean
            // little-endian, and FE FF means big-endian. A recognised mark is skipped and is not
            // part of the text.
            const quint16 first = quint16((uchar(text[0]) << 8) | uchar(text[1]));
            if (first == 0xFFFE || first == 0xFEFF) {
                bigEndian = first == 0xFEFF;
                start = 2;
            }
        }
        QString out;
        out.reserve((text.size() - start) / 2);
        for (qsizetype i = start; i + 1 < text.size(); i += 2) {
            const uchar a = uchar(text[i]), b = uchar(text[i + 1]);
            // Each pair forms one UTF-16 unit. In little-endian order the bytes 41 00 give 'A'.
            out += QChar(bigEndian ? quint16((a << 8) | b) : quint16((b << 8) | a));
        }
        return out;
    }
    default:
        // ASCII, undefined and unknown comments lose their trailing zero bytes and are decoded by
        // ExifTextCodec::Decode.
        while (!text.isEmpty() && text.back() == 0)
            text.chop(1);
        return ExifTextCodec::Decode(text);
    }
}

QString TExifInfo::ColorSpaceText() const
{
    return Lookup(ColorSpaceTexts, ColorSpace());
}
QString TExifInfo::CompressionText() const
{
    return Lookup(CompressionTexts, Compression());
}
QString TExifInfo::PhotometricText() const
{
    return Lookup(PhotometricTexts, Photometric());
}
QString TExifInfo::ResolutionUnitText() const
{
    return Lookup(ResolutionUnitTexts, ResolutionUnit());
}
QString TExifInfo::FocalPlaneResolutionUnitText() const
{
    // The focal-plane unit shares the resolution-unit table, so 2 and 3 give the same texts as for
    // ResolutionUnit.
    return Lookup(ResolutionUnitTexts, FocalPlaneResolutionUnit());
}
QString TExifInfo::ExposureProgramText() const
{
    return Lookup(ExposureProgramTexts, ExposureProgram());
}
QString TExifInfo::MeteringModeText() const
{
    return Lookup(MeteringModeTexts, MeteringMode());
}
QString TExifInfo::LightSourceText() const
{
    return Lookup(LightSourceTexts, LightSource());
}
QString TExifInfo::SensingMethodText() const
{
    return Lookup(SensingMethodTexts, SensingMethod());
}
QString TExifInfo::ThmCompressionText() const
{
    return Lookup(CompressionTexts, ThmCompression());
}
QString TExifInfo::ThmPhotometricText() const
{
    return Lookup(PhotometricTexts, ThmPhotometric());
}
QString TExifInfo::ThmResolutionUnitText() const
{
    return Lookup(ResolutionUnitTexts, ThmResolutionUnit());
}

QString TExifInfo::ComponentsConfigurationText() const
{
    // Each byte of the tag becomes one name: 1 to 6 give Y, Cb, Cr, R, G and B. Byte 0 and any
    // byte of 7 or more give a single space, so the bytes 1 2 3 0 read as "YCbCr ".
    static const char* const Names[] = {" ", "Y", "Cb", "Cr", "R", "G", "B"};
    const TEntryItem* item = DataTag(FEntrys, 0x9101, eiExif, true);
    if (!item || !item->DataStream())
        return {};
    QString out;
    for (char c : item->DataStream()->Bytes())
        out += QLatin1String(uchar(c) < 7 ? Names[uchar(c)] : " ");
    return out;
}
