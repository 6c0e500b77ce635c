#include "exif/MakerNoteLayout.h"

#include "exif/ExifByteOrder.h"
#include "exif/ExifTypes.h"
#include "exif/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace ExifByteOrder;

namespace {

// A note's header (maker name, version, a TIFF header of its own) is short: the directory
// is looked for among the note's first bytes.
constexpr qint64 HeaderSearch = 32;
constexpr int MaxEntries = 1000;
// Values copied in from outside the note are no more than one Exif segment can hold.
constexpr qint64 OutsideLimit = 0xFFFF;
constexpr qint64 TiffHeaderSize = 8;

const uchar* BytesOf(const QByteArray& Bytes)
{
    return reinterpret_cast<const uchar*>(Bytes.constData());
}

struct OutOfRecordValue
{
    qint64 Field; // the record's offset field, from the note's start
    qint64 Offset;
    qint64 Length;
};

struct Directory
{
    qint64 Start, End; // from the note's start
    quint16 Order;
    std::vector<OutOfRecordValue> Values;
};

// A directory at At in Note: a count of 1 to MaxEntries, every record inside the note and of
// a known type.
std::optional<Directory> ReadDirectory(const QByteArray& Note, qint64 At, quint16 Order)
{
    if (At < 0 || At + 2 > Note.size())
        return {};
    const int count = DecodeUShort(BytesOf(Note) + At, Order);
    Directory dir{At, At + 2 + 12 * qint64(count), Order, {}};
    if (count == 0 || count > MaxEntries || dir.End > Note.size())
        return {};
    for (int i = 0; i < count; ++i) {
        const qint64 record = At + 2 + 12 * qint64(i);
        const uchar* r = BytesOf(Note) + record;
        const quint16 type = DecodeUShort(r + 2, Order);
        if (type > 0xFF || !TiffFormat::IsKnown(quint8(type)))
            return {};
        const qint64 length =
            qint64(TiffFormat::FormatSize(quint8(type))) * DecodeULong(r + 4, Order);
        if (length > 4)
            dir.Values.push_back({record + 8, DecodeULong(r + 8, Order), length});
    }
    return dir;
}

// How the values of a directory fall when their offsets count from Origin (from the TIFF
// header): every value must lie inside the Exif data and off the directory's records.
// The better reading has more values inside the note, then its first value nearer the
// directory's end, where makers put them.
struct Reading
{
    qint64 Origin;
    bool FromTiffHeader;
    int Inside = 0;
    qint64 Distance = std::numeric_limits<qint64>::max();

    bool BetterThan(const Reading& Other) const
    {
        return Inside != Other.Inside ? Inside > Other.Inside : Distance < Other.Distance;
    }
};

std::optional<Reading> Assess(const Directory& Dir, Reading R, qint64 NoteOffset, qint64 NoteSize,
                              qint64 TiffSize)
{
    const qint64 dirStart = NoteOffset + Dir.Start, dirEnd = NoteOffset + Dir.End;
    for (const OutOfRecordValue& v : Dir.Values) {
        const qint64 at = R.Origin + v.Offset;
        if (at < TiffHeaderSize || at + v.Length > TiffSize)
            return {};
        if (at < dirEnd && at + v.Length > dirStart)
            return {};
        R.Inside += at >= NoteOffset && at + v.Length <= NoteOffset + NoteSize;
        R.Distance = std::min(R.Distance, std::abs(at - dirEnd));
    }
    return R;
}

} // namespace

std::optional<MakerNoteLayout> MakerNoteLayout::Find(ExifStream& Stream, qint64 Header,
                                                     qint64 TiffSize, quint32 NoteOffset,
                                                     const QByteArray& Note, quint16 FileOrder)
{
    const qint64 size = Note.size();
    std::optional<Directory> dir;
    std::optional<Reading> best;
    auto consider = [&](std::optional<Directory> Candidate,
                        std::initializer_list<Reading> Readings) {
        if (!Candidate || Candidate->Values.empty())
            return;
        for (const Reading& r : Readings)
            if (auto fit = Assess(*Candidate, r, NoteOffset, size, TiffSize);
                fit && (!best || fit->BetterThan(*best)))
                best = fit;
        if (best)
            dir = std::move(Candidate);
    };
    // A TIFF header of the note's own gives the byte order and the directory's offset, and
    // the value offsets count from it.
    for (qint64 h = 0; !best && h <= HeaderSearch && h + TiffHeaderSize <= size; ++h) {
        const char* p = Note.constData() + h;
        const quint16 order = std::memcmp(p, "II*\0", 4) == 0   ? Intel
                              : std::memcmp(p, "MM\0*", 4) == 0 ? Motorola
                                                                : 0;
        if (order != 0)
            consider(ReadDirectory(Note, h + DecodeULong(BytesOf(Note) + h + 4, order), order),
                     {Reading{NoteOffset + h, false}});
    }
    // Else the first directory after a header of text, in the file's byte order or else in
    // the other.
    for (quint16 order : {FileOrder, FileOrder == Intel ? Motorola : Intel})
        for (qint64 at = 0; !best && at <= HeaderSearch; ++at)
            consider(ReadDirectory(Note, at, order),
                     {Reading{0, true}, Reading{NoteOffset, false}});
    if (!best)
        return {};

    MakerNoteLayout layout;
    layout.FOriginal = Note;
    layout.FOrder = dir->Order;
    layout.FFromTiffHeader = best->FromTiffHeader;
    layout.FOrigin = best->Origin - NoteOffset;
    for (const OutOfRecordValue& v : dir->Values) {
        const qint64 at = best->Origin + v.Offset;
        if (at >= NoteOffset && at + v.Length <= NoteOffset + size) {
            layout.FValues.push_back({v.Field, at - NoteOffset});
            continue;
        }
        if (layout.FOutside.size() % 2)
            layout.FOutside.append('\0');
        if (layout.FOutside.size() + v.Length > OutsideLimit)
            return {};
        layout.FValues.push_back({v.Field, size + layout.FOutside.size()});
        const qsizetype from = layout.FOutside.size();
        layout.FOutside.resize(from + v.Length);
        Stream.Seek(Header + at);
        Stream.ReadBuffer(layout.FOutside.data() + from, v.Length);
    }
    return layout;
}

QByteArray MakerNoteLayout::Relocated(quint32 NewOffset) const
{
    MemoryStream note(FOriginal + FOutside);
    for (const OutOfRecord& v : FValues) {
        note.Seek(v.Field);
        WriteULong(note, quint32(FFromTiffHeader ? NewOffset + v.Value : v.Value - FOrigin),
                   FOrder);
    }
    return note.Bytes();
}
