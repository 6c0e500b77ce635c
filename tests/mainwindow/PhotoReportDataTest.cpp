#include "catalogue/PhotoReportData.h"
#include "report/Report.h"
#include "tests/catalogue/PhotoDiarySession.h"

#include <gtest/gtest.h>

namespace {

class PhotoReportDataTest : public testing::Test
{
protected:
    ScriptedPrompter prompter;
    TempCatalogue catalogue{true};
    PhotoDiarySession session{prompter, catalogue, QStringLiteral("SYSDBA")};
    PhotoReportData& data = session.dm->frxDBDsPhotoLibrary;
};

TEST_F(PhotoReportDataTest, ExposesThePhotoFieldsUnderTheTemplateName)
{
    EXPECT_EQ(data.name(), QStringLiteral("frxDBDataset1"));
    // The columns in the order the designer lists them, as the catalogue defines it.
    const QStringList expected{
        "BIKOU",      "CAMERA",    "DIRNAME",  "FILENAME",  "GAZOU",      "HOZONBI",
        "JUUYOU",     "MAKER",     "OKINIIRI", "OUBOBI",    "OUBOSAKI",   "OUBOSAKUHINKA",
        "OUBOTHEME",  "OUBOTITLE", "SATUEIBI", "SATUEISHA", "SATUEITI",   "SATUEIYOUSI",
        "SIMEKIRIBI", "THEME",     "KEYWORD",  "TITLE",     "REGISTRANT", "TOUROKUID"};
    EXPECT_EQ(data.fieldNames(), expected);
    // Every listed field is one the open dataset really has.
    for (const QString& name : data.fieldNames())
        EXPECT_NE(session.photos().findField(name), nullptr) << name.toStdString();
    EXPECT_TRUE(data.isPictureField(QStringLiteral("GAZOU")));
    EXPECT_FALSE(data.isPictureField(QStringLiteral("TITLE")));
}

TEST_F(PhotoReportDataTest, WalksEveryRecordAndStaysOnTheLast)
{
    DataSet& photos = session.photos();
    photos.first();
    data.first();
    ASSERT_FALSE(data.eof());
    // The first record in shooting order, its date in the display format.
    const QString shot = data.displayText(QStringLiteral("SATUEIBI"));
    EXPECT_TRUE(shot.startsWith(QStringLiteral("2024年1月2日("))) << shot.toStdString();
    EXPECT_TRUE(shot.endsWith(QStringLiteral(") 07:12:05"))) << shot.toStdString();
    EXPECT_EQ(data.displayText(QStringLiteral("TITLE")), QStringLiteral("初日の富士"));
    const int firstRow = data.row();
    EXPECT_EQ(firstRow, photos.currentRow());
    EXPECT_EQ(data.displayText(QStringLiteral("NOSUCHFIELD")), QString());

    int rows = 0;
    for (data.first(); !data.eof(); data.next())
        ++rows;
    EXPECT_EQ(rows, 20);
    EXPECT_TRUE(photos.isActive());
    EXPECT_EQ(photos.recNo(), 20);
    EXPECT_EQ(data.displayText(QStringLiteral("TITLE")), QStringLiteral("新緑の雲場池"));

    // A picture is read by its row after the walk has moved on, without
    // moving the dataset: the first record's stored picture.
    photos.first();
    const QByteArray firstPicture = session.field("GAZOU")->asBytes();
    photos.last();
    EXPECT_TRUE(firstPicture.startsWith("\xFF\xD8"));
    EXPECT_EQ(data.bytes(firstRow, QStringLiteral("GAZOU")), firstPicture);
    EXPECT_EQ(photos.recNo(), 20);
    EXPECT_TRUE(data.bytes(20, QStringLiteral("GAZOU")).isEmpty()); // past the last row
    EXPECT_TRUE(data.bytes(firstRow, QStringLiteral("NOSUCHFIELD")).isEmpty());
}

TEST_F(PhotoReportDataTest, AClosedDatasetWalksAsEmpty)
{
    session.photos().close();
    data.first();
    EXPECT_TRUE(data.eof());
    EXPECT_EQ(data.displayText(QStringLiteral("TITLE")), QString());
    EXPECT_TRUE(data.bytes(0, QStringLiteral("GAZOU")).isEmpty());
    // The built-in list over no records is one page, header and no rows.
    EXPECT_EQ(Report().prepare(&data).pages.size(), 1);
}

} // namespace
