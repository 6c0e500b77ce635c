/*
 * Checks the report built into the program at two levels. Prepared over ReportTestData photo
 * records at a fixed print time, it must split records into pages of two columns, with the header
 * texts and the record band in place. Its template must hold the band and object geometry the
 * built-in layout defines. Positions on prepared pages are compared in millimetres, while the
 * template's are compared in pixels at 3.77953 per millimetre.
 */
#include "ReportTestData.h"

#include "report/BuiltInLayout.h"
#include "report/Report.h"
#include "report/ReportUnits.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {
// A fixed print time, so the printed date text can be predicted.
const QDateTime Now(QDate(2024, 6, 1), QTime(10, 0));

// Records per page and column, counted by the "撮影日:" captions.
int captionsIn(const PreparedPage& page, int column)
{
    // A caption whose left edge is at 105 mm or beyond lies in the second column: the 10 mm margin
    // plus the column offset of 95. A caption at x 11 counts for column 0, and one at x 106 counts
    // for column 1.
    int n = 0;
    for (const auto& item : page.items)
        if (item.text() == QStringLiteral("撮影日:") &&
            (item.rect.left() >= 10 + 95) == (column == 1))
            ++n;
    return n;
}

TEST(BuiltInLayout, NineteenRecordsMakeTwoPages)
{
    auto data = ReportTestData::photos(19, false);
    const Report report;
    const PreparedReport r = report.prepare(data.get(), Now);
    ASSERT_EQ(r.pages.size(), 2);
    // Nine records per column and two columns make 18 records on page one, leaving the 19th alone
    // on page two.
    EXPECT_EQ(captionsIn(r.pages[0], 0), 9);
    EXPECT_EQ(captionsIn(r.pages[0], 1), 9);
    EXPECT_EQ(captionsIn(r.pages[1], 0), 1);

    const QString first = r.pages[0].plainText();
    EXPECT_TRUE(first.contains(QStringLiteral("1 / 2")));
    EXPECT_TRUE(r.pages[1].plainText().contains(QStringLiteral("2 / 2")));
    EXPECT_TRUE(first.contains(QStringLiteral("ミルフォリオ一覧印刷")));
    EXPECT_TRUE(first.contains(QStringLiteral("印刷：") +
                               QLocale().toString(Now.date(), QLocale::ShortFormat)));
    EXPECT_TRUE(first.contains(QStringLiteral("朝焼けの穂高 No.1\n")));
    EXPECT_TRUE(r.pages[1].plainText().contains(QStringLiteral("朝焼けの穂高 No.19\n")));
    // The walk leaves the data on its last record.
    EXPECT_EQ(data->currentRow(), 18);
}

TEST(BuiltInLayout, HeaderObjectsSitWhereTheListSays)
{
    const PreparedReport r = Report().prepare(ReportTestData::photos(1, false).get(), Now);
    ASSERT_EQ(r.pages.size(), 1);
    const auto& items = r.pages[0].items;
    auto find = [&](const QString& prefix) -> const PreparedItem* {
        for (const auto& item : items)
            if (item.text().startsWith(prefix))
                return &item;
        return nullptr;
    };
    const PreparedItem* count = find("1 / 1");
    ASSERT_TRUE(count);
    // 200 mm is the right end of a band that runs from 10 mm to 200 mm.
    EXPECT_NEAR(count->rect.right(), 200, 1e-6); // right edge of the band
    const PreparedItem* printed = find(QStringLiteral("印刷："));
    ASSERT_TRUE(printed);
    EXPECT_NEAR(printed->rect.left(), 10, 1e-6);
    const PreparedItem* title = find(QStringLiteral("ミルフォリオ"));
    ASSERT_TRUE(title);
    // 105 mm is the middle of that 10 to 200 mm band.
    EXPECT_NEAR(title->rect.center().x(), 105, 1e-6);
    EXPECT_EQ(title->font.pixelSize, 15);
    // Record band starts below the 7.5 mm header.
    const PreparedItem* caption = find(QStringLiteral("撮影日:"));
    ASSERT_TRUE(caption);
    // The 10 mm top margin, plus the 7.5 mm header, plus the caption's 0.5 mm offset within its
    // band.
    EXPECT_NEAR(caption->rect.top(), 10 + 7.5 + 0.5, 1e-6);
    EXPECT_EQ(caption->hAlign, HAlign::Right);
}

TEST(BuiltInLayout, ModelMatchesTheListInPixels)
{
    const ReportTemplate t = BuiltInLayout::create();
    ASSERT_EQ(t.pages.size(), 1);
    const ReportPage& page = t.pages[0];
    EXPECT_EQ(page.setup.columns, 2);
    EXPECT_EQ(page.columnPositions, (QList<double>{0, 95}));
    EXPECT_EQ(page.font, (ReportFont{"Meiryo UI", 12}));
    const ReportBand* data = page.findBand("MasterData1");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->objects.size(), 13);
    // The 29 mm band height, expressed in pixels at 3.77953 px per mm.
    EXPECT_NEAR(data->height, 29 * 3.77953, 1e-9);
    const ReportObject* picture = data->findObject("Picture1");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->rect, QRectF(60.7 * 3.77953, 0.4 * 3.77953, 33 * 3.77953, 28 * 3.77953));
    EXPECT_EQ(picture->dataField, "GAZOU");
    EXPECT_EQ(picture->fit, FitMode::KeepAspect);
    const ReportObject* date = data->findObject("frxDBDataset1SATUEIBI");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->text, "[frxDBDataset1.\"SATUEIBI\"]");
}
} // namespace
