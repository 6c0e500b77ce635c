/*
 * Builds a tree of test photos in a temporary directory and records, for each file, the outcome an
 * import is expected to report. The constructor writes each picture through add, which also stamps
 * the fixed fileTime() on the file and stores its expectation under its relative path. A test
 * imports from folder(), compares the report against expected(), and can use importable() as the
 * number of files that should end up stored. exif wraps encoded JPEG bytes in a TIFF block that
 * carries a date string, so the expected dates come from those strings or from fileTime().
 */
#pragma once

// A folder of photos as a member brings it home, made by the tests: nested,
// names in mixed case, a PNG, a cut JPEG, an empty file, an exact copy under
// another name, a recompressed copy, a photo without Exif, one whose original
// date is blank and one with only the change date; and a note that is no picture.

#include "importing/ImportReport.h"
#include "tests/exif/TiffBuilder.h"
#include "tests/support/ScenePictures.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <map>

// What an import should report for one file; shot and sameAs stay empty where the outcome does not
// use them.
struct ExpectedFile
{
    ImportReport::Outcome outcome;
    QString detail;      // the refusal or the note
    QDateTime shot;      // for an imported photo
    QString sameAs = {}; // AlreadyStored / Similar: the file of the record named
};

class ImportFolder
{
public:
    // Files without an Exif date carry this modification time.
    static QDateTime fileTime() { return QDateTime(QDate(2024, 1, 1), QTime(12, 0)); }

    ImportFolder()
    {
        // Creates a and a/sub up front so the nested files written below have their directories.
        QDir(m_dir.path()).mkpath(QStringLiteral("a/sub"));
        const QImage one = ScenePictures::scene(ScenePictures::Kind::Landscape, 1, 1600, 1200);
        const QImage two = ScenePictures::scene(ScenePictures::Kind::Landscape, 2, 1200, 900);
        // Kept in a variable so copy_of_0001.jpg gets byte-identical content; this is the only
        // photo given an orientation value other than the default 1.
        const QByteArray first = exif(ScenePictures::jpeg(one), "2023:05:01 10:00:00", 6);
        add("a/IMG_0001.JPG", first, {Imported, {}, at(2023, 5, 1, 10)});
        add("a/IMG_0002.jpg", exif(ScenePictures::jpeg(two), "2023:05:01 09:00:00"),
            {Imported, {}, at(2023, 5, 1, 9)});
        add("a/sub/IMG_0003.Jpeg",
            exif(ScenePictures::jpeg(
                     ScenePictures::scene(ScenePictures::Kind::Portrait, 3, 900, 1200)),
                 "2023:05:02 08:00:00"),
            {Imported, {}, at(2023, 5, 2, 8)});
        // The same bytes as IMG_0001.JPG under another name, so the expectation names that file in
        // sameAs.
        add("copy_of_0001.jpg", first, {AlreadyStored, {}, {}, QStringLiteral("a/IMG_0001.JPG")});
        // Re-encodes picture two at quality 60 with no Exif block, so it is expected to match
        // IMG_0002.jpg as Similar and to take its date from fileTime().
        add("recompressed.jpg", ScenePictures::jpeg(two, 60),
            {Similar, ImportReport::dateFromFile(), fileTime(), QStringLiteral("a/IMG_0002.jpg")});
        add("noexif.jpg",
            ScenePictures::jpeg(ScenePictures::scene(ScenePictures::Kind::Landscape, 4, 800, 600)),
            {Imported, ImportReport::dateFromFile(), fileTime()});
        TiffBuilder blank(false);
        // The 0x9003 entry holds only blanks and separators, so the expected date is the 0x9004
        // value, 2022-01-02 03:04:05, and no dateFromFile note is expected.
        blank.Ascii(TiffBuilder::Exif, 0x9003, "    :  :     :  :  ")
            .Ascii(TiffBuilder::Exif, 0x9004, "2022:01:02 03:04:05");
        add("blank.jpg",
            TestJpeg::WithExif(ScenePictures::jpeg(ScenePictures::scene(
                                   ScenePictures::Kind::Portrait, 5, 600, 800)),
                               blank.Build()),
            {Imported, {}, at(2022, 1, 2, 3, 4, 5)});
        TiffBuilder changed(true);
        // Only an IFD0 entry carries a date here, and the expectation takes its 2021-07-08
        // 09:10:11.
        changed.Ascii(TiffBuilder::Ifd0, 0x0132, "2021:07:08 09:10:11");
        add("onlydatetime.JPG",
            TestJpeg::WithExif(ScenePictures::jpeg(ScenePictures::scene(
                                   ScenePictures::Kind::Portrait, 6, 640, 480)),
                               changed.Build()),
            {Imported, {}, at(2021, 7, 8, 9, 10, 11)});
        QByteArray png;
        // Encodes the PNG into memory through a QBuffer so it can go through add like the JPEGs.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ScenePictures::scene(ScenePictures::Kind::Landscape, 7, 320, 240).save(&buffer, "PNG");
        add("picture.png", png, {Refused, ImportReport::notJpeg(), {}, {}});
        const QByteArray whole =
            ScenePictures::jpeg(ScenePictures::scene(ScenePictures::Kind::Landscape, 8, 800, 600));
        // Keeps the first 60% of the bytes; a 10000-byte JPEG, for example, keeps 6000 bytes
        // (10000 * 6 / 10).
        add("a/cut.jpg", whole.left(whole.size() * 6 / 10),
            {Refused, ImportReport::broken(), {}, {}});
        add("empty.jpg", {}, {Refused, ImportReport::broken(), {}, {}});
        // Written directly rather than through add, so it has no entry in expected() and keeps the
        // modification time from its own write.
        writeTestFile(path(QStringLiteral("notes.txt")), "not a picture");
    }

    QString folder() const { return m_dir.path(); }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    const std::map<QString, ExpectedFile>& expected() const { return m_expected; }
    // For the constructor's set this gives 7: six files expected as Imported and one as Similar,
    // while AlreadyStored and Refused files are not counted.
    int importable() const
    {
        int n = 0;
        for (const auto& [name, e] : m_expected)
            n += e.outcome == Imported || e.outcome == Similar;
        return n;
    }

    // Adds a photo to the folder.
    void add(const QString& relative, const QByteArray& bytes, ExpectedFile expected)
    {
        // The modification time is set after the write, because writing would move it again; that
        // way dateFromFile expectations can equal fileTime().
        writeTestFile(path(relative), bytes);
        QFile file(path(relative));
        file.open(QIODevice::ReadWrite);
        file.setFileTime(fileTime(), QFileDevice::FileModificationTime);
        // An existing expectation for the same relative path is replaced.
        m_expected[relative] = std::move(expected);
    }

    // shot is written as given, so callers pass Exif's "YYYY:MM:DD hh:mm:ss" form.
    static QByteArray exif(const QByteArray& jpeg, const QByteArray& shot, int orientation = 1)
    {
        TiffBuilder tiff(false);
        tiff.Ascii(TiffBuilder::Ifd0, 0x010F, "Tavrin")
            .Ascii(TiffBuilder::Ifd0, 0x0110, "LX-1")
            .Short(TiffBuilder::Ifd0, 0x0112, {quint16(orientation)})
            .Ascii(TiffBuilder::Exif, 0x9003, shot);
        return TestJpeg::WithExif(jpeg, tiff.Build());
    }

private:
    static constexpr auto Imported = ImportReport::Outcome::Imported;
    static constexpr auto AlreadyStored = ImportReport::Outcome::AlreadyStored;
    static constexpr auto Similar = ImportReport::Outcome::Similar;
    static constexpr auto Refused = ImportReport::Outcome::Refused;

    static QDateTime at(int y, int mo, int d, int h, int mi = 0, int s = 0)
    {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
    }

    // Removed together with the object, so every path handed out is valid only while this
    // ImportFolder lives.
    QTemporaryDir m_dir;
    // Ordered by QString comparison, so expected() iterates by relative path rather than in the
    // order files were added.
    std::map<QString, ExpectedFile> m_expected;
};
