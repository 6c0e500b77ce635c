// The toolbar's search box driven by keys: Ctrl+F, words typed, Enter, Esc.
#include "catalogue/PhotoReportData.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "controls/TDBReturnEdit.h"
#include "mainwindow/RecordSelection.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "tests/catalogue/PhotoDiarySession.h"
#include "tests/support/UserInput.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One row inserted at setup; char16_t literals carry the kanji, kana and half-width forms as
// written.
struct Photo
{
    const char16_t* title;
    const char16_t* place;
    const char16_t* camera;
    const char16_t* file;
};

// The rows differ in script and width: one place in kanji and one in hiragana, a half-width camera
// name, a percent sign in a title, and file names in upper case.
const Photo kPhotos[] = {
    {u"夕日", u"江の島", u"EOS R6", u"IMG_0001.JPG"},
    {u"灯台", u"えのしま", u"ニコン Z6", u"DSC_0002.JPG"},
    {u"海", u"鎌倉", u"EOS R6", u"IMG_0003.JPG"},
    {u"100%の青", u"葉山", u"ｵﾘﾝﾊﾟｽ", u"P_0004.JPG"},
};

class SearchBoxTest : public testing::Test
{
protected:
    ScriptedPrompter prompter;
    TempCatalogue catalogue;
    std::unique_ptr<PhotoDiarySession> session;
    std::unique_ptr<TFormPhotoDiary> window;

    void SetUp() override
    {
        // Each row gets its own minute, 10:00 to 10:03, in insertion order.
        int minute = 0;
        for (const Photo& p : kPhotos)
            CatalogueRows::execute(
                catalogue,
                QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, REGISTRANT, TITLE, "
                               "SATUEITI, CAMERA, FILENAME) values (GEN_ID(GEN_PHOTODIARY_ID, "
                               "1), '2024-05-01 10:%1:00', 'SYSDBA', '%2', '%3', '%4', '%5')")
                    .arg(minute++, 2, 10, QChar(u'0'))
                    .arg(QString::fromUtf16(p.title), QString::fromUtf16(p.place),
                         QString::fromUtf16(p.camera), QString::fromUtf16(p.file)));
        session =
            std::make_unique<PhotoDiarySession>(prompter, catalogue, QStringLiteral("SYSDBA"));
        window = std::make_unique<TFormPhotoDiary>(*session->dm);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Waits up to 10 seconds until no PHOTODIARY_FOLDED row has a null FOLDED, so searches run
        // only once every row has one.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return CatalogueRows::value(
                           catalogue, QStringLiteral("select count(*) from "
                                                     "PHOTODIARY_FOLDED where FOLDED is null"))
                           .toInt() == 0;
            },
            10000));
    }
    void TearDown() override
    {
        // Every queued answer must have been used by the end of the test.
        EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    }

    // Ctrl+F from the card, the words typed over what the box held, Enter.
    void search(const QString& words)
    {
        // Focus starts on the card's title edit, so Ctrl+F is shown to move focus to the search
        // box from there.
        window->DBEdit4->setFocus();
        QTest::keyClick(window->DBEdit4, Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(window->EditKensaku->hasFocus());
        typeText(window->EditKensaku, words); // replaces the selected text
        QTest::keyClick(window->EditKensaku, Qt::Key_Return);
    }
    QStringList titles()
    {
        QStringList shown;
        DataSet& ds = session->photos();
        // Walks the dataset and reads the card's title edit at each record, so it gives what the
        // card shows.
        for (ds.first(); !ds.eof(); ds.next())
            shown << window->DBEdit4->text();
        return shown;
    }
    QString countLabel() const
    {
        // An empty string stands for the hidden label.
        return window->LabelDataCount->isVisible() ? window->LabelDataCount->text() : QString();
    }
};

TEST_F(SearchBoxTest, EveryWordMustBeInSomeTextAndEscReturnsToAll)
{
    // Half-width katakana finds the hiragana place but not the kanji one.
    search(QStringLiteral("ｴﾉｼﾏ"));
    EXPECT_EQ(titles(), QStringList{QStringLiteral("灯台")});
    EXPECT_EQ(countLabel(), QStringLiteral("件数：1"));
    // A search switches to the selected-records radio button.
    EXPECT_TRUE(window->RadioSitei->isChecked());

    // Two words over different columns (place and camera), in either order,
    // with the ideographic blank a Japanese input method types between them.
    search(QStringLiteral("eos　江ノ島"));
    EXPECT_EQ(titles(), QStringList{QStringLiteral("夕日")});
    EXPECT_EQ(countLabel(), QStringLiteral("件数：1"));
    // What printing walks is the selection.
    QStringList printed;
    PhotoReportData& report = session->dm->frxDBDsPhotoLibrary;
    for (report.first(); !report.eof(); report.next())
        printed << report.displayText(QStringLiteral("TITLE"));
    EXPECT_EQ(printed, QStringList{QStringLiteral("夕日")});

    // Full-width katakana matches the half-width camera name, and both words must hold for the
    // record.
    search(QStringLiteral("オリンパス 100%"));
    EXPECT_EQ(titles(), QStringList{QStringLiteral("100%の青")});
    // Lower case matches the upper-case file names: IMG_0001 and IMG_0003 match, the DSC and P_
    // names do not.
    search(QStringLiteral("img_000"));
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("夕日"), QStringLiteral("海")}));

    // Esc clears the box, returns to every record and hides the count.
    QTest::keyClick(window->EditKensaku, Qt::Key_Escape);
    EXPECT_EQ(window->EditKensaku->text(), QString());
    EXPECT_EQ(titles().size(), 4);
    EXPECT_EQ(countLabel(), QString());
    EXPECT_TRUE(window->RadioAllData->isChecked());
}

TEST_F(SearchBoxTest, NothingFoundIsToldAndTheRadioButtonReturnsToAll)
{
    prompter.answerOk();
    // Each word matches some record, but no single record holds both.
    search(QStringLiteral("えのしま 0%"));
    EXPECT_EQ(prompter.calls().back().text, RecordSelection::nothingFound());
    EXPECT_EQ(countLabel(), QStringLiteral("件数：0"));

    search(QStringLiteral("鎌倉"));
    EXPECT_EQ(titles(), QStringList{QStringLiteral("海")});
    // Clicking the all-data radio button also ends a search.
    QTest::mouseClick(window->RadioAllData, Qt::LeftButton, {},
                      window->RadioAllData->rect().center());
    EXPECT_EQ(titles().size(), 4);

    // Blanks alone are no search: every record stays.
    search(QStringLiteral(" 　 "));
    EXPECT_EQ(titles().size(), 4);
    EXPECT_TRUE(window->RadioAllData->isChecked());
}

} // namespace
