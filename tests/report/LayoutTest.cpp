#include "report/MemoryReportData.h"
#include "report/ReportCancelled.h"
#include "report/ReportError.h"
#include "report/ReportLayouter.h"
#include "report/ReportLimits.h"
#include "report/ReportUnits.h"

#include <QMap>
#include <gtest/gtest.h>

#include <cmath>

namespace {
using ReportUnits::mmToPx;

// Page geometry and band heights in millimetres; where each record lands.
struct Placement
{
    int record;
    int page;
    int column;
    double y;
};
struct LayoutCase
{
    const char* name;
    int records;
    double paperHeight;
    int columns;
    double headerHeight;
    double dataHeight;
    double footerHeight;
    int expectedPages;
    std::vector<Placement> placements;
};

constexpr double Margin = 10;
constexpr double ColumnWidth = 40;

ReportTemplate gridTemplate(const LayoutCase& c)
{
    ReportPage page;
    page.setup.paperWidth = 100;
    page.setup.paperHeight = c.paperHeight;
    page.setup.marginLeft = page.setup.marginTop = page.setup.marginRight =
        page.setup.marginBottom = Margin;
    page.setup.columns = c.columns;
    page.setup.columnWidth = ColumnWidth;
    auto band = [](BandKind kind, const QString& name, double height, const QString& text) {
        ReportBand b;
        b.kind = kind;
        b.name = name;
        b.height = mmToPx(height);
        b.objects.append(ReportObject::memo(name + "Memo", QRectF(0, 0, mmToPx(20), mmToPx(5)),
                                            text, ReportFont{}));
        return b;
    };
    if (c.headerHeight > 0)
        page.bands.append(band(BandKind::PageHeader, "Header", c.headerHeight, "H[PAGE#]"));
    ReportBand data = band(BandKind::MasterData, "Data", c.dataHeight, "[LINE#]");
    data.dataSet = "rows";
    page.bands.append(data);
    if (c.footerHeight > 0)
        page.bands.append(band(BandKind::PageFooter, "Footer", c.footerHeight, "F[PAGE#]"));
    ReportTemplate t;
    t.pages.append(page);
    return t;
}

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class LayoutTest : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(LayoutTest, PlacesRecords)
{
    const LayoutCase& c = GetParam();
    MemoryReportData data("rows", {"N"});
    for (int i = 0; i < c.records; ++i)
        data.appendRow({{"N", i}});
    const PreparedReport r =
        ReportLayouter::layout(gridTemplate(c), &data, QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    ASSERT_EQ(r.pages.size(), c.expectedPages);

    for (const Placement& p : c.placements) {
        bool found = false;
        for (int page = 0; page < r.pages.size() && !found; ++page)
            for (const auto& item : r.pages[page].items)
                if (item.text() == QString::number(p.record)) {
                    found = true;
                    EXPECT_EQ(page, p.page) << "record " << p.record;
                    EXPECT_EQ(std::lround((item.rect.left() - Margin) / ColumnWidth), p.column)
                        << "record " << p.record;
                    EXPECT_NEAR(item.rect.top(), p.y, 1e-3) << "record " << p.record;
                }
        EXPECT_TRUE(found) << "record " << p.record;
    }
    // Headers and footers on every page, footers at the bottom margin.
    for (int page = 0; page < r.pages.size(); ++page) {
        const QString text = r.pages[page].plainText();
        if (c.headerHeight > 0) {
            EXPECT_TRUE(text.contains(QString("H%1").arg(page + 1)));
        }
        if (c.footerHeight > 0) {
            // Exactly one footer, numbered, at the bottom margin.
            int footers = 0;
            for (const auto& item : r.pages[page].items) {
                if (item.text() == QString("F%1").arg(page + 1)) {
                    ++footers;
                    EXPECT_NEAR(item.rect.top(), c.paperHeight - Margin - c.footerHeight, 1e-3);
                }
            }
            EXPECT_EQ(footers, 1) << "page " << page + 1;
        }
    }
}

// Printable height is paperHeight - 20.
INSTANTIATE_TEST_SUITE_P(
    Table, LayoutTest,
    testing::Values(
        LayoutCase{"NoRecords", 0, 120, 1, 10, 30, 0, 1, {}},
        LayoutCase{"ColumnExactlyFull",
                   3,
                   110,
                   1,
                   0,
                   30,
                   0,
                   1,
                   {{1, 0, 0, 10}, {2, 0, 0, 40}, {3, 0, 0, 70}}},
        LayoutCase{"OneMoreStartsNewPage", 4, 110, 1, 0, 30, 0, 2, {{3, 0, 0, 70}, {4, 1, 0, 10}}},
        LayoutCase{"HeaderPushesDataDown", 2, 110, 1, 10, 30, 0, 1, {{1, 0, 0, 20}, {2, 0, 0, 50}}},
        LayoutCase{"SecondColumnThenNewPage",
                   7,
                   110,
                   2,
                   0,
                   30,
                   0,
                   2,
                   {{3, 0, 0, 70}, {4, 0, 1, 10}, {6, 0, 1, 70}, {7, 1, 0, 10}}},
        LayoutCase{"FooterSpaceReserved", 3, 110, 1, 0, 30, 15, 2, {{2, 0, 0, 40}, {3, 1, 0, 10}}},
        LayoutCase{"FooterWithHeaderAndColumns",
                   5,
                   120,
                   2,
                   10,
                   30,
                   10,
                   2,
                   {{2, 0, 0, 50}, {3, 0, 1, 20}, {4, 0, 1, 50}, {5, 1, 0, 20}}},
        LayoutCase{"BandTallerThanColumn",
                   3,
                   60,
                   2,
                   0,
                   50,
                   0,
                   2,
                   {{1, 0, 0, 10}, {2, 0, 1, 10}, {3, 1, 0, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, BandTallerThanColumnIsClippedAtColumnEnd)
{
    LayoutCase c{"", 1, 60, 1, 0, 50, 0, 1, {}};
    MemoryReportData data("rows", {"N"});
    data.appendRow({{"N", 1}});
    const PreparedReport r = ReportLayouter::layout(gridTemplate(c), &data, {});
    ASSERT_EQ(r.pages.size(), 1);
    const auto& item = r.pages[0].items.first();
    EXPECT_NEAR(item.clip.bottom(), 50, 1e-6); // 60 mm paper less the bottom margin
}

TEST(Layout, GrowingMemoWithPageCountIsStable)
{
    // A growing memo whose text holds the page count: the layout runs again
    // until the count it prints is the count of pages.
    LayoutCase c{"", 5, 110, 1, 0, 30, 0, 0, {}};
    ReportTemplate t = gridTemplate(c);
    ReportBand& data = t.pages[0].bands[0];
    data.canGrow = true;
    ReportObject& memo = data.objects[0];
    memo.stretch = true;
    memo.text = "[LINE#]/[TOTALPAGES#]";
    MemoryReportData rows("rows", {"N"});
    for (int i = 0; i < 5; ++i)
        rows.appendRow({{"N", i}});
    const PreparedReport r = ReportLayouter::layout(t, &rows, {});
    ASSERT_EQ(r.pages.size(), 2);
    EXPECT_TRUE(r.pages[1].plainText().contains("5/2"));
}

TEST(Layout, GrowingBandTakesItsTextHeight)
{
    LayoutCase c{"", 2, 200, 1, 0, 10, 0, 1, {}};
    ReportTemplate t = gridTemplate(c);
    ReportBand& band = t.pages[0].bands[0];
    band.canGrow = true;
    band.objects[0].stretch = true;
    band.objects[0].text = "一行目\n二行目\n三行目\n四行目\n[LINE#]";
    MemoryReportData rows("rows", {"N"});
    rows.appendRow({{"N", 1}});
    rows.appendRow({{"N", 2}});
    const PreparedReport r = ReportLayouter::layout(t, &rows, {});
    ASSERT_EQ(r.pages.size(), 1);
    const auto& items = r.pages[0].items;
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].lines.size(), 5);
    EXPECT_GT(items[1].rect.top(), 10 + 10); // pushed below the grown first band
    EXPECT_NEAR(items[1].rect.top(), items[0].rect.bottom(), 1e-6);
}

// A growing band taller than the room left breaks between lines of text and
// goes on in the next column unless it is kept together; kept together it
// moves whole and what does not fit an empty column is cut off.
TEST(Layout, GrowingBandBreaksAcrossColumnsUnlessKeptTogether)
{
    LayoutCase c{"", 2, 60, 2, 0, 10, 0, 0, {}}; // columns 40 mm high
    QStringList text;
    for (int i = 1; i <= 24; ++i)
        text << QStringLiteral("L%1").arg(i);
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept together" : "may break");
        ReportTemplate t = gridTemplate(c);
        ReportBand& band = t.pages[0].bands[0];
        band.canGrow = true;
        band.keepTogether = keep;
        band.objects[0].stretch = true;
        band.objects[0].text = text.join('\n');
        band.objects.append(ReportObject::memo("Tail", QRectF(0, mmToPx(5), mmToPx(20), mmToPx(5)),
                                               "END[LINE#]", ReportFont{}));
        MemoryReportData rows("rows", {"N"});
        rows.appendRow({{"N", 1}});
        rows.appendRow({{"N", 2}});
        const PreparedReport r = ReportLayouter::layout(t, &rows, {});

        QMap<QString, int> printed;
        for (const PreparedPage& page : r.pages)
            for (const PreparedItem& item : page.items)
                for (const PreparedTextLine& line : item.lines) {
                    ++printed[line.text];
                    // Every printed line lies whole inside its column.
                    EXPECT_GE(line.top, Margin - 1e-6) << line.text.toStdString();
                    EXPECT_LE(line.bottom, 50 + 1e-6) << line.text.toStdString();
                }
        if (!keep) {
            // Both records whole and no line twice.
            for (const QString& line : text)
                EXPECT_EQ(printed.value(line), 2) << line.toStdString();
            EXPECT_EQ(printed.value("END1"), 1);
            EXPECT_EQ(printed.value("END2"), 1);
            EXPECT_EQ(r.pages.size(), 3); // about 200 mm of text in columns of 40 mm
        } else {
            // Each record starts in a column of its own and loses its last lines.
            EXPECT_EQ(printed.value("L1"), 2);
            EXPECT_EQ(printed.value("L24"), 0);
            ASSERT_EQ(r.pages.size(), 1);
        }
    }
}

TEST(Layout, WordWrapBreaksAndClips)
{
    const QString text = QStringLiteral("とても長いタイトルの文章が箱に入りきらない場合");
    ReportBand band;
    band.height = mmToPx(10);
    ReportObject memo = ReportObject::memo("m", QRectF(0, 0, mmToPx(20), mmToPx(4)), text,
                                           ReportFont{"Meiryo UI", 12});
    band.objects.append(memo);
    band.kind = BandKind::PageHeader;
    ReportTemplate t;
    ReportPage page;
    page.bands.append(band);
    t.pages.append(page);
    PreparedReport r = ReportLayouter::layout(t, nullptr, {});
    const auto& lines = r.pages[0].items[0].lines;
    ASSERT_EQ(lines.size(), 1); // only the first line fits the box
    EXPECT_TRUE(text.startsWith(lines[0].text));
    EXPECT_LT(lines[0].text.size(), text.size());

    band.objects[0].clipped = false;
    t.pages[0].bands[0] = band;
    r = ReportLayouter::layout(t, nullptr, {});
    EXPECT_GT(r.pages[0].items[0].lines.size(), 1);
    EXPECT_EQ(r.pages[0].items[0].text().remove('\n'), text);
}

// One record whose growing band holds `lines` lines of text, in columns
// 40 mm high (a page of 60 mm, margins of 10).
struct LongText
{
    ReportTemplate tpl;
    MemoryReportData rows{"rows", {"N"}};
    QStringList text;

    explicit LongText(int lines)
    {
        LayoutCase c{"", 1, 60, 1, 0, 10, 0, 0, {}};
        tpl = gridTemplate(c);
        ReportBand& band = tpl.pages[0].bands[0];
        band.canGrow = true;
        band.objects[0].stretch = true;
        for (int i = 1; i <= lines; ++i)
            text << QStringLiteral("L%1").arg(i);
        band.objects[0].text = text.join('\n');
        rows.appendRow({{"N", 1}});
    }
};

// A text broken over hundreds of pages prints each of its lines once, the
// last on the last page (how the time grows with the text's length is
// measured by the report benchmark).
TEST(Layout, BreakingALongTextOverManyPagesPrintsEachLineOnce)
{
    LongText t(5000);
    const PreparedReport r = ReportLayouter::layout(t.tpl, &t.rows, {});
    qsizetype printed = 0;
    for (const PreparedPage& page : r.pages)
        for (const PreparedItem& item : page.items)
            printed += item.lines.size();
    EXPECT_EQ(printed, t.text.size());
    EXPECT_EQ(r.pages.last().items.last().lines.last().text, t.text.last());
}

// A record that makes many pages can be stopped between them.
TEST(Layout, IsStoppedBetweenThePagesOfOneRecord)
{
    LongText t(500); // about fifty pages
    int calls = 0;
    EXPECT_THROW(ReportLayouter::layout(t.tpl, &t.rows, {}, [&](int) { return ++calls < 3; }),
                 ReportCancelled);
    EXPECT_EQ(calls, 3);
}

// A growing band in a column whose headers leave it almost no room is not
// cut into endless slivers: what cannot print is left out.
TEST(Layout, AColumnWithoutRoomEndsAGrowingBand)
{
    LayoutCase c{"", 1, 100, 1, 80 - 0.00001, 0.5, 0, 1, {}};
    ReportTemplate t = gridTemplate(c);
    ReportBand& data = t.pages[0].bands[1];
    data.canGrow = true;
    data.objects.clear();
    MemoryReportData rows("rows", {"N"});
    rows.appendRow({{"N", 1}});
    const PreparedReport r = ReportLayouter::layout(t, &rows, {});
    EXPECT_EQ(r.pages.size(), 1);
}

// A layout stops with a message before it makes more pages than a prepared
// report may hold.
TEST(Layout, MorePagesThanAReportMayHoldAreRefused)
{
    LayoutCase c{"", 0, 60, 1, 0, 10, 0, 0, {}};
    ReportTemplate t = gridTemplate(c);
    t.pages[0].bands[0].startNewPage = true;
    MemoryReportData rows("rows", {"N"});
    for (int i = 0; i <= ReportLimits::MaxPreparedPages; ++i)
        rows.appendRow({{"N", i}});
    try {
        ReportLayouter::layout(t, &rows, {});
        FAIL() << "laid out";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ページが多すぎます")))
            << e.message().toStdString();
    }
}
} // namespace
