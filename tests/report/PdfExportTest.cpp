#include "ReportTestData.h"

#include "report/PdfExporter.h"
#include "report/PdfPostPass.h"
#include "report/Report.h"
#include "report/ReportError.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Runs a poppler tool; any complaint on stderr (a damaged file) fails the test.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    const bool finished = p.waitForFinished(30000);
    const QString errors = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(finished && p.exitCode() == 0) << program.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << program.toStdString() << ": " << errors.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(PdfExport, BuiltInListHasTextAndEmbeddedFonts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.pdf");
    auto data = ReportTestData::photos(19);
    const PreparedReport r =
        Report().prepare(data.get(), QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    PdfOptions options;
    options.title = "list";
    PdfExporter::exportPdf(r, path, options);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.pdf"})
        << "the writer's raw output is not left beside the file";

    // Ideographs that share their glyph with a radical (日, 一, 高) come out
    // as the ideographs, not as the radicals.
    const QString text = run("pdftotext", {"-layout", path, "-"});
    // Every caption whole, "ファイル名:" too, and whole date-times with a
    // two-digit day, in the fonts Debian has.
    for (const char* expected :
         {"撮影日:", "撮影地:", "テーマ:", "タイトル:", "保存先:", "ファイル名:",
          "ミルフォリオ一覧印刷", "朝焼けの穂高 No.19", "2024年5月3日(金) 09:15:00",
          "2024年5月19日(金) 09:15:00", "IMG_1018.JPG", "上高地 7"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("1\\s*/\\s*2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("2\\s*/\\s*2"))) << text.toStdString();
    EXPECT_EQ(text.count('\f'), 2);
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[\\x{2E80}-\\x{2FDF}]"))));

    const QStringList fonts = run("pdffonts", {path}).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(fonts.size(), 2) << fonts.join('\n').toStdString();
    for (const QString& line : fonts.mid(2)) {
        EXPECT_TRUE(line.contains(" yes ")) << line.toStdString(); // emb column
        EXPECT_FALSE(line.contains("Type 3")) << line.toStdString();
    }
    EXPECT_TRUE(fonts.join('\n').contains("NotoSansCJK")) << fonts.join('\n').toStdString();

    // One picture per record, re-compressed JPEG, reduced to the export's resolution.
    const QStringList images = run("pdfimages", {"-list", path}).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(images.size(), 2 + 19);
    for (const QString& line : images.mid(2)) {
        const QStringList cols = line.simplified().split(' ');
        EXPECT_EQ(cols.value(8), "jpeg") << line.toStdString();
        EXPECT_NEAR(cols.value(12).toInt(), options.pictureDpi, 10) << line.toStdString(); // x-ppi
    }
}

TEST(PdfPostPass, WritesNothingForFilesItDoesNotKnow)
{
    const QByteArray layouts[] = {
        "not a PDF at all\nstartxref\n12\n%%EOF\n",
        "%PDF-1.4\n1 0 obj\n<<>>\nendobj\nxref\n0 2\n0000000000 65535 f \n"
        "0000000099 00000 n \ntrailer\n<<>>\nstartxref\n33\n%%EOF\n", // offset past the table
        "%PDF-1.4\n1 0 obj\n<<>>\nendobj\nxref\n0 2\n0000000000 65535 f \n"
        "0000000001 00000 n \ntrailer\n<<>>\nstartxref\n33\n%%EOF\n", // no object there
        "%PDF-1.4\nxref\n0 1000\nstartxref\n9\n%%EOF\n", // a table longer than the file
    };
    for (const QByteArray& pdf : layouts) {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_FALSE(PdfPostPass::run(pdf, buffer, 50).recognised) << pdf.toStdString();
        EXPECT_TRUE(out.isEmpty());
    }
}

// The pass works on the PDF writer's own output by its patterns; when a Qt
// version writes differently this fails here, not silently in the files.
TEST(PdfExport, PostPassStillRecognisesTheWritersOutput)
{
    auto data = ReportTestData::photos(18);
    const PreparedReport r = Report().prepare(data.get());
    QByteArray raw;
    {
        QBuffer buffer(&raw);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        PdfExporter::setPageFor(writer, r.pages.first());
        QPainter painter(&writer);
        PdfExporter::paintPages(r, writer, painter, 0, 0, writer.resolution() / 25.4, 250);
    }
    ASSERT_TRUE(raw.startsWith("%PDF-"));
    QTemporaryDir dir;
    const QString path = dir.filePath("passed.pdf");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const PdfPostPass::Result result = PdfPostPass::run(raw, out, 60);
    out.close();
    EXPECT_TRUE(result.recognised);
    EXPECT_GT(result.mapsFixed, 0)
        << "no ToUnicode entry of a radical was rewritten (撮影日 holds 日)";
    EXPECT_EQ(result.picturesReencoded, 18);
    EXPECT_LT(out.size(), raw.size() * 8 / 10) << "the pictures were not re-encoded";
    // The rewritten file is whole: every object where the new table says.
    run("pdfinfo", {path});
    EXPECT_TRUE(run("pdftotext", {path, "-"}).contains(QString::fromUtf8("撮影日:")));
}

// Stopped through its progress, the export throws and the file it would
// have replaced stays as it was, with nothing left beside it.
TEST(PdfExport, AStoppedExportLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.pdf");
    writeTestFile(path, "old");
    auto data = ReportTestData::photos(40, false);
    const PreparedReport r = Report().prepare(data.get());
    ASSERT_EQ(r.pages.size(), 3);
    QList<std::pair<int, int>> told;
    const auto stopAtTwo = [&told](int done, int total) {
        told.append({done, total});
        return done < 2;
    };
    EXPECT_THROW(PdfExporter::exportPdf(r, path, {}, stopAtTwo), ReportCancelled);
    EXPECT_EQ(told, (QList<std::pair<int, int>>{{1, 3}, {2, 3}}));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.pdf"});
}

TEST(PdfExport, UnwritablePathThrows)
{
    const PreparedReport r = Report().prepare(nullptr);
    EXPECT_THROW(PdfExporter::exportPdf(r, "/nonexistent/dir/x.pdf"), ReportError);
}
} // namespace
