// The photo import and the rotate buttons, driven through the real buttons
// and drop events of the main window on a temporary catalogue, with JPEG
// files the tests make (Exif written byte by byte).
#include "mainwindow/PhotoImport.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "controls/TDBDateEdit.h"
#include "controls/TDBImage.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "settings/TFormGazouSize.h"
#include "tests/catalogue/PhotoDiarySession.h"
#include "tests/exif/TiffBuilder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UserInput.h"

#include <QBuffer>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A picture with a different colour in each quarter, so a turn shows.
QImage quarters(int width, int height)
{
    // Odd sizes are covered: for width 3001 the left quarters are 1500 wide and the right ones
    // 1501.
    QImage image(width, height, QImage::Format_RGB888);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height / 2, Qt::red);
    p.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    p.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    p.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    return image;
}

QByteArray jpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// The defaults give an upright picture (orientation 1) with a shooting date, maker and camera for
// the import to copy into the record.
struct ExifFields
{
    int orientation = 1;
    QByteArray shot = "2022:12:04 10:11:12";
    QByteArray make = "Tavrin";
    QByteArray model = "LX-1";
};

// Make (0x010F), Model (0x0110) and Orientation (0x0112) go in IFD0, and the original shooting
// date (0x9003) goes in the Exif IFD. bigEndian chooses the TIFF byte order, so both orders are
// exercised.
QByteArray withExif(const QByteArray& jpeg, const ExifFields& exif, bool bigEndian = false)
{
    TiffBuilder tiff(bigEndian);
    tiff.Ascii(TiffBuilder::Ifd0, 0x010F, exif.make)
        .Ascii(TiffBuilder::Ifd0, 0x0110, exif.model)
        .Short(TiffBuilder::Ifd0, 0x0112, {quint16(exif.orientation)})
        .Ascii(TiffBuilder::Exif, 0x9003, exif.shot);
    return TestJpeg::WithExif(jpeg, tiff.Build());
}

// Reads only the size from the JPEG header, without decoding the pixels.
QSize sizeOf(const QByteArray& jpeg)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    return QImageReader(&buffer).size();
}

class PhotoImportTest : public testing::Test
{
protected:
    ScriptedPrompter prompter;
    TempCatalogue catalogue;
    QTemporaryDir files;
    // Built during member initialisation, after the catalogue declared above it. This record is
    // the current one before each import and the one a cancel must return to.
    int earlier = CatalogueRows::insert(catalogue, QDateTime(QDate(2021, 5, 1), QTime(9, 0)),
                                        QStringLiteral("SYSDBA"), QStringLiteral("前"));
    std::unique_ptr<PhotoDiarySession> session;
    std::unique_ptr<TFormPhotoDiary> window;
    TFormGazouSize* sizeWindow = nullptr;

    void SetUp() override
    {
        // Every row gets an old folder and file name, so a test can see the import replace them
        // with the picked file's.
        CatalogueRows::execute(catalogue, QStringLiteral("update PHOTODIARY set DIRNAME = '/old', "
                                                         "FILENAME = 'a.jpg'"));
        session =
            std::make_unique<PhotoDiarySession>(prompter, catalogue, QStringLiteral("SYSDBA"));
        window = std::make_unique<TFormPhotoDiary>(*session->dm);
        // Parented to the main window, which therefore deletes it. The window then uses this
        // instance as its image-size dialog.
        sizeWindow = new TFormGazouSize(session->dm->settings(), window->DestWidth, window.get());
        window->setImageSizeWindow(*sizeWindow);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        return writeTestFile(files.filePath(name), bytes);
    }
    // The image-size window answered with a click on OK (or Cancel), the
    // given choice made with the mouse first.
    void answerSizeWindow(bool resize, bool ok = true)
    {
        // The dialog is cast to TFormGazouSize because that is the modal the import shows. The
        // radio button is clicked before OK or Cancel, so the choice is made the way a user would
        // make it.
        prompter.answerModal([resize, ok](QDialog& dialog) {
            auto& w = static_cast<TFormGazouSize&>(dialog);
            QTest::mouseClick(resize ? w.RadioButtonResize : w.RadioButtonOriginalSize,
                              Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseClick(ok ? w.BitBtnOK : w.BitBtnCancel, Qt::LeftButton);
        });
    }
    // A click on "写真を読み込む", the file picked in the dialog, then the
    // prompts that follow answered by `answers`.
    void importByButton(const QString& path, const std::function<void()>& answers = {})
    {
        // The file answer is queued first because the file dialog comes first; answers() then
        // queues the later prompts in the order they appear.
        prompter.answerFile(path);
        if (answers)
            answers();
        QTest::mouseClick(window->BtnLoadImageFile, Qt::LeftButton);
    }
    void drop(QWidget* target, const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = target->rect().center();
        // A drag-enter goes first, then the drop at the same point with the same data, as in a
        // real drag.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent dropEvent(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &dropEvent);
    }
    DataSet& photos() { return session->photos(); }
    // GAZOU holds the stored picture bytes of the current record.
    QByteArray picture() { return session->field("GAZOU")->asBytes(); }
};

TEST_F(PhotoImportTest, StoredSizeFollowsWidthOrientationAndChoice)
{
    struct Case
    {
        const char* name;
        QSize size;
        std::optional<int> orientation; // no Exif at all when empty
        bool resize;
        std::optional<bool> answer; // the question's answer, when one is asked
        QSize stored;               // empty: the file's own bytes
    };
    // DestWidth is 1024 and a reduction scales the width to it before any turn. 4000x3000 becomes
    // 1024x768, then turned 768x1024. 3001x2001 becomes 1024 by 2001*1024/3001 = 682.78, truncated
    // to 682. A picture no wider than 1024 keeps its size, but a picture that is not upright is
    // still turned. Keeping the original size asks the question only when there is something to
    // turn or re-encode.
    const Case cases[] = {
        {"turned and reduced", {4000, 3000}, 6, true, {}, {768, 1024}},
        {"reduced, width truncated", {3001, 2001}, 1, true, {}, {1024, 682}},
        {"narrower kept as it is", {1000, 750}, 1, true, {}, {}},
        {"narrower turned left without a question", {1000, 750}, 8, true, {}, {750, 1000}},
        {"exactly DestWidth kept", {1024, 700}, 1, true, {}, {}},
        {"original size turned after Yes", {800, 600}, 6, false, true, {600, 800}},
        {"original size kept after No", {800, 600}, 6, false, false, {}},
        {"original size, upright, no question", {800, 600}, 1, false, {}, {}},
        {"no Exif reduced, never turned", {2000, 1000}, {}, true, {}, {1024, 512}},
        {"no Exif, original size encoded again after Yes", {640, 480}, {}, false, true, {640, 480}},
        {"no Exif, original size kept after No", {640, 480}, {}, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh file per case, with Exif added only when the case gives an orientation.
        QByteArray file = jpegOf(quarters(c.size.width(), c.size.height()));
        if (c.orientation)
            file = withExif(file, {.orientation = *c.orientation});
        const QString path = write(QStringLiteral("photo.jpg"), file);
        importByButton(path, [&] {
            answerSizeWindow(c.resize);
            if (c.answer)
                c.answer.value() ? prompter.answerYes() : prompter.answerNo();
        });
        // Checked on every case, so a question asked or not asked is caught at the case that
        // caused it.
        ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
        EXPECT_EQ(photos().state(), DataSet::State::Insert);
        // With Exif the question offers the turn; without Exif it offers to encode the picture
        // again.
        if (c.answer) {
            EXPECT_EQ(prompter.calls().back().text, c.orientation
                                                        ? PhotoImport::turnQuestion()
                                                        : PhotoImport::reencodeQuestion());
        }
        if (c.stored.isEmpty()) {
            // No resize and no turn: the stored bytes must be exactly the file's bytes.
            EXPECT_EQ(picture(), file);
        } else {
            const QByteArray stored = picture();
            EXPECT_EQ(sizeOf(stored), c.stored);
            EXPECT_FALSE(stored.contains("Exif")) << "the stored format has no Exif";
            // Turned clockwise the bottom-left quarter (blue) comes to the top left.
            const QImage shown = QImage::fromData(stored).convertToFormat(QImage::Format_RGB888);
            const QColor topLeft = shown.pixelColor(5, 5);
            // Orientation 6 turns clockwise, bringing the blue bottom-left quarter to the top
            // left. Orientation 8 turns the other way and brings the green top-right quarter
            // there. Without a turn the top left stays red.
            const QColor expected = c.orientation == 6   ? QColor(Qt::blue)
                                    : c.orientation == 8 ? QColor(Qt::green)
                                                         : QColor(Qt::red);
            // A tolerance of 40 per channel allows for JPEG loss.
            EXPECT_NEAR(topLeft.red(), expected.red(), 40);
            EXPECT_NEAR(topLeft.green(), expected.green(), 40);
            EXPECT_NEAR(topLeft.blue(), expected.blue(), 40);
        }
        // Cancel drops the inserted record, so the next case starts from browsing again.
        QTest::mouseClick(window->SpBtnCancel, Qt::LeftButton);
    }
}

TEST_F(PhotoImportTest, ExifFillsTheRecordAndTheWindowShowsTheSize)
{
    // Maker and camera are padded with spaces and a tab and written big-endian. The record must
    // get them trimmed.
    const QString path = write(
        QStringLiteral("shot.JPG"),
        withExif(jpegOf(quarters(800, 600)), {.make = "  Tavrin\t", .model = "LX-1  "}, true));
    importByButton(path, [this] {
        prompter.answerModal([](QDialog& dialog) {
            auto& w = static_cast<TFormGazouSize&>(dialog);
            // The size window shows the original 800 by 600 before any choice is made.
            EXPECT_EQ(w.LabelOriginalWidth->text(), QStringLiteral("幅：800 ピクセル"));
            EXPECT_EQ(w.LabelOriginalHeight->text(), QStringLiteral("高さ：600 ピクセル"));
            QTest::mouseClick(w.BitBtnOK, Qt::LeftButton);
        });
    });
    EXPECT_EQ(session->field("SATUEIBI")->asDateTime(),
              QDateTime(QDate(2022, 12, 4), QTime(10, 11, 12)));
    // The saved date is today, while the shooting date comes from Exif.
    EXPECT_EQ(session->field("HOZONBI")->value().toDate(), QDate::currentDate());
    EXPECT_EQ(session->field("MAKER")->asString(), QStringLiteral("Tavrin"));
    EXPECT_EQ(session->field("CAMERA")->asString(), QStringLiteral("LX-1"));
    // The folder and file name replace the '/old' and 'a.jpg' set in SetUp.
    EXPECT_EQ(session->field("DIRNAME")->asString(), files.path());
    EXPECT_EQ(session->field("FILENAME")->asString(), QStringLiteral("shot.JPG"));
    const auto dialog =
        std::find_if(prompter.calls().begin(), prompter.calls().end(),
                     [](const auto& call) { return call.kind == PromptKind::OpenFile; });
    ASSERT_NE(dialog, prompter.calls().end());
    // The open dialog proposes jpg, offers three filters and shows a preview of the picture.
    EXPECT_EQ(dialog->file.defaultExtension, QStringLiteral("jpg"));
    EXPECT_EQ(dialog->file.filters.size(), 3u);
    EXPECT_TRUE(dialog->file.picturePreview);

    // The user completes the record and posts it.
    QTest::mouseClick(window->SpBtnPost, Qt::LeftButton);
    EXPECT_EQ(photos().state(), DataSet::State::Browse);
    // Two rows: the earlier record and the one just posted.
    EXPECT_EQ(CatalogueRows::count(catalogue), 2);
}

TEST_F(PhotoImportTest, CancelLeavesNoRecordAndReturnsToTheEarlierOne)
{
    const QString path = write(QStringLiteral("c.jpg"), withExif(jpegOf(quarters(64, 48)), {}));
    // In the file dialog.
    prompter.answerCancel();
    QTest::mouseClick(window->BtnLoadImageFile, Qt::LeftButton);
    EXPECT_EQ(photos().state(), DataSet::State::Browse);
    EXPECT_EQ(session->field("TOUROKUID")->asInteger(), earlier);
    // In the image-size window, after a new width was typed: the width
    // stays for later imports.
    prompter.answerFile(path).answerModal([](QDialog& dialog) {
        auto& w = static_cast<TFormGazouSize&>(dialog);
        w.SpinEditDestWidth->setFocus();
        // Ctrl+A selects the current width, so the typed 800 replaces it instead of adding to it.
        QTest::keyClick(w.SpinEditDestWidth, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.SpinEditDestWidth, QStringLiteral("800"));
        QTest::mouseClick(w.BitBtnCancel, Qt::LeftButton);
    });
    QTest::mouseClick(window->BtnLoadImageFile, Qt::LeftButton);
    EXPECT_EQ(photos().state(), DataSet::State::Browse);
    EXPECT_EQ(session->field("TOUROKUID")->asInteger(), earlier);
    // The earlier record is still the only one in the dataset.
    EXPECT_EQ(photos().recordCount(), 1);
    // The width typed before Cancel is kept, although the import itself was dropped.
    EXPECT_EQ(window->DestWidth, 800);
    EXPECT_EQ(CatalogueRows::count(catalogue), 1);
}

TEST_F(PhotoImportTest, DropsOnTheCardAndTheList)
{
    const QString jpg = write(QStringLiteral("d.JpG"), jpegOf(quarters(64, 48)));
    const QString jpeg = write(QStringLiteral("d.jpeg"), jpegOf(quarters(64, 48)));
    const QString many = QStringLiteral("ドロップするファイルは１個にしてください。");
    const QString notJpg = QStringLiteral("JPGファイルではありません。");
    struct Case
    {
        const char* name;
        QList<QUrl> urls;
        QString warning; // empty: the import runs
    };
    // Two files are refused with the one-file message. The .jpeg extension, a web address and file
    // addresses naming another machine are all refused as not JPG. Only a local .JpG file, in
    // mixed case, is imported.
    const Case cases[] = {
        {"two files", {QUrl::fromLocalFile(jpg), QUrl::fromLocalFile(jpg)}, many},
        {"jpeg extension", {QUrl::fromLocalFile(jpeg)}, notJpg},
        {"a web address is never fetched",
         {QUrl(QStringLiteral("https://example.com/a.jpg"))},
         notJpg},
        {"a file address naming another machine is never read",
         {QUrl(QStringLiteral("file://server/share/a.jpg"))},
         notJpg},
        {"nor one whose path names it",
         {QUrl(QStringLiteral("file:////server/share/a.jpg"))},
         notJpg},
        {"jpg in mixed case", {QUrl::fromLocalFile(jpg)}, {}},
    };
    for (QWidget* target : {window->cxTabSheetCard, window->cxTabSheetList}) {
        window->cxPageControl->setCurrentWidget(target);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // An accepted drop leads to the size window; a refused drop leads to its warning,
            // answered with OK.
            if (c.warning.isEmpty())
                answerSizeWindow(true);
            else
                prompter.answerOk();
            drop(target, c.urls);
            ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
            if (c.warning.isEmpty()) {
                EXPECT_EQ(photos().state(), DataSet::State::Insert);
                // The file name is stored as dropped, keeping its mixed case.
                EXPECT_EQ(session->field("FILENAME")->asString(), QStringLiteral("d.JpG"));
                QTest::mouseClick(window->SpBtnCancel, Qt::LeftButton);
            } else {
                EXPECT_EQ(prompter.calls().back().text, c.warning);
                EXPECT_EQ(photos().state(), DataSet::State::Browse);
            }
        }
    }
}

// A control that refuses its text stops the import that would take the
// record on screen, instead of the import going on without it.
TEST_F(PhotoImportTest, AControlsRefusalStopsTheImport)
{
    const QString jpg = write(QStringLiteral("d.jpg"), jpegOf(quarters(64, 48)));
    QLineEdit* shot = window->cxDBDateEdit1->lineEdit();
    // 2024/13/45 is not a valid date, and typing it puts the earlier record into edit.
    retypeText(shot, QStringLiteral("2024/13/45"));
    prompter.answerOk(); // the refusal; no image-size window may follow
    // The drop must make the date control commit its text first; its refusal stops the import
    // before the size window appears.
    drop(window->cxTabSheetCard, {QUrl::fromLocalFile(jpg)});
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_EQ(prompter.calls().back().text, QStringLiteral("「撮影日」の日付が正しくありません。"));
    EXPECT_EQ(photos().state(), DataSet::State::Edit);
    EXPECT_EQ(session->field("TOUROKUID")->asInteger(), earlier);
    // The invalid text stays in the control, so the user can correct it.
    EXPECT_EQ(shot->text(), QStringLiteral("2024/13/45"));
}

TEST_F(PhotoImportTest, UnreadableFilesEndInTheErrorBoxWithTheRecordKept)
{
    const QByteArray good = jpegOf(quarters(2000, 1000));
    QByteArray bomb = good;
    // The frame header's height and width (SOF0: FF C0, length, precision).
    const qsizetype sof = bomb.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    // Height and width are both set to 0x9C40, which the case name below gives as 40000.
    bomb[sof + 5] = char(0x9C);
    bomb[sof + 6] = char(0x40);
    bomb[sof + 7] = char(0x9C);
    bomb[sof + 8] = char(0x40);
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"not a picture", QByteArray("just some text, not a picture at all")},
        {"cut inside the headers", good.left(sof + 4)},
        {"40000 x 40000 frame", bomb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("bad.jpg"), c.bytes);
        // OK closes the error box for the unreadable file.
        importByButton(path, [this] { prompter.answerOk(); }); // the error box
        ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
        EXPECT_EQ(prompter.calls().back().kind, PromptKind::Error);
        // The record stays in insert with the file name already filled in; only the picture is
        // missing.
        EXPECT_EQ(photos().state(), DataSet::State::Insert);
        EXPECT_EQ(session->field("FILENAME")->asString(), QStringLiteral("bad.jpg"));
        // No busy cursor may be left behind after the error.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        QTest::mouseClick(window->SpBtnCancel, Qt::LeftButton);
    }
}

TEST_F(PhotoImportTest, RotateButtonsTurnTheStoredPictureLosslessly)
{
    // With no picture the buttons do nothing.
    QTest::mouseClick(window->cxButtonRotate90, Qt::LeftButton);
    EXPECT_EQ(photos().state(), DataSet::State::Browse);

    const QByteArray original = jpegOf(quarters(64, 48));
    // A 64x48 picture is stored and posted, so the turns below start from browsing.
    session->photos().edit();
    session->field("GAZOU")->setAsBytes(original);
    QTest::mouseClick(window->SpBtnPost, Qt::LeftButton);
    ASSERT_EQ(photos().state(), DataSet::State::Browse);
    EXPECT_EQ(window->cxButtonRotate90->toolTip(), QStringLiteral("画像を90度、\r\n右回転する"));
    EXPECT_EQ(window->cxButtonRotate270->toolTip(), QStringLiteral("画像を90度、\r\n左回転する"));

    QTest::mouseClick(window->cxButtonRotate90, Qt::LeftButton);
    EXPECT_EQ(photos().state(), DataSet::State::Edit);
    // A quarter turn swaps the sides: 64x48 becomes 48x64.
    EXPECT_EQ(sizeOf(picture()), QSize(48, 64));
    // Four quarter turns in all bring the picture back. Decoded pixels equal to the original's
    // show that no turn re-encoded it with loss.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(window->cxButtonRotate90, Qt::LeftButton);
    const QImage before = QImage::fromData(original);
    const QImage after = QImage::fromData(picture());
    EXPECT_EQ(after.convertToFormat(QImage::Format_RGB888),
              before.convertToFormat(QImage::Format_RGB888));
    QTest::mouseClick(window->cxButtonRotate270, Qt::LeftButton);
    // A quarter turn back, left this time, again gives 48x64.
    EXPECT_EQ(sizeOf(picture()), QSize(48, 64));
    QTest::mouseClick(window->SpBtnCancel, Qt::LeftButton);
}

TEST_F(PhotoImportTest, AnotherUsersPictureIsNotTurned)
{
    // A record owned by HANAKO, with a picture written straight through SQL and committed.
    const int theirs = CatalogueRows::insert(catalogue, QDateTime(QDate(2021, 6, 1), QTime(9, 0)),
                                             QStringLiteral("HANAKO"), QStringLiteral("他"));
    {
        auto db = catalogue.open();
        Transaction tr(*db);
        SqlStatement st(*db, tr);
        st.setSql(QStringLiteral("update PHOTODIARY set GAZOU = :G where TOUROKUID = :I"));
        st.setParam(QStringLiteral("G"), jpegOf(quarters(64, 48)));
        st.setParam(QStringLiteral("I"), theirs);
        st.execute();
        tr.commit();
    }
    // The window is destroyed before the session, because it was built on the session's data
    // module.
    window.reset();
    session.reset();
    // TARO is neither this record's owner nor SYSDBA.
    session = std::make_unique<PhotoDiarySession>(prompter, catalogue, QStringLiteral("TARO"));
    window = std::make_unique<TFormPhotoDiary>(*session->dm);
    ASSERT_TRUE(photos().locate(QStringLiteral("TOUROKUID"), theirs));
    const QByteArray before = picture();
    // Queued for the ownership warning the turn button raises.
    prompter.answerOk(); // the ownership warning
    QTest::mouseClick(window->cxButtonRotate90, Qt::LeftButton);
    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Warning);
    EXPECT_EQ(photos().state(), DataSet::State::Browse);
    // The picture bytes are unchanged, and the record never left browsing.
    EXPECT_EQ(picture(), before);
}

} // namespace

// Scanners, editors and cameras whose clock was never set leave the original
// date blank or zero: the later dates stand in, and without any the record
// waits in the insert state for the user to type 撮影日.
TEST_F(PhotoImportTest, AMissingShootingDateFallsBackOrIsLeftToTheUser)
{
    // Dates are tried in order: the original date, then the digitized one, then the change date. A
    // field of blanks or zeros counts as no date.
    struct Case
    {
        const char* name;
        QByteArray original, digitized, changed;
        QDateTime expected; // null: none reads as a date
    };
    const QDateTime digitized(QDate(2020, 1, 2), QTime(3, 4, 5));
    const QDateTime changed(QDate(2019, 6, 7), QTime(8, 9, 10));
    // A default QByteArray is null and leaves the tag out, while the blank string is a present but
    // empty-looking date.
    const Case cases[] = {
        {"blank original, digitized", "    :  :     :  :  ", "2020:01:02 03:04:05",
         "2019:06:07 08:09:10", digitized},
        {"zero original, only the change date",
         "0000:00:00 00:00:00",
         {},
         "2019:06:07 08:09:10",
         changed},
        {"no original, blank digitized, change date",
         {},
         "    :  :     :  :  ",
         "2019:06:07 08:09:10",
         changed},
        {"no usable date at all", "0000:00:00 00:00:00", "    :  :     :  :  ", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffBuilder tiff(false);
        tiff.Ascii(TiffBuilder::Ifd0, 0x010F, "Tavrin").Ascii(TiffBuilder::Ifd0, 0x0110, "LX-1");
        // The change date (0x0132) goes in IFD0, and the original (0x9003) and digitized (0x9004)
        // dates in the Exif IFD.
        if (!c.changed.isNull())
            tiff.Ascii(TiffBuilder::Ifd0, 0x0132, c.changed);
        if (!c.original.isNull())
            tiff.Ascii(TiffBuilder::Exif, 0x9003, c.original);
        if (!c.digitized.isNull())
            tiff.Ascii(TiffBuilder::Exif, 0x9004, c.digitized);
        // 2048x1536 reduced to the width 1024 gives 1024x768, checked below as proof that the
        // import went on.
        const QString path = write(QStringLiteral("nodate.jpg"),
                                   TestJpeg::WithExif(jpegOf(quarters(2048, 1536)), tiff.Build()));
        importByButton(path, [&] {
            answerSizeWindow(true);
            // The note is shown only when no date can be read at all.
            if (c.expected.isNull())
                prompter.answerOk(); // the note
        });
        ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
        EXPECT_EQ(photos().state(), DataSet::State::Insert);
        // The rest of the import went on: maker, camera and the reduced picture.
        EXPECT_EQ(session->field("CAMERA")->asString(), QStringLiteral("LX-1"));
        EXPECT_EQ(sizeOf(picture()), QSize(1024, 768));
        if (c.expected.isNull()) {
            EXPECT_TRUE(session->field("SATUEIBI")->isNull());
            EXPECT_EQ(prompter.calls().back().kind, PromptKind::Information);
            EXPECT_EQ(prompter.calls().back().text, PhotoImport::shotDateMissingNote());
            // Focus rests on the shooting-date control or on the line edit inside it, ready for
            // typing.
            QWidget* focus = window->focusWidget();
            EXPECT_TRUE(focus == window->cxDBDateEdit1 ||
                        window->cxDBDateEdit1->isAncestorOf(focus));
            // The user types the date and posts.
            QTest::keyClicks(focus, QStringLiteral("2018/03/04 05:06:07"));
            QTest::mouseClick(window->SpBtnPost, Qt::LeftButton);
            EXPECT_EQ(photos().state(), DataSet::State::Browse);
            EXPECT_EQ(session->field("SATUEIBI")->asDateTime(),
                      QDateTime(QDate(2018, 3, 4), QTime(5, 6, 7)));
        } else {
            EXPECT_EQ(session->field("SATUEIBI")->asDateTime(), c.expected);
            // Cancel drops the inserted record before the next case.
            QTest::mouseClick(window->SpBtnCancel, Qt::LeftButton);
        }
    }
}
