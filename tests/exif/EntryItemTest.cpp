// Directory entries: every TIFF type read and written, sizes and the directory layout.
#include "ExifTestUtil.h"
#include "TiffBuilder.h"

#include "exif/ExifByteOrder.h"

#include <cstring>
#include <gtest/gtest.h>

using D = TiffBuilder;

namespace {

// Reads Tiff as the TIFF data of a JPEG and writes the lists back at offset 8 of a new
// TIFF with the same header: the bytes must be the same when the layout matches.
QByteArray RoundTrip(TExifInfo& Info, const QByteArray& Tiff)
{
    Load(Info, TestJpeg::Wrap(Tiff));
    MemoryStream out;
    out.Write(Tiff.constData(), 8);
    Info.Entrys().SetCardinalPoint(0);
    Info.Entrys().WriteIFDs(out, false);
    return out.Bytes();
}

template <typename T> T ValueAt(const TEntryItem& Item, int Index)
{
    T v;
    std::memcpy(&v, Item.GetData(Index).data(), sizeof v);
    return v;
}

} // namespace

class EveryType : public testing::TestWithParam<bool>
{
};

// Two values of each of the twelve types, in record and out of record, read and written.
TEST_P(EveryType, ReadsAndWritesTheSameBytes)
{
    TiffBuilder b(GetParam());
    b.Byte(D::Ifd0, 0x1, {1, 200}).Ascii(D::Ifd0, 0x2, "Canon");
    b.Short(D::Ifd0, 0x3, {1, 2}).Long(D::Ifd0, 0x4, {70000, 5});
    b.Rational(D::Ifd0, 0x5, {{1, 3}, {4, 5}});
    b.Add(D::Ifd0, 0x6, 6, 2, QByteArray("\xFF\x02", 2));
    b.Undefined(D::Ifd0, 0x7, "0220xyz");
    b.Add(D::Ifd0, 0x8, 8, 2, b.U16(quint16(-2)) + b.U16(3));
    b.Add(D::Ifd0, 0x9, 9, 2, b.U32(quint32(-70000)) + b.U32(7));
    b.Rational(D::Ifd0, 0xA, {{-1, 3}, {5, -6}}, true);
    b.Add(D::Ifd0, 0xB, 11, 2,
          b.U32(std::bit_cast<quint32>(1.5f)) + b.U32(std::bit_cast<quint32>(-2.0f)));
    const quint64 dbl = std::bit_cast<quint64>(3.25);
    QByteArray d8 = GetParam() ? b.U32(quint32(dbl >> 32)) + b.U32(quint32(dbl))
                               : b.U32(quint32(dbl)) + b.U32(quint32(dbl >> 32));
    b.Add(D::Ifd0, 0xC, 12, 1, d8);
    b.Short(D::Exif, 0x8827, {100}).Ascii(D::Gps, 0x1, "N").Ascii(D::Interop, 0x1, "R98");
    const QByteArray tiff = b.Build();

    TExifInfo info;
    EXPECT_EQ(RoundTrip(info, tiff), tiff);
    const TEntryItems& e = info.Entrys();
    auto at = [&](quint16 tag) -> const TEntryItem& { return e.Items(e.IndexOfTag(tag, eiTIFF)); };
    EXPECT_EQ(at(1).GetUByteData(1), 200);
    EXPECT_EQ(at(2).GetStringData(), "Canon");
    EXPECT_EQ(at(3).GetUShortData(0), 1);
    EXPECT_EQ(at(3).GetUShortData(1), 2);
    EXPECT_EQ(at(3).GetUShortData(2), 0);
    EXPECT_EQ(at(4).GetULongData(0), 70000u);
    EXPECT_EQ(at(4).GetUShortData(0), 0); // a LONG asked as SHORT
    TExifRational r;
    r.SetFromData(at(5).GetData(1).data());
    EXPECT_EQ(r.Text(), "4/5");
    EXPECT_EQ(ValueAt<qint8>(at(6), 0), -1);
    EXPECT_EQ(at(7).DataStream()->Bytes(), "0220xyz");
    EXPECT_EQ(ValueAt<qint16>(at(8), 0), -2);
    EXPECT_EQ(ValueAt<qint32>(at(9), 0), -70000);
    r.SetFromData(at(10).GetData(1).data());
    EXPECT_EQ(r.Text(), "-5/6");
    EXPECT_EQ(ValueAt<float>(at(11), 1), -2.0f);
    EXPECT_EQ(ValueAt<double>(at(12), 0), 3.25);
    EXPECT_EQ(info.Entrys().IFDEntryCount(eiInteroperability), 1);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, EveryType, testing::Values(false, true),
                         [](const auto& i) { return i.param ? "MM" : "II"; });

TEST(EntryItem, AsciiInAndOutOfRecordAndEmpty)
{
    TiffBuilder b;
    b.Ascii(D::Ifd0, 0x10F, "Canon").Ascii(D::Ifd0, 0x110, "abc");
    b.Add(D::Ifd0, 0x131, 2, 0, QByteArray()).Short(D::Ifd0, 0x112, {8});
    TExifInfo info;
    Load(info, TestJpeg::Wrap(b.Build()));
    const TEntryItems& e = info.Entrys();
    EXPECT_NE(e.Items(0).Offset(), 0u);
    EXPECT_EQ(e.Items(1).Offset(), 0u);
    EXPECT_EQ(info.Model(), "abc");
    EXPECT_EQ(e.Items(2).DataCount(), 0);
    EXPECT_EQ(info.Software(), "");
    EXPECT_EQ(info.Orientation(), eoLeftBottom); // the record after the in-record ones
}

// Deleting an entry moves the ones after it down: values too long for the inline buffer
// move intact, and the buffer of the deleted entry is freed (the sanitizer build's leak
// check), also when a long value moves onto it.
TEST(EntryItem, DeleteMovesLongValuesDown)
{
    const QString texts[] = {"R98", "a pointer stored as a long text", "2016:11:26 16:21:58",
                             "another value past the inline buffer", "N"};
    TEntryItems list;
    for (quint16 i = 0; i < std::size(texts); ++i)
        list.AddTag(0x100 + i).SetStringData(texts[i]);
    list.Delete(1);
    list.Delete(2);
    ASSERT_EQ(list.Count(), 3);
    for (const auto& [index, text] : {std::pair{0, 0}, {1, 2}, {2, 4}}) {
        EXPECT_EQ(list.Items(index).GetStringData(), texts[text]);
        EXPECT_EQ(list.Items(index).Tag(), 0x100 + text);
    }
}

TEST(EntryItem, UserCommentStoredAsAsciiBecomesUndefined)
{
    TiffBuilder b;
    b.Ascii(D::Exif, 0x9286, QByteArray("ASCII\0\0\0hello", 13));
    TExifInfo info;
    Load(info, TestJpeg::Wrap(b.Build()));
    const TEntryItem& c = info.Entrys().Items(info.Entrys().IndexOfTag(0x9286, eiExif));
    EXPECT_EQ(c.Format(), TiffFormat::Undefined);
    EXPECT_EQ(c.DataStream()->Bytes().left(8), QByteArray("ASCII\0\0\0", 8));
    EXPECT_EQ(info.UserCommentStyle(), ucAscii);
}

// Unknown type codes have no value, and the next record is still read in its place.
TEST(EntryItem, UnknownTypeCodesKeepTheRecordGrid)
{
    TiffBuilder b;
    b.Add(D::Ifd0, 0x1, 13, 0xFFFFFFFF, b.U32(0xFFFFFFFF)).Add(D::Ifd0, 0x2, 0, 5, b.U32(9));
    b.Add(D::Ifd0, 0x3, 0x7FFF, 3, b.U32(1)).Ascii(D::Ifd0, 0x10F, "Nikon");
    TExifInfo info;
    ErrorLog log;
    log.Attach(info);
    Load(info, TestJpeg::Wrap(b.Build()));
    EXPECT_TRUE(log.Codes.isEmpty());
    EXPECT_EQ(info.Make(), "Nikon");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(info.Entrys().Items(i).DataCount(), 0);
        EXPECT_EQ(info.Entrys().Items(i).EntrySize(), 12);
    }
}

TEST(EntryItem, EntrySizesAndDataSize)
{
    TEntryItems list;
    EXPECT_EQ(list.DataSize(), 0);
    TEntryItem& a = list.AddTag(0x11A);
    const qint32 rational[2] = {72, 1};
    a.AddData(QByteArrayView(reinterpret_cast<const char*>(rational), 8), TiffFormat::Rational);
    EXPECT_EQ(a.EntrySize(), 20);
    list.Items(0).SetStringData("2012:03:04 05:06:07");
    EXPECT_EQ(list.Items(0).EntrySize(), 32);
    list.Items(0).SetULongData(0, 5);
    list.AddTag(0x112).AddData(QByteArray("\x01\x00", 2), TiffFormat::Short);
    list.Items(1).AddData(QByteArray("\x02\x00", 2), TiffFormat::Short);
    EXPECT_EQ(list.Items(1).EntrySize(), 12);
    EXPECT_EQ(list.DataSize(), 30);
}

struct RationalCase
{
    qint32 N, D;
    const char* Text;
};

TEST(EntryItem, RationalTextSigns)
{
    for (const RationalCase& c :
         {RationalCase{-1, 3, "-1/3"}, RationalCase{1, -3, "-1/3"}, RationalCase{-1, -3, "1/3"},
          RationalCase{72, 1, "72/1"}, RationalCase{INT32_MIN, 1, "-2147483648/1"}}) {
        EXPECT_EQ(TExifRational(c.N, c.D).Text(), c.Text) << c.N << "/" << c.D;
    }
    EXPECT_DOUBLE_EQ(TExifRational(1, 4).Value(), 0.25);
    EXPECT_THROW(TExifRational(1, 0).Value(), std::domain_error);
}

// IFD0 with the Exif pointer and an Exif IFD: the pointer gets the Exif directory's
// offset; the next offset is 0, or the end of the data with LinkNext.
TEST(EntryItem, WriteIFDsLayout)
{
    for (bool linkNext : {false, true}) {
        TEntryItems list; // without owner: "II"
        list.SetStringTag(0x10F, eiTIFF, "Canon");
        list.AddTag(0x8769).SetULongData(0, 0);
        list.SetStringTag(0x9003, eiExif, "2012:03:04 05:06:07");
        MemoryStream out;
        out.Write("IIxxxxxx", 8);
        list.SetCardinalPoint(0);
        list.WriteIFDs(out, linkNext);
        const uchar* b = reinterpret_cast<const uchar*>(out.Bytes().constData());
        using ExifByteOrder::DecodeULong;
        // IFD0: count 2, records at 10 and 22, next at 34, "Canon\0" at 38; Exif IFD at 44.
        EXPECT_EQ(ExifByteOrder::DecodeUShort(b + 8, 0x4949), 2);
        EXPECT_EQ(DecodeULong(b + 22 + 8, 0x4949), 44u);
        EXPECT_EQ(list.Items(1).GetULongData(0), 44u);
        EXPECT_EQ(DecodeULong(b + 34, 0x4949), linkNext ? quint32(out.Size()) : 0u);
        EXPECT_EQ(out.Size(), 8 + list.DataSize());
        EXPECT_EQ(list.Items(0).DataOffset(), 38u);
        EXPECT_EQ(list.Items(2).Position(), 46u);
    }
}
