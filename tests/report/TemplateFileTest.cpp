/*
 * Checks that report templates survive a write and read unchanged, and that broken or oversized
 * files are refused. A template with every kind of object and many non-default settings is saved
 * and loaded back, and writing it again must give the same bytes. A parameterised suite feeds
 * malformed XML, out-of-range numbers and over-long content to Report::loadFromFile. It expects a
 * TemplateError whose line and message match the case, and the template and file name loaded
 * earlier must be left untouched. The band() and repeated() helpers place the failing element on a
 * known line.
 */
#include "report/BuiltInLayout.h"
#include "report/Report.h"
#include "report/ReportUnits.h"
#include "report/TemplateError.h"
#include "report/TemplateReader.h"
#include "report/TemplateWriter.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using ReportUnits::mmToPx;

// Builds a landscape, three-column page whose summary band holds a memo, an embedded picture, a
// line and a rectangle. Flags, alignment, font, fill and frame are set away from their defaults,
// so a round trip shows whether any of them is dropped. Geometry goes through mmToPx, while the
// file stores millimetres. The memo text includes <, &, > and quotes, and a line break, to test
// escaping.
ReportTemplate everyKindOfObject()
{
    ReportTemplate t = ReportTemplate::newReport("frxDBDataset1");
    ReportPage& page = t.pages[0];
    page.setup.orientation = PageOrientation::Landscape;
    page.setup.columns = 3;
    page.setup.columnWidth = 80.5;
    page.columnPositions = {0, 85, 170};
    ReportBand summary;
    summary.kind = BandKind::ReportSummary;
    summary.name = "ReportSummary1";
    summary.height = mmToPx(12.3);
    summary.canGrow = true;
    summary.keepTogether = true;
    summary.startNewPage = true;
    summary.outlineText = "[PAGE#]";
    ReportObject memo =
        ReportObject::memo("Memo1", QRectF(mmToPx(1.5), mmToPx(2), mmToPx(30), mmToPx(4)),
                           "合計 <&> \"[LINE#]\"\n二行目",
                           ReportFont{"Noto Sans CJK JP", 15, true, true, true, QColor("#123456")});
    memo.hAlign = HAlign::Center;
    memo.vAlign = VAlign::Bottom;
    memo.wordWrap = false;
    memo.clipped = false;
    memo.autoWidth = true;
    memo.stretch = true;
    memo.fill = QColor(10, 20, 30, 40);
    memo.frame = ReportFrame{true, false, true, false, mmToPx(0.5), Qt::red};
    ReportObject own =
        ReportObject::picture("Picture2", QRectF(0, 0, mmToPx(10), mmToPx(10)), {}, {});
    // The length is passed explicitly because the literal contains a zero byte, and without it the
    // array would end at that byte.
    own.pictureBytes = QByteArray("\xff\xd8\x00\x01 bytes", 10);
    own.fit = FitMode::Clip;
    ReportObject line;
    line.kind = ObjectKind::Line;
    line.name = "Line1";
    line.rect = QRectF(0, mmToPx(11), mmToPx(50), 0);
    ReportObject rect;
    rect.kind = ObjectKind::Rectangle;
    rect.name = "Rect1";
    rect.rect = QRectF(mmToPx(3), mmToPx(3), mmToPx(7), mmToPx(5));
    summary.objects = {memo, own, line, rect};
    page.bands.append(summary);
    return t;
}

// The same path is reused for each template, so each save overwrites the previous file.
TEST(TemplateFile, SavedAndLoadedBackEqual)
{
    QTemporaryDir dir;
    for (const ReportTemplate& t : {BuiltInLayout::create(), everyKindOfObject()}) {
        const QString path = dir.filePath("t.fr3");
        TemplateWriter::save(t, path);
        const ReportTemplate back = TemplateReader::load(path);
        EXPECT_EQ(back, t);
        // Writing is stable: the same template gives the same bytes.
        EXPECT_EQ(TemplateWriter::write(back), TemplateWriter::write(t));
    }
}

TEST(TemplateFile, StoresMillimetresAndNames)
{
    const QByteArray xml = TemplateWriter::write(BuiltInLayout::create());
    EXPECT_TRUE(xml.contains("<LuxnoteReport formatVersion=\"1\">"));
    EXPECT_TRUE(xml.contains("kind=\"MasterData\" name=\"MasterData1\" height=\"29\""));
    EXPECT_TRUE(
        xml.contains("name=\"Picture1\" left=\"60.7\" top=\"0.4\" width=\"33\" height=\"28\""));
    EXPECT_TRUE(xml.contains("fit=\"KeepAspect\""));
}

// line is the value expected from TemplateError::line(), and says is a substring the message must
// contain.
struct BrokenCase
{
    const char* name;
    QByteArray content;
    qint64 line;
    const char* says = ""; // part of the message, when it matters
};

// Lets GoogleTest print a failing parameter by its name rather than dumping its byte contents.
void PrintTo(const BrokenCase& c, std::ostream* os)
{
    *os << c.name;
}

// A template whose one band carries the given attributes (and the rest of its element).
QByteArray band(const QByteArray& attributes)
{
    return QByteArray("<LuxnoteReport formatVersion=\"1\">\n<Page name=\"P\">\n<Band "
                      "kind=\"MasterData\" ") +
           attributes + (attributes.endsWith("</Band") ? ">" : "/>") + "\n</Page></LuxnoteReport>";
}

// A template of `count` copies of `element` ("%" numbers them), one a line
// from line 3, between `open` on line 2 and `close`.
QByteArray repeated(const char* open, const char* element, int count, const char* close)
{
    QByteArray xml = QByteArray("<LuxnoteReport formatVersion=\"1\">\n") + open + "\n";
    for (int i = 0; i < count; ++i)
        xml += QByteArray(element).replace("%", QByteArray::number(i)) + "\n";
    return xml + close + "</LuxnoteReport>";
}

class BrokenTemplate : public testing::TestWithParam<BrokenCase>
{
};

// A valid template is loaded first so the failing load has something to keep. FAIL() ends the test
// if the broken file is accepted. Otherwise the error's line and message are checked, and the
// report must still hold the earlier template and file name.
TEST_P(BrokenTemplate, IsRefusedAndTheOldTemplateKept)
{
    QTemporaryDir dir;
    Report report;
    const QString good = dir.filePath("good.fr3");
    TemplateWriter::save(everyKindOfObject(), good);
    report.loadFromFile(good);
    const ReportTemplate before = report.reportTemplate();

    const QString bad = writeTestFile(dir.filePath("bad.fr3"), GetParam().content);
    try {
        report.loadFromFile(bad);
        FAIL() << "accepted";
    } catch (const TemplateError& e) {
        EXPECT_EQ(e.line(), GetParam().line) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("行"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().says)))
            << e.message().toStdString();
    }
    EXPECT_EQ(report.reportTemplate(), before);
    EXPECT_EQ(report.fileName(), good);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenTemplate,
    testing::Values(
        BrokenCase{"OtherProgram",
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"4.0\">\n"
                   "<TfrxReportPage Name=\"Page1\"/></TfrxReport>",
                   2},
        BrokenCase{"NewerVersion",
                   "<?xml version=\"1.0\"?>\n<LuxnoteReport formatVersion=\"2\">\n</LuxnoteReport>",
                   2},
        BrokenCase{"NoVersion", "<LuxnoteReport>\n</LuxnoteReport>", 1},
        BrokenCase{"Truncated",
                   "<LuxnoteReport formatVersion=\"1\">\n<Page name=\"Page1\">\n<Band kind=\"Ma",
                   3},
        BrokenCase{"UnknownBandKind",
                   "<LuxnoteReport formatVersion=\"1\">\n<Page name=\"P\">\n"
                   "<Band kind=\"Sideways\"/>\n</Page></LuxnoteReport>",
                   3},
        BrokenCase{"BadNumber",
                   "<LuxnoteReport formatVersion=\"1\">\n\n<Page name=\"P\" paperWidth=\"wide\"/>"
                   "</LuxnoteReport>",
                   3},
        // Numbers that are not finite or that no page can hold.
        BrokenCase{"NanBandHeight", band("height=\"nan\""), 3,
                   "数値ではありません: height=\"nan\""},
        BrokenCase{"InfBandHeight", band("height=\"inf\""), 3,
                   "数値ではありません: height=\"inf\""},
        BrokenCase{"NegativeBandHeight", band("height=\"-5\""), 3,
                   "数値が範囲外です: height=\"-5\""},
        BrokenCase{"HugeFontSize",
                   band("height=\"10\"><Memo name=\"M\"><Font pixelSize=\"1e30\"/></Memo></Band"),
                   3, "数値が範囲外です: pixelSize=\"1e30\""},
        BrokenCase{"NegativeObjectWidth",
                   band("height=\"10\"><Memo name=\"M\" width=\"-1\"/></Band"), 3,
                   "数値が範囲外です: width=\"-1\""},
        BrokenCase{"HugeColumnCount",
                   "<LuxnoteReport formatVersion=\"1\">\n\n<Page name=\"P\" columns=\"1e12\"/>"
                   "</LuxnoteReport>",
                   3, "数値が範囲外です: columns=\"1e12\""},
        BrokenCase{"MarginsWiderThanPaper",
                   "<LuxnoteReport formatVersion=\"1\">\n\n<Page name=\"P\" marginLeft=\"150\" "
                   "marginRight=\"150\"/></LuxnoteReport>",
                   3, "ページの大きさ"},
        BrokenCase{"HugeButFiniteFontSize",
                   band("height=\"10\"><Memo name=\"M\"><Font pixelSize=\"2000\"/></Memo></Band"),
                   3, "数値が範囲外です: pixelSize=\"2000\""},
        BrokenCase{"PaperOfTwentyMetres",
                   "<LuxnoteReport formatVersion=\"1\">\n\n<Page name=\"P\" "
                   "paperHeight=\"20000\"/></LuxnoteReport>",
                   3, "数値が範囲外です: paperHeight=\"20000\""},
        // Counts and lengths: each copy is on its own line, so the line
        // names the first one too many.
        BrokenCase{"TooManyPages", repeated("", "<Page name=\"P%\"/>", 101, ""), 103,
                   "ページが多すぎます（100 ページまで）"},
        BrokenCase{"TooManyBands",
                   repeated("<Page name=\"P\">", "<Band kind=\"MasterData\" name=\"B%\"/>", 101,
                            "</Page>"),
                   103, "バンドが多すぎます（100 個まで）"},
        BrokenCase{"TooManyObjects",
                   repeated("<Page name=\"P\"><Band kind=\"MasterData\" name=\"B\">",
                            "<Line name=\"L%\"/>", 5001, "</Band></Page>"),
                   5003, "オブジェクトが多すぎます（5000 個まで）"},
        BrokenCase{"LongName", band("name=\"" + QByteArray(300, 'x') + "\""), 3,
                   "文字列が長すぎます: name（256 文字まで）"},
        BrokenCase{"LongMemoText",
                   band("height=\"10\"><Memo name=\"M\">\n<Text>" + QByteArray(9000, 'x') +
                        "</Text></Memo></Band"),
                   4, "文字列が長すぎます: Text（8192 文字まで）"},
        BrokenCase{"LargePicture",
                   band("height=\"10\"><Picture name=\"P\">\n<Data>" +
                        QByteArray(5 * 1024 * 1024, 'x').toBase64() + "</Data></Picture></Band"),
                   4, "画像が大きすぎます（4 MB まで）"},
        // A long value is shown cut short.
        BrokenCase{
            "LongBadColour",
            band("height=\"10\"><Memo name=\"M\" fill=\"" + QByteArray(200, 'q') + "\"/></Band"), 3,
            "fill=\"qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq…\""},
        BrokenCase{"NoPages", "<LuxnoteReport formatVersion=\"1\"/>", 1},
        BrokenCase{"Empty", "", 1},
        BrokenCase{"Binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11), 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the opening tag is written, and resize extends the file one byte past the limit. This means
// the refusal has to come from the file's size, not from parsing its content.
TEST(TemplateFile, TooLargeFileIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("huge.fr3"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<LuxnoteReport formatVersion=\"1\">");
    ASSERT_TRUE(f.resize(TemplateReader::MaxFileBytes + 1)); // sparse: takes no disk
    f.close();
    Report report;
    try {
        report.loadFromFile(f.fileName());
        FAIL() << "accepted";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("大きすぎます")))
            << e.message().toStdString();
    }
    // A device without a size is read no further than the limit.
    EXPECT_THROW(report.loadFromFile("/dev/zero"), ReportError);
}

// A path that cannot be opened throws, and the report keeps the template it had before the call.
TEST(TemplateFile, MissingFileIsAnErrorAndKeepsTheTemplate)
{
    Report report;
    const ReportTemplate before = report.reportTemplate();
    EXPECT_THROW(report.loadFromFile("/nonexistent/x.fr3"), ReportError);
    EXPECT_EQ(report.reportTemplate(), before);
}
} // namespace
