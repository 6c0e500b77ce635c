// Setters: they change the in-memory lists only; WriteExif puts them into a file.
#include "exif/TExifInfo.h"

#include "exif/EStreamReadError.h"
#include "exif/ExifTextCodec.h"

void TExifInfo::SetCheckedString(TEntryItems& List, quint16 Tag, const QString& Value)
{
    if (!ExifTextCodec::IsLatin1Text(Value)) {
        DoError(ExifErrorCode::NotAscii);
        return;
    }
    List.SetStringTag(Tag, eiTIFF, Value);
}

// Date texts are always 19 characters: longer ones are cut, shorter ones filled with spaces.
void TExifInfo::SetDateText(TEntryItems& List, quint16 Tag, TExifIFD Kind, const QString& Value)
{
    // A 16-character text gets three spaces appended. A 25-character text loses its last six
    // characters.
    List.SetStringTag(Tag, Kind, Value.left(19).leftJustified(19, QLatin1Char(' ')));
}

namespace {
// The %.4d and %.2d fields pad with zeros, so year 5 becomes "0005" and month 3 becomes "03". A
// four-digit year gives the full 19-character form. A longer year makes the text longer, and
// SetDateText later cuts it back to 19 characters.
QString DateTimeToExifText(const QDateTime& Value)
{
    const QDate d = Value.date();
    const QTime t = Value.time();
    return QString::asprintf("%.4d:%.2d:%.2d %.2d:%.2d:%.2d", d.year(), d.month(), d.day(),
                             t.hour(), t.minute(), t.second());
}
} // namespace

// clang-format off
void TExifInfo::SetArtist(const QString& Value) { SetCheckedString(FEntrys, 0x13B, Value); }
void TExifInfo::SetCopyright(const QString& Value) { SetCheckedString(FEntrys, 0x8298, Value); }
void TExifInfo::SetImageDescription(const QString& Value) { SetCheckedString(FEntrys, 0x10E, Value); }
void TExifInfo::SetMake(const QString& Value) { SetCheckedString(FEntrys, 0x10F, Value); }
void TExifInfo::SetModel(const QString& Value) { FEntrys.SetStringTag(0x110, eiTIFF, Value); }
void TExifInfo::SetSoftware(const QString& Value) { SetCheckedString(FEntrys, 0x131, Value); }
void TExifInfo::SetThmArtist(const QString& Value) { SetCheckedString(FThmEntrys, 0x13B, Value); }
void TExifInfo::SetThmCopyright(const QString& Value) { SetCheckedString(FThmEntrys, 0x8298, Value); }
void TExifInfo::SetThmImageDescription(const QString& Value) { SetCheckedString(FThmEntrys, 0x10E, Value); }
void TExifInfo::SetThmMake(const QString& Value) { SetCheckedString(FThmEntrys, 0x10F, Value); }
void TExifInfo::SetThmModel(const QString& Value) { SetCheckedString(FThmEntrys, 0x110, Value); }
void TExifInfo::SetThmSoftware(const QString& Value) { SetCheckedString(FThmEntrys, 0x131, Value); }
void TExifInfo::SetDateTimeText(const QString& Value) { SetDateText(FEntrys, 0x132, eiTIFF, Value); }
void TExifInfo::SetThmDateTimeText(const QString& Value) { SetDateText(FThmEntrys, 0x132, eiTIFF, Value); }
void TExifInfo::SetDateTimeOriginalText(const QString& Value) { SetDateText(FEntrys, 0x9003, eiExif, Value); }
void TExifInfo::SetDateTimeDigitizedText(const QString& Value) { SetDateText(FEntrys, 0x9004, eiExif, Value); }
// The QDateTime setters go through the matching text setter, so the 19-character rule and the
// choice of list and directory apply to them too.
void TExifInfo::SetDateTime(const QDateTime& Value) { SetDateTimeText(DateTimeToExifText(Value)); }
void TExifInfo::SetDateTimeOriginal(const QDateTime& Value) { SetDateTimeOriginalText(DateTimeToExifText(Value)); }
void TExifInfo::SetDateTimeDigitized(const QDateTime& Value) { SetDateTimeDigitizedText(DateTimeToExifText(Value)); }
void TExifInfo::SetThmDateTime(const QDateTime& Value) { SetThmDateTimeText(DateTimeToExifText(Value)); }
// The sub-second value is stored as plain decimal text, for example 45 becomes "45". A negative
// value keeps its leading minus sign.
void TExifInfo::SetSubsecTime(int Value) { FEntrys.SetStringTag(0x9290, eiExif, QString::number(Value)); }
void TExifInfo::SetSubsecTimeOriginal(int Value) { FEntrys.SetStringTag(0x9291, eiExif, QString::number(Value)); }
void TExifInfo::SetSubsecTimeDigitized(int Value) { FEntrys.SetStringTag(0x9292, eiExif, QString::number(Value)); }
// The comment is written in the code style of the current comment. An existing JIS comment stays
// JIS. When there is no comment, UserCommentStyle returns ucUnknown, which WriteUserComment turns
// into ucUndefined.
void TExifInfo::SetUserComment(const QString& Value) { WriteUserComment(Value, UserCommentStyle()); }
// clang-format on

// The byte stream of an UNDEFINED Exif entry; an entry of another type is turned into an
// UNDEFINED one, a missing entry is created.
MemoryStream& TExifInfo::UndefinedStream(quint16 Tag)
{
    TEntryItem* item = FEntrys.Find(Tag, eiExif);
    if (!item) {
        item = &FEntrys.AddTag(Tag);
        item->SetIFDNumber(eiExif);
    }
    // An existing data stream is reused as it is, so it can hold bytes from before. The callers
    // either overwrite only the bytes they need or clear it first.
    if (item->DataStream())
        return *item->DataStream();
    return item->NewDataStream();
}

void TExifInfo::SetFileSource(int Value)
{
    // Only the first byte is set, to the low 8 bits of Value, so 259 stores 3. Any further bytes
    // of an existing stream stay unchanged. SetSceneType below works the same way for its own tag.
    MemoryStream& s = UndefinedStream(0xA300);
    if (s.Size() < 1)
        s.SetSize(1);
    s.Data()[0] = char(Value & 0xFF);
}

void TExifInfo::SetSceneType(int Value)
{
    MemoryStream& s = UndefinedStream(0xA301);
    if (s.Size() < 1)
        s.SetSize(1);
    s.Data()[0] = char(Value & 0xFF);
}

// The Latin-1 check runs only for ucAscii. JIS, UNICODE and undefined comments accept any text.
void TExifInfo::WriteUserComment(const QString& Comment, TExifUserCommentStyle Code)
{
    if (Code == ucAscii && !ExifTextCodec::IsLatin1Text(Comment)) {
        DoError(ExifErrorCode::NotAscii);
        return;
    }
    if (Code == ucUnknown)
        Code = ucUndefined;
    MemoryStream& s = UndefinedStream(0x9286);
    // Clearing first stops a shorter new comment from leaving the old comment's tail behind.
    s.Clear();
    // Codes[Code] picks the 8-byte code by the enum value. This needs ucAscii, ucJIS, ucUnicode
    // and ucUndefined to be 0 to 3 in this order, and ucUnknown has already been mapped away
    // above.
    static const char Codes[][8] = {{'A', 'S', 'C', 'I', 'I', 0, 0, 0},
                                    {'J', 'I', 'S', 0, 0, 0, 0, 0},
                                    {'U', 'N', 'I', 'C', 'O', 'D', 'E', 0},
                                    {0, 0, 0, 0, 0, 0, 0, 0}};
    s.Write(Codes[Code], 8);
    QByteArray text;
    if (Code == ucJIS) {
        text = ExifTextCodec::EncodeIso2022Jp(Comment);
    } else if (Code == ucUnicode) {
        // A little-endian byte-order mark comes first, then each UTF-16 unit with its low byte
        // first, so 'A' (0x0041) is written as 41 00. UserComment recognises this mark when it
        // reads the comment back.
        text = QByteArray("\xFF\xFE", 2);
        for (QChar c : Comment) {
            text.append(char(c.unicode() & 0xFF));
            text.append(char(c.unicode() >> 8));
        }
    } else {
        text = ExifTextCodec::Encode(Comment);
    }
    s.Write(text.constData(), text.size());
    // The stream is rewound so that the next reader starts at the 8-byte code.
    s.Seek(0);
}

// When ASize is zero or less, it becomes the stream's whole Size, not what remains. For a 100-byte
// stream at position 10, ASize 0 becomes 100, which is more than the 90 bytes remaining, so the
// call throws. Reading everything this way needs the stream to be at position 0.
qint64 TExifInfo::WriteToMakerNote(ExifStream& Stream, qint64 ASize)
{
    if (ASize <= 0)
        ASize = Stream.Size();
    if (ASize > Stream.Remaining())
        throw EStreamReadError("Stream read error");
    MemoryStream& note = UndefinedStream(0x927C);
    // Shrinking a longer old note first means that no old bytes are left past the ASize bytes
    // copied over it.
    if (note.Size() > ASize)
        note.SetSize(ASize);
    note.Seek(0);
    note.CopyFrom(Stream, ASize);
    note.Seek(0);
    return ASize;
}
