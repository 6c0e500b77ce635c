// A rewrite without edits keeps every maker-note value readable, whatever the note's value
// offsets count from and wherever its values lie. The notes are built byte by byte in the
// manners cameras use and read back with the rule they were built with.
#include "ExifTestUtil.h"
#include "TiffBuilder.h"

#include "exif/ExifByteOrder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

using D = TiffBuilder;

namespace {

// What a note's value offsets count from.
enum class Base
{
    TiffHeader, // a bare directory at the note's start, as many makers write it
    NoteStart,  // a text header, then the directory
    OwnHeader   // a text header, then a TIFF header of the note's own
};

// Where the value of tag 5 lies.
enum class Value
{
    Inside,
    AfterNote,
    BeforeNote
};

struct Case
{
    const char* Name;
    Base NoteBase;
    Value Place;
    bool Far; // the note ends near the segment's limit, so a written thumbnail moves it
};

void PrintTo(const Case& C, std::ostream* Out)
{
    *Out << C.Name;
}

const Case Cases[] = {
    {"TiffHeaderInside", Base::TiffHeader, Value::Inside, false},
    {"TiffHeaderValueAfter", Base::TiffHeader, Value::AfterNote, false},
    {"TiffHeaderValueBefore", Base::TiffHeader, Value::BeforeNote, false},
    {"TiffHeaderMoved", Base::TiffHeader, Value::Inside, true},
    {"TiffHeaderMovedValueAfter", Base::TiffHeader, Value::AfterNote, true},
    {"NoteStartValueAfter", Base::NoteStart, Value::AfterNote, false},
    {"NoteStartMovedValueAfter", Base::NoteStart, Value::AfterNote, true},
    {"OwnHeaderMovedValueAfter", Base::OwnHeader, Value::AfterNote, true},
};

const QByteArray OutsideValue = QByteArray("outside the note: lens data ").repeated(2);

qint64 HeaderSize(Base B)
{
    return B == Base::TiffHeader ? 0 : B == Base::NoteStart ? 8 : 16;
}

// Where offsets count from, measured from the note's start.
qint64 OffsetOrigin(Base B, qint64 NoteAt)
{
    return B == Base::TiffHeader ? -NoteAt : B == Base::NoteStart ? 0 : 8;
}

struct NoteEntry
{
    quint16 Tag, Type;
    quint32 Count;
    QByteArray Value; // file byte order
};

std::vector<NoteEntry> NoteEntries(const TiffBuilder& B)
{
    return {
        {0x1, 2, 16, QByteArray("Luxcam LX-1 raw\0", 16)},
        {0x2, 3, 4, B.U16(1) + B.U16(2) + B.U16(300) + B.U16(4)},
        {0x3, 5, 1, B.U32(28) + B.U32(10)},
        {0x4, 3, 1, B.U16(7) + B.U16(0)},
        {0x5, 7, quint32(OutsideValue.size()), OutsideValue},
        {0x6, 2, 32, QByteArray("Tavrin Photographer").leftJustified(32, '\0')},
    };
}

// The note at NoteAt (from the TIFF header); tag 5's value is at ValueAt when it lies outside.
QByteArray Note(const TiffBuilder& B, bool BigEndian, const Case& C, qint64 NoteAt, qint64 ValueAt)
{
    QByteArray note;
    if (C.NoteBase != Base::TiffHeader)
        note += QByteArray("LUXCAM\0\0", 8);
    if (C.NoteBase == Base::OwnHeader)
        note += QByteArray(BigEndian ? "MM" : "II") + B.U16(42) + B.U32(8);
    const std::vector<NoteEntry> entries = NoteEntries(B);
    const qint64 origin = OffsetOrigin(C.NoteBase, NoteAt);
    qint64 data = note.size() + 2 + 12 * qint64(entries.size()) + 4;
    QByteArray area;
    note += B.U16(quint16(entries.size()));
    for (const NoteEntry& e : entries) {
        note += B.U16(e.Tag) + B.U16(e.Type) + B.U32(e.Count);
        if (e.Value.size() <= 4) {
            note += e.Value.leftJustified(4, '\0');
        } else if (e.Tag == 0x5 && C.Place != Value::Inside) {
            note += B.U32(quint32(ValueAt - NoteAt - origin));
        } else {
            note += B.U32(quint32(data - origin));
            data += e.Value.size();
            area += e.Value;
        }
    }
    return note + B.U32(0) + area;
}

// A TIFF structure with a few main values and the note near its end, or near the segment's
// limit when Far; tag 5's value before or after it as the case says.
QByteArray TiffWithNote(const Case& C, bool BigEndian, qint64* NoteAt)
{
    TiffBuilder b(BigEndian);
    b.Ascii(D::Ifd0, 0x10F, "Luxcam").Ascii(D::Ifd0, 0x110, "LX-1");
    b.Ascii(D::Exif, 0x9003, "2016:11:26 16:21:58").Rational(D::Exif, 0x829D, {{28, 10}});
    const qint64 size = Note(b, BigEndian, C, 0, 0).size();
    b.Undefined(D::Exif, 0x927C, QByteArray(size, '\0'));
    QByteArray tiff = b.Build();

    const qint64 outsideGap = C.Place == Value::Inside ? 0 : OutsideValue.size() + 8;
    // The original Exif data ends 400 bytes short of the 65527 a segment can hold.
    const qint64 at = C.Far ? 65527 - 400 - size - outsideGap : tiff.size() + 40 + outsideGap;
    const qint64 valueAt = C.Place == Value::BeforeNote ? at - outsideGap + 4 : at + size + 4;
    b.Patch32(tiff, b.RecordOffset(D::Exif, 0x927C) + 8, quint32(at));
    tiff = tiff.leftJustified(at, '\0') + Note(b, BigEndian, C, at, valueAt);
    if (C.Place != Value::Inside) {
        tiff = tiff.leftJustified(std::max(tiff.size(), valueAt + OutsideValue.size()), '\0');
        tiff.replace(valueAt, OutsideValue.size(), OutsideValue);
    }
    *NoteAt = at;
    return tiff;
}

// Every entry of the note of the file at Path, read by the rule the note was built with:
// tag -> type, count and value bytes; a value outside the Exif data reads as "unreachable".
std::map<quint16, std::tuple<quint16, quint32, QByteArray>> NoteValues(const QString& Path, Base B,
                                                                       qint64* NoteAt = nullptr)
{
    TExifInfo info;
    info.SetImageFileName(Path);
    const TEntryItem* mn = info.Entrys().Find(0x927C, eiExif);
    if (!mn)
        return {};
    const QByteArray file = FileBytes(Path);
    const qint64 app1 = info.App1Position();
    const qint64 header = info.OffsetCardinalPoint();
    const qint64 exifEnd = app1 + 2 + ((uchar(file[app1 + 2]) << 8) | uchar(file[app1 + 3]));
    const QByteArray tiff = file.mid(header, exifEnd - header);
    const quint16 order = info.ByteOrder();
    const auto* bytes = reinterpret_cast<const uchar*>(tiff.constData());
    const qint64 note = mn->Offset();
    if (NoteAt)
        *NoteAt = note;
    const qint64 origin = note + OffsetOrigin(B, note);
    const qint64 dir = note + HeaderSize(B);
    std::map<quint16, std::tuple<quint16, quint32, QByteArray>> out;
    const int count = ExifByteOrder::DecodeUShort(bytes + dir, order);
    for (int i = 0; i < count; ++i) {
        const uchar* r = bytes + dir + 2 + 12 * i;
        const quint16 tag = ExifByteOrder::DecodeUShort(r, order);
        const quint16 type = ExifByteOrder::DecodeUShort(r + 2, order);
        const quint32 n = ExifByteOrder::DecodeULong(r + 4, order);
        const qint64 length = qint64(n) * (type == 5 ? 8 : type == 3 ? 2 : 1);
        QByteArray value;
        if (length <= 4) {
            value = tiff.mid(r + 8 - bytes, length);
        } else {
            const qint64 at = origin + ExifByteOrder::DecodeULong(r + 8, order);
            value = at >= 0 && at + length <= tiff.size() ? tiff.mid(at, length) : "unreachable";
        }
        out[tag] = {type, n, value};
    }
    return out;
}

class MakerNoteRewrite : public testing::TestWithParam<std::tuple<Case, bool>>
{
protected:
    QTemporaryDir Dir;
};

TEST_P(MakerNoteRewrite, KeepsEveryValue)
{
    const auto& [c, bigEndian] = GetParam();
    qint64 at = 0;
    const QByteArray tiff = TiffWithNote(c, bigEndian, &at);
    const QString path =
        SaveFile(Dir.filePath("mn.jpg"), TestJpeg::WithExif(TestJpeg::Real(320, 240), tiff));
    const auto before = NoteValues(path, c.NoteBase);
    ASSERT_EQ(before.size(), 6u);
    ASSERT_EQ(std::get<2>(before.at(0x5)), OutsideValue);
    ASSERT_EQ(std::get<2>(before.at(0x6)),
              QByteArray("Tavrin Photographer").leftJustified(32, '\0'));

    TExifInfo info;
    info.SetImageFileName(path);
    // A thumbnail does not fit beside a far note at its old offset: the note has to move.
    ASSERT_TRUE(info.WriteExif(path, c.Far));

    qint64 newAt = 0;
    const auto after = NoteValues(path, c.NoteBase, &newAt);
    if (c.Far)
        EXPECT_NE(newAt, at) << "the case means a moved note";
    else
        EXPECT_EQ(newAt, at) << "a note that fits stays where it was";
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [tag, value] : before) {
        const auto& [type, count, bytes] = value;
        const auto& [newType, newCount, newBytes] = after.at(tag);
        EXPECT_EQ(newType, type) << "tag " << tag;
        EXPECT_EQ(newCount, count) << "tag " << tag;
        EXPECT_EQ(newBytes, bytes) << "tag " << tag;
    }
    TExifInfo back;
    back.SetImageFileName(path);
    EXPECT_EQ(back.Model(), "LX-1");
    EXPECT_EQ(back.DateTimeOriginalText(), "2016:11:26 16:21:58");
}

INSTANTIATE_TEST_SUITE_P(Notes, MakerNoteRewrite,
                         testing::Combine(testing::ValuesIn(Cases), testing::Bool()),
                         [](const auto& i) {
                             return std::string(std::get<0>(i.param).Name) +
                                    (std::get<1>(i.param) ? "_MM" : "_II");
                         });

} // namespace
