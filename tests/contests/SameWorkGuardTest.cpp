// The same-work guard on posting an entry, and the same check over every
// entry in 応募管理: copies a photographer makes of an entered photo are
// caught, different photos of the same kind of scene are not.
#include "ContestFixture.h"

#include "catalogue/PictureFingerprints.h"
#include "contests/SameWorkGuard.h"
#include "controls/TDBCheckBox.h"
#include "controls/TDBReturnEdit.h"
#include "tests/support/UserInput.h"

#include <QPushButton>
#include <QToolButton>
#include <functional>

namespace {

using ScenePictures::Kind;

class SameWorkGuardTest : public ContestFixture
{
protected:
    QImage scene = ScenePictures::scene(Kind::Landscape, 7);
    int original = insert({QStringLiteral("湖畔の朝"), QStringLiteral("風景写真展"), 20, -1,
                           QStringLiteral("SATO"), ScenePictures::jpeg(scene),
                           QStringLiteral("D:\\Photos\\2026"), QStringLiteral("IMG_0007.JPG")});

    // Makes the record an entry of another contest on the card and posts it.
    void enterOnTheCard(int id, const QString& contest)
    {
        ASSERT_TRUE(session->photos().locate(QStringLiteral("TOUROKUID"), id));
        if (!window->cxDBCheckBoxOubosakuhin->isChecked())
            click(window->cxDBCheckBoxOubosakuhin);
        retypeText(window->DBEdit5, contest);
        click(window->SpBtnPost);
    }
    QString lastText() const { return prompter.calls().back().text; }
};

struct CopyCase
{
    const char* name;
    std::function<QByteArray(const QImage&)> copy;
};

TEST_F(SameWorkGuardTest, EveryKindOfCopyIsAskedAboutAndNoKeepsTheRecordInEdit)
{
    const CopyCase copies[] = {
        {"resized", [](const QImage& i) { return ScenePictures::resized(i, 800); }},
        {"recompressed at quality 60",
         [](const QImage& i) {
             return ScenePictures::jpeg(QImage::fromData(ScenePictures::jpeg(i)), 60);
         }},
        {"monochrome", [](const QImage& i) { return ScenePictures::monochrome(i); }},
        {"cropped 3%", [](const QImage& i) { return ScenePictures::cropped(i, 3.0); }},
        {"brighter", [](const QImage& i) { return ScenePictures::brightened(i, 30); }},
    };
    std::vector<int> ids;
    for (const CopyCase& c : copies)
        ids.push_back(insert({QString::fromLatin1(c.name), QString(), 0, -1,
                              QStringLiteral("SYSDBA"), c.copy(scene)}));
    open();
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(copies[i].name);
        prompter.answerNo();
        enterOnTheCard(ids[i], QStringLiteral("県展"));
        ASSERT_EQ(prompter.calls().back().kind, PromptKind::Confirmation);
        EXPECT_TRUE(lastText().startsWith(SameWorkGuard::question())) << lastText().toStdString();
        EXPECT_TRUE(lastText().contains(QStringLiteral("風景写真展　「湖畔の朝」　締切 ") +
                                        today.addDays(20).toString(QStringLiteral("yyyy/MM/dd")) +
                                        QStringLiteral("　登録者 SATO")))
            << lastText().toStdString();
        // No: the record stays as typed, in its edit.
        EXPECT_EQ(session->photos().state(), DataSet::State::Edit);
        click(window->SpBtnCancel);
    }
    // Yes posts it; the next copy entered elsewhere then meets both.
    prompter.answerYes();
    enterOnTheCard(ids[0], QStringLiteral("県展"));
    EXPECT_EQ(session->photos().state(), DataSet::State::Browse);
    prompter.answerNo();
    enterOnTheCard(ids[1], QStringLiteral("市展"));
    EXPECT_TRUE(lastText().contains(QStringLiteral("県展")));
    EXPECT_TRUE(lastText().contains(QStringLiteral("風景写真展")));
    click(window->SpBtnCancel);
}

// Nothing is asked for another photo of the same kind of scene, for a
// change that keeps the contest, or for a photo that is no entry; the same
// original file is asked about whatever its picture.
TEST_F(SameWorkGuardTest, AsksOnlyForTheSameWorkEnteredAnewOrMoved)
{
    std::vector<int> others;
    for (int seed = 20; seed < 28; ++seed)
        others.push_back(insert(
            {QStringLiteral("別の風景%1").arg(seed), QString(), 0, -1, QStringLiteral("SYSDBA"),
             ScenePictures::jpeg(ScenePictures::scene(Kind::Landscape, seed)),
             QStringLiteral("D:\\Photos\\2026"), QStringLiteral("IMG_%1.JPG").arg(seed)}));
    const int sameFile =
        insert({QStringLiteral("同じ元ファイル"), QString(), 0, -1, QStringLiteral("SYSDBA"),
                ScenePictures::jpeg(ScenePictures::scene(Kind::Portrait, 3)),
                QStringLiteral("d:/photos/2026/"), QStringLiteral("img_0007.jpg")});
    open();
    for (const int id : others) {
        enterOnTheCard(id, QStringLiteral("県展"));
        EXPECT_EQ(session->photos().state(), DataSet::State::Browse) << id;
    }
    // A title changed on an entry whose contest stays: no question.
    ASSERT_TRUE(session->photos().locate(QStringLiteral("TOUROKUID"), others[0]));
    retypeText(window->DBEdit9, QStringLiteral("改題"));
    click(window->SpBtnPost);
    EXPECT_EQ(session->photos().state(), DataSet::State::Browse);

    prompter.answerNo();
    enterOnTheCard(sameFile, QStringLiteral("県展"));
    EXPECT_TRUE(lastText().startsWith(SameWorkGuard::question()));
    EXPECT_TRUE(lastText().contains(QStringLiteral("湖畔の朝")));
    click(window->SpBtnCancel);
    EXPECT_EQ(prompter.calls().size(), 2u); // the login and the one question
}

// 同じ作品を探す lists every pair once, and nothing when there is none.
TEST_F(SameWorkGuardTest, TheBoardListsEveryPairOfTheSameWork)
{
    insert({QStringLiteral("湖畔の朝（モノクロ）"), QStringLiteral("県展"), 10, -1,
            QStringLiteral("SYSDBA"), ScenePictures::monochrome(scene)});
    insert({QStringLiteral("夕焼け"), QStringLiteral("県展"), 10, -1, QStringLiteral("SYSDBA"),
            ScenePictures::jpeg(ScenePictures::scene(Kind::Landscape, 8))});
    open();
    ContestBoard& board = openBoard();
    prompter.answerOk();
    click(board.BtnSameWork);
    ASSERT_EQ(prompter.calls().back().kind, PromptKind::Information);
    EXPECT_TRUE(lastText().startsWith(ContestBoard::sameWorkFound()));
    EXPECT_EQ(lastText().count(QStringLiteral("＝")), 1) << lastText().toStdString();
    EXPECT_TRUE(lastText().contains(QStringLiteral("湖畔の朝（モノクロ）")));
    EXPECT_FALSE(lastText().contains(QStringLiteral("夕焼け")));

    CatalogueRows::execute(catalogue, QStringLiteral("update PHOTODIARY set OUBOSAKUHINKA = 0 "
                                                     "where OUBOSAKI = '県展'"));
    prompter.answerOk();
    click(board.BtnSameWork);
    EXPECT_EQ(lastText(), ContestBoard::noSameWork());
}

// A picture turned on the card loses its fingerprint (the trigger) and gets
// the new picture's as it is posted.
TEST_F(SameWorkGuardTest, ATurnedPictureGetsTheFingerprintOfItsNewPicture)
{
    open();
    auto hashOf = [&](int id) {
        return CatalogueRows::value(catalogue,
                                    QStringLiteral("select PICTUREHASH from PHOTODIARY_FINGERPRINT "
                                                   "where TOUROKUID = %1")
                                        .arg(id));
    };
    // The background made it after the connection.
    for (int i = 0; i < 200 && hashOf(original).isNull(); ++i)
        QTest::qWait(20);
    const QVariant before = hashOf(original);
    ASSERT_FALSE(before.isNull());
    ASSERT_TRUE(session->photos().locate(QStringLiteral("TOUROKUID"), original));
    click(window->cxButtonRotate90);
    click(window->SpBtnPost);
    EXPECT_EQ(session->photos().state(), DataSet::State::Browse);
    const QVariant after = hashOf(original);
    ASSERT_FALSE(after.isNull());
    EXPECT_NE(after, before);
}

} // namespace
