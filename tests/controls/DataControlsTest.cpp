/*
 * Tests the data-aware controls bound to the fixture's photo source: edit, memo, check box, lookup
 * combo, date edits, folder link and image. Each test opens the data with `openAll()`, binds a
 * control to a field and drives it with QTest or direct calls. It then checks three things: the
 * field's value, the dataset's state, and that a before-edit hook that throws leaves the dataset
 * in Browse. The image tests count decodes, for small pictures read on the spot and for large ones
 * decoded in the background at the scale drawn.
 */
#include "controls/TDBCheckBox.h"
#include "controls/TDBDateEdit.h"
#include "controls/TDBEdit.h"
#include "controls/TDBHyperLinkEdit.h"
#include "controls/TDBImage.h"
#include "controls/TDBLookupCombo.h"
#include "controls/TDBMemo.h"
#include "data/AbortOperation.h"
#include "data/Field.h"
#include "tests/controls/PhotoFixture.h"
#include "ui/ScriptedPrompter.h"

#include "controls/DateCalendarPopup.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

class DataControls : public PhotoFixture
{
protected:
    Field* field(const char* name) { return photos.fieldByName(name); }
    // Installs a before-edit hook that counts each attempt and refuses it. `setBeforeEdit({})`
    // removes the hook again.
    void refuseEdits()
    {
        photos.setBeforeEdit([this](DataSet&) {
            ++refusals;
            throw AbortOperation();
        });
    }
    // The number of edits the hook has refused so far.
    int refusals = 0;
};

TEST_F(DataControls, TypingEditsAndARefusedEditLosesTheKeystroke)
{
    openAll();
    TDBEdit edit;
    edit.setDataSource(&photoSource);
    edit.setDataField("TITLE");
    TDBMemo memo;
    memo.setDataSource(&photoSource);
    memo.setDataField("TITLE");
    const QString title = field("TITLE")->asString();
    ASSERT_FALSE(title.isEmpty());
    EXPECT_EQ(edit.text(), title);
    EXPECT_EQ(memo.toPlainText(), title);

    refuseEdits();
    edit.end(false);
    QTest::keyClicks(&edit, "x");
    QTest::keyClick(&memo, Qt::Key_A);
    // One refusal for each control's keystroke. Neither control keeps its key.
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(edit.text(), title);
    EXPECT_EQ(memo.toPlainText(), title);
    EXPECT_EQ(photos.state(), DataSet::State::Browse);

    photos.setBeforeEdit({});
    QTest::keyClicks(&edit, "x");
    EXPECT_EQ(photos.state(), DataSet::State::Edit);
    EXPECT_EQ(field("TITLE")->asString(), title + "x");
    EXPECT_EQ(memo.toPlainText(), title + "x"); // the other control follows the field

    // Cancelling the edit puts the stored title back into the control.
    photos.cancel();
    EXPECT_EQ(edit.text(), title);
    photos.next();
    EXPECT_EQ(edit.text(), field("TITLE")->asString());
}

TEST_F(DataControls, CheckBoxWritesOneAndZeroAndShowsNullUnchecked)
{
    openAll();
    TDBCheckBox box("お気に入り");
    box.setDataSource(&photoSource);
    box.setDataField("OKINIIRI");
    photos.edit();
    // A null field shows as unchecked.
    field("OKINIIRI")->clear();
    EXPECT_FALSE(box.isChecked());
    box.click();
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(field("OKINIIRI")->value(), QVariant(1));
    box.click();
    EXPECT_FALSE(box.isChecked());
    // Unchecking writes 0, not null.
    EXPECT_EQ(field("OKINIIRI")->asInteger(), 0);
    EXPECT_FALSE(field("OKINIIRI")->isNull());
    field("OKINIIRI")->setValue(1);
    EXPECT_TRUE(box.isChecked());
    photos.cancel();

    refuseEdits();
    const bool before = box.isChecked();
    int toggles = 0;
    // A click that is refused changes nothing and emits no `userToggled`.
    QObject::connect(&box, &TDBCheckBox::userToggled, [&] { ++toggles; });
    box.click();
    EXPECT_EQ(box.isChecked(), before);
    EXPECT_EQ(toggles, 0);
    EXPECT_EQ(photos.state(), DataSet::State::Browse);
}

TEST_F(DataControls, LookupComboOffersTheListAndAcceptsFreeText)
{
    openAll();
    TDBLookupCombo combo;
    combo.setDataSource(&photoSource);
    combo.setDataField("THEME");
    combo.setListSource(&themeSource, "THEME");
    EXPECT_EQ(combo.maxVisibleItems(), 15);
    EXPECT_EQ(combo.listTexts().size(), themes.recordCount());
    EXPECT_EQ(combo.listTexts().value(0), "風景");
    EXPECT_EQ(combo.currentText(), field("THEME")->asString());
    // Filling the list does not move the list dataset's current record.
    EXPECT_EQ(themes.recNo(), 1); // reading the list left it where it was

    QStringList seen;
    QObject::connect(&combo, &TDBLookupCombo::valueTextChanged,
                     [&](const QString& t) { seen << t; });
    combo.lineEdit()->clear();
    // A key event with key code 0 that carries only text. The field takes the typed text at once.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, "自由");
    QApplication::sendEvent(combo.lineEdit(), &typed);
    EXPECT_EQ(field("THEME")->asString(), "自由");
    EXPECT_EQ(seen.value(seen.size() - 1), "自由");

    combo.setCurrentIndex(1);
    // `setCurrentIndex` alone does not emit `activated` in Qt, so the test emits it by hand.
    emit combo.activated(1);
    EXPECT_EQ(field("THEME")->asString(), combo.listTexts()[1]);

    // The list follows a refiltered list dataset.
    themes.setFilter("THEME", "花");
    themes.setFiltered(true);
    EXPECT_EQ(combo.listTexts(), QStringList{"花"});
}

TEST_F(DataControls, DateEditorEntryClearAndToday)
{
    // Only the key and the two date columns are selected.
    photos.setSelectSql({"select TOUROKUID, SATUEIBI, HOZONBI from PHOTODIARY order by SATUEIBI"});
    openAll();
    ScriptedPrompter prompter; // nothing is refused here: no box is expected
    // One editor with a time part for SATUEIBI and one date-only editor for HOZONBI.
    TDBDateEdit when(prompter, TDBDateEdit::Kind::DateTime);
    when.setDataSource(&photoSource);
    when.setDataField("SATUEIBI");
    TDBDateEdit day(prompter, TDBDateEdit::Kind::Date);
    day.setDataSource(&photoSource);
    day.setDataField("HOZONBI");
    // The Today button uses this injected date instead of the clock.
    day.setToday([] { return QDate(2024, 2, 29); });

    EXPECT_EQ(when.text(), field("SATUEIBI")->asDateTime().toString("yyyy/MM/dd HH:mm:ss"));
    photos.edit();
    when.setText("2023/5/6 7:08:09");
    // Input without leading zeros is accepted and shown again in the padded format.
    EXPECT_TRUE(when.commitText());
    EXPECT_EQ(field("SATUEIBI")->asDateTime(), QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(when.text(), "2023/05/06 07:08:09");
    // Month 13 is refused, and the text goes back to the last committed value.
    when.setText("2023/13/40");
    EXPECT_FALSE(when.commitText());
    EXPECT_EQ(when.text(), "2023/05/06 07:08:09");
    when.setDate(QDate(2020, 1, 2)); // the time of day stays
    EXPECT_EQ(field("SATUEIBI")->asDateTime(), QDateTime(QDate(2020, 1, 2), QTime(7, 8, 9)));

    // Today writes the injected date, and Clear makes the field null and the text empty.
    day.calendarPopup()->todayButton()->click();
    EXPECT_EQ(field("HOZONBI")->asDate(), QDate(2024, 2, 29));
    day.calendarPopup()->clearButton()->click();
    EXPECT_TRUE(field("HOZONBI")->isNull());
    EXPECT_TRUE(day.text().isEmpty());
}

TEST_F(DataControls, FolderLinkOpensOnlyAnExistingLocalFolder)
{
    photos.setSelectSql({"select TOUROKUID, DIRNAME from PHOTODIARY order by SATUEIBI"});
    openAll();
    ScriptedPrompter prompter;
    TDBHyperLinkEdit link(prompter);
    link.setDataSource(&photoSource);
    link.setDataField("DIRNAME");
    QList<QUrl> opened;
    // The opener records each URL instead of launching anything, and reports success.
    link.setOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    // `selectAll` makes the typed text replace the field's text before the double-click.
    const auto doubleClick = [&](const QString& text) {
        link.selectAll();
        QTest::keyClicks(&link, text);
        QTest::mouseDClick(&link, Qt::LeftButton);
    };

    QTemporaryDir dir;
    // A real file, so that a path to a file, as opposed to a folder, can be checked below.
    QFile file(dir.filePath(QStringLiteral("photo.JPG")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    doubleClick(dir.path());
    // A file URL with a local path opens the same local folder as the plain path.
    doubleClick(QStringLiteral("file://") + dir.path());
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(dir.path()));
    EXPECT_EQ(opened[1], QUrl::fromLocalFile(dir.path()));

    // What another user stored there is opened only as a folder of this machine.
    const struct
    {
        QString text;
        QString warning;
    } refused[] = {
        {QStringLiteral("http://example.invalid/x"), TDBHyperLinkEdit::NotLocalWarning},
        {QStringLiteral("smb://server/share"), TDBHyperLinkEdit::NotLocalWarning},
        {QStringLiteral("javascript:alert(1)"), TDBHyperLinkEdit::NotLocalWarning},
        {QStringLiteral("file://server/share"), TDBHyperLinkEdit::NotLocalWarning},
        {QStringLiteral("file:////server/share"), TDBHyperLinkEdit::NotLocalWarning},
        {QStringLiteral("//server/share"), TDBHyperLinkEdit::NotLocalWarning},
        {QStringLiteral("\\\\server\\share"), TDBHyperLinkEdit::NotLocalWarning},
        {file.fileName(), TDBHyperLinkEdit::MissingWarning},
        {QStringLiteral("file://") + file.fileName(), TDBHyperLinkEdit::MissingWarning},
        {dir.filePath(QStringLiteral("none")), TDBHyperLinkEdit::MissingWarning},
        {QStringLiteral("relative/folder"), TDBHyperLinkEdit::MissingWarning},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.text.toStdString());
        // One OK is queued for each row's warning.
        prompter.answerOk();
        doubleClick(row.text);
        EXPECT_EQ(opened.size(), 2);
        ASSERT_FALSE(prompter.calls().empty());
        EXPECT_EQ(prompter.calls().back().kind, PromptKind::Warning);
        EXPECT_EQ(prompter.calls().back().text, row.warning);
    }
    EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    // Exactly one warning per refused row, and no other prompt.
    EXPECT_EQ(prompter.calls().size(), std::size(refused));
}

TEST_F(DataControls, ImageDecodesOncePerRecord)
{
    openAll();
    TDBImage image;
    image.resize(200, 100);
    image.setDataSource(&photoSource);
    image.setDataField("GAZOU");
    ASSERT_FALSE(image.picture().isNull());
    // A second `picture()` call and a repaint reuse the decoded picture, so the count stays at 1.
    image.picture();
    image.repaint();
    EXPECT_EQ(image.decodeCount(), 1);
    const QRect r = image.pictureRect();
    // Fitted into 200×100: one side fills the control and the picture stays inside it.
    EXPECT_TRUE(r.width() == 200 || r.height() == 100); // fitted, aspect kept
    EXPECT_TRUE(QRect(0, 0, 200, 100).contains(r));
    photos.next();
    image.picture();
    // Moving to another record decodes once more.
    EXPECT_EQ(image.decodeCount(), 2);
}

} // namespace

namespace {

// A camera-like file: fine noise so that it stays large once compressed.
QByteArray largeJpeg(int width, int height, Qt::GlobalColor colour)
{
    // Noise on every second pixel in both directions, from a linear congruential step. The fixed
    // seed gives the same pattern on each call, and only the fill colour differs.
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    quint32 seed = 7;
    for (int y = 0; y < height; y += 2)
        for (int x = 0; x < width; x += 2) {
            seed = seed * 1664525u + 1013904223u;
            // The top (alpha) byte of the QRgb value is set, so each noise pixel is opaque.
            image.setPixel(x, y, seed | 0xFF000000u);
        }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 92);
    return bytes;
}

TEST_F(DataControls, LargePictureIsDecodedOffTheUiThreadAtTheDrawnScale)
{
    openAll();
    const QByteArray first = largeJpeg(1600, 1200, Qt::red);
    // The file must be larger than `PictureLoader::SyncBytes` for the background path to be taken.
    ASSERT_GT(first.size(), PictureLoader::SyncBytes);
    photos.edit();
    field("GAZOU")->setAsBytes(first);
    photos.post();
    photos.next();
    photos.edit();
    field("GAZOU")->setAsBytes(largeJpeg(1600, 1200, Qt::blue));
    photos.post();
    photos.first();

    TDBImage image;
    image.resize(200, 150);
    image.setDataSource(&photoSource);
    image.setDataField("GAZOU");
    EXPECT_TRUE(image.picture().isNull()); // nothing yet to hold its place
    EXPECT_TRUE(image.loading());
    // `QTRY_VERIFY` keeps processing events until the loader reports it is no longer loading.
    image.loader().waitForDone();
    QTRY_VERIFY(!image.loading());
    // Decoded at 1/8: as large as the control needs, never full size.
    EXPECT_EQ(image.picture().size(), QSize(200, 150));
    EXPECT_EQ(image.decodeCount(), 1);

    // Moving on twice quickly: the picture shown stays until the last
    // record's is ready, and the decode passed over is dropped.
    photos.next();
    // This starts the blue record's decode. `prior()` then goes back to the red record before that
    // decode is shown.
    image.picture();
    photos.prior();
    // The red picture stays on screen as the placeholder: its blue channel is low.
    EXPECT_EQ(image.picture().pixelColor(100, 75).blue() < 100, true) << "placeholder kept";
    image.loader().waitForDone();
    QTRY_VERIFY(!image.loading());
    // At most one decode for the first red picture, one for the blue picture passed over and one
    // for the red picture again.
    EXPECT_LE(image.decodeCount(), 3);
    const QColor shown = image.picture().pixelColor(100, 75);
    // The picture finally shown is the red one.
    EXPECT_GT(shown.red(), 150);
    EXPECT_LT(shown.blue(), 100);
}

} // namespace
