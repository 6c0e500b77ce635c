/*
 * Checks that loading a prepared report file refuses damaged or oversized content with an error
 * naming the file, the line, and the offending text or a message. It also checks that a file over
 * the size limit, or a sizeless device, is refused without being read in full. Small builders
 * assemble the XML with a fixed line layout, so each case can predict the line the loader reports.
 * A last test checks that page images keep to their pixel budget while keeping their logical size.
 */
#include "report/PreparedReportFile.h"
#include "report/PageRenderer.h"
#include "report/ReportLimits.h"
#include "report/TemplateError.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct HostileCase
{
    const char* name;
    QByteArray content;
    // The 1-based line the error must report, counted in the file as built by the helpers below.
    qint64 line;
    // Text the message must contain: usually the offending attribute exactly as written, otherwise
    // the loader's own wording.
    const char* says;
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

// A prepared report of one page (its attributes on line 2) holding one item
// (line 3), then `tail` on line 5.
QByteArray prepared(const QByteArray& page, const QByteArray& item = {},
                    const QByteArray& tail = {})
{
    return "<LuxnotePreparedReport formatVersion=\"1\">\n<Page " + page + ">\n" + item +
           "\n</Page>\n" + tail + "\n</LuxnotePreparedReport>";
}

const QByteArray A4 = "width=\"210\" height=\"297\"";

QByteArray text(const QByteArray& attributes, const QByteArray& content = {})
{
    // The rect is fixed and valid, so a failure can only come from the attributes or content
    // passed in.
    return "<Text rect=\"10 10 50 5\" " + attributes + ">" + content + "</Text>";
}

QByteArray pages(int count)
{
    QByteArray xml = "<LuxnotePreparedReport formatVersion=\"1\">\n";
    for (int i = 0; i < count; ++i)
        xml += "<Page width=\"10\" height=\"10\"/>\n";
    return xml + "</LuxnotePreparedReport>";
}

class HostilePreparedReport : public testing::TestWithParam<HostileCase>
{
};

TEST_P(HostilePreparedReport, IsRefusedWithItsPlace)
{
    QTemporaryDir dir;
    // The message is later checked for this returned path.
    const QString path = writeTestFile(dir.filePath("hostile.lxp"), GetParam().content);
    try {
        PreparedReportFile::load(path);
        FAIL() << "accepted";
    } catch (const TemplateError& e) {
        EXPECT_EQ(e.line(), GetParam().line) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().says)))
            << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostilePreparedReport,
    testing::Values(
        HostileCase{"NanPageWidth", prepared("width=\"nan\" height=\"297\""), 2, "width=\"nan\""},
        HostileCase{"HugePageHeight", prepared("width=\"210\" height=\"1e300\""), 2,
                    "height=\"1e300\""},
        HostileCase{"TwentyMetrePage", prepared("width=\"20000\" height=\"20000\""), 2,
                    "width=\"20000\""},
        HostileCase{"PageWithoutSize", prepared(""), 2, "ページの大きさがありません"},
        HostileCase{"LargestIntFont", prepared(A4, text("fontSize=\"2147483647\"")), 3,
                    "fontSize=\"2147483647\""},
        HostileCase{"NanItemRect", prepared(A4, "<Line rect=\"0 nan 10 0\"/>"), 3, "rect="},
        HostileCase{"ShortItemRect", prepared(A4, "<Line rect=\"0 0 10\"/>"), 3, "rect="},
        HostileCase{"HugeFrame", prepared(A4, "<Rectangle rect=\"0 0 1 1\" frameWidth=\"1e9\"/>"),
                    3, "frameWidth=\"1e9\""},
        HostileCase{"InfiniteLine",
                    prepared(A4, text("", "<L x=\"inf\" y=\"20\" w=\"10\">文字</L>")), 3,
                    "x=\"inf\""},
        HostileCase{"NotAColour", prepared(A4, text("color=\"ink\"")), 3, "color=\"ink\""},
        HostileCase{"OutlineFarBeyondThePages",
                    prepared(A4, {}, "<Outline page=\"99999\" y=\"0\">見出し</Outline>"), 5,
                    "page=\"99999\""},
        HostileCase{"OutlineOnePageTooFar",
                    prepared(A4, {}, "<Outline page=\"1\" y=\"0\">見出し</Outline>"), 6,
                    "ないページ（2）"},
        HostileCase{"TooManyPages", pages(ReportLimits::MaxPreparedPages + 1),
                    ReportLimits::MaxPreparedPages + 2, "ページが多すぎます"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreparedReportFile, TooLargeFileIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("huge.lxp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<LuxnotePreparedReport formatVersion=\"1\">");
    // Only the size is over the limit; the start still looks like a valid prepared report.
    ASSERT_TRUE(f.resize(ReportLimits::MaxPreparedFileBytes + 1)); // sparse: takes no disk
    f.close();
    try {
        PreparedReportFile::load(f.fileName());
        FAIL() << "accepted";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("大きすぎます")))
            << e.message().toStdString();
    }
    // A device without a size is read no further than the limit.
    EXPECT_THROW(PreparedReportFile::load("/dev/zero"), ReportError);
}

// However large the page and the zoom, a page image keeps to its pixel
// budget and still has the logical size asked for.
TEST(PageRenderer, PageImageKeepsToItsPixelBudget)
{
    PreparedReport report;
    // The widest accepted page, which at 800 % would need far more pixels than the budget allows.
    report.pages.append(PreparedPage{QSizeF(ReportLimits::MaxLengthMm, 1000), {}});
    // A4 whose lower half is filled.
    PreparedItem lowerHalf;
    lowerHalf.kind = PreparedItem::Kind::Rectangle;
    lowerHalf.rect = QRectF(0, 148.5, 210, 148.5);
    lowerHalf.fill = Qt::blue;
    report.pages.append(PreparedPage{QSizeF(210, 297), {lowerHalf}});
    PageRenderer renderer(report);
    // 3.78 pixels per millimetre is about 96 dpi (96 / 25.4), so an A4 page at ratio 2 is about
    // 1588 pixels wide.
    const double pixelsPerMm = 3.78 * 8; // 800 %
    const QImage huge = renderer.pageImage(0, pixelsPerMm, 2.0);
    ASSERT_FALSE(huge.isNull());
    // Pixels stay within the budget while the logical size keeps its full value, so the image must
    // lower its device pixel ratio. The tolerance allows for one pixel of rounding at that ratio.
    EXPECT_LE(qint64(huge.width()) * huge.height(), ReportLimits::MaxPageImagePixels);
    EXPECT_NEAR(huge.deviceIndependentSize().width(), ReportLimits::MaxLengthMm * pixelsPerMm,
                1 / huge.devicePixelRatio() + 1);
    EXPECT_NEAR(huge.deviceIndependentSize().height(), 1000 * pixelsPerMm,
                1 / huge.devicePixelRatio() + 1);
    // A page within the budget is drawn at the ratio asked for.
    const QImage a4 = renderer.pageImage(1, 3.78, 2.0);
    EXPECT_DOUBLE_EQ(a4.devicePixelRatio(), 2.0);
    EXPECT_NEAR(a4.width(), 210 * 3.78 * 2, 1);
    // A quarter of the height lies in the white upper half, three quarters in the filled lower
    // half.
    EXPECT_EQ(a4.pixelColor(a4.width() / 2, a4.height() / 4), QColor(Qt::white));
    EXPECT_EQ(a4.pixelColor(a4.width() / 2, a4.height() * 3 / 4), QColor(Qt::blue));
}
} // namespace
