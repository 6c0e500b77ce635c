// フォルダから読み込む through the main window: the values dialog, the
// progress window with 中止, the report window with its CSV and the records
// it shows, and a folder dropped on the list.
#include "catalogue/TDTMPhotoDiary.h"
#include "importing/FolderImport.h"
#include "importing/FolderImportDialog.h"
#include "importing/FolderImportProgress.h"
#include "importing/ImportReportWindow.h"
#include "mainwindow/FolderImportCommand.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "settings/TFormGazouSize.h"
#include "tests/catalogue/PhotoDiarySession.h"
#include "tests/importing/ImportFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Lets the event loop run until `done`, at most a minute.
bool waitFor(const std::function<bool()>& done)
{
    // Polls every 20 ms with QTest::qWait so the event loop keeps delivering the import's signals.
    // It returns a final check of done, so a condition met right at the minute still counts.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 60000)
        QTest::qWait(20);
    return done();
}

// Holds a catalogue, a prepared import folder, a session logged in as SYSDBA and the main window,
// with a size window attached before the window is shown.
class FolderImportWindowTest : public testing::Test
{
protected:
    ScriptedPrompter prompter;
    TempCatalogue catalogue;
    ImportFolder folder;
    std::unique_ptr<PhotoDiarySession> session;
    std::unique_ptr<TFormPhotoDiary> window;

    void SetUp() override
    {
        session =
            std::make_unique<PhotoDiarySession>(prompter, catalogue, QStringLiteral("SYSDBA"));
        window = std::make_unique<TFormPhotoDiary>(*session->dm);
        window->setImageSizeWindow(
            *new TFormGazouSize(session->dm->settings(), window->DestWidth, window.get()));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    }

    // The dialog answered: the folder chosen through 参照..., a theme typed, 読み込む.
    void answerDialog()
    {
        // Queues one modal answer. OK must start disabled until a folder is chosen. The file
        // answer is queued before 参照... is clicked, because that click opens the folder prompt.
        // Subfolders are ticked by default, and the theme outing is checked later on the imported
        // records.
        prompter.answerModal([this](QDialog& dialog) {
            auto& d = static_cast<FolderImportDialog&>(dialog);
            EXPECT_FALSE(d.BtnOK->isEnabled());
            prompter.answerFile(folder.folder());
            QTest::mouseClick(d.BtnFolder, Qt::LeftButton);
            EXPECT_TRUE(d.CheckSubfolders->isChecked());
            QTest::keyClicks(d.ComboTheme->lineEdit(), QStringLiteral("outing"));
            QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        });
    }
    // The report window exists only when the import has ended, so this polls for it. On timeout it
    // returns null, which each caller asserts against.
    ImportReportWindow* waitForReport()
    {
        FolderImportCommand& command = window->folderImport();
        EXPECT_TRUE(waitFor([&] { return command.reportWindow() != nullptr; }));
        return command.reportWindow();
    }
};

TEST_F(FolderImportWindowTest, ImportsTheFolderAndReportsIt)
{
    answerDialog();
    QTest::mouseClick(window->BtnLoadFolder, Qt::LeftButton);
    // The click returns at once: the progress window shows while the work goes on.
    FolderImportProgress* progress = window->folderImport().progressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(window->folderImport().isRunning());
    QStringList counts;
    // One label text is collected per progressed step, so the test expects exactly one step per
    // file, all emitted after this connection.
    QObject::connect(window->folderImport().import(), &FolderImport::progressed, progress,
                     [&](const FolderImport::Step&) { counts << progress->LabelCount->text(); });

    ImportReportWindow* report = waitForReport();
    ASSERT_NE(report, nullptr);
    const int files = int(folder.expected().size());
    EXPECT_EQ(counts.size(), files);
    // With five files, for example, the last label reads 5 / 5 枚.
    EXPECT_EQ(counts.constLast(), QStringLiteral("%1 / %1 枚").arg(files));
    EXPECT_EQ(report->GridReport->rowCount(), files);
    EXPECT_TRUE(report->LabelSummary->text().contains(QStringLiteral("読み込めません 3")));

    // The save path is answered before the click, and the prompt must open in the user's Documents
    // folder.
    const QString csvPath = folder.path(QStringLiteral("report.csv"));
    prompter.answerFile(csvPath);
    QTest::mouseClick(report->BtnSaveCsv, Qt::LeftButton);
    EXPECT_EQ(prompter.calls().back().file.folder,
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().startsWith("\xEF\xBB\xBF"));

    QTest::mouseClick(report->BtnShowImported, Qt::LeftButton);
    // 読み込んだ写真を表示 selects exactly the importable files, and the current record carries the theme
    // typed in the dialog.
    EXPECT_EQ(session->photos().recordCount(), folder.importable());
    EXPECT_EQ(session->field("THEME")->asString(), QStringLiteral("outing"));
}

TEST_F(FolderImportWindowTest, StopEndsAfterThePhotoInHandAndTheNextRunGoesOn)
{
    answerDialog();
    QTest::mouseClick(window->BtnLoadFolder, Qt::LeftButton);
    FolderImportProgress* progress = window->folderImport().progressWindow();
    ASSERT_NE(progress, nullptr);
    bool clicked = false;
    QObject::connect(window->folderImport().import(), &FolderImport::progressed, progress,
                     [&](const FolderImport::Step& step) {
                         // On the second step the handler clicks 中止 from inside the signal;
                         // clicked makes sure this happens once. The report then lists only the
                         // two photos handled, so nothing after the photo in hand is imported.
                         if (step.done == 2 && !clicked) {
                             clicked = true;
                             QTest::mouseClick(progress->BtnStop, Qt::LeftButton);
                         }
                     });
    ImportReportWindow* report = waitForReport();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->GridReport->rowCount(), 2);
    EXPECT_TRUE(report->LabelSummary->text().contains(QStringLiteral("中止")));
    QTest::mouseClick(report->BtnClose, Qt::LeftButton);

    // A second run reports every file again, yet the catalogue holds each importable photo once,
    // so the two stored in the stopped run are not stored twice.
    answerDialog();
    QTest::mouseClick(window->BtnLoadFolder, Qt::LeftButton);
    report = waitForReport();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->GridReport->rowCount(), int(folder.expected().size()));
    EXPECT_EQ(
        CatalogueRows::value(catalogue, QStringLiteral("select count(*) from PHOTODIARY")).toInt(),
        folder.importable());
}

TEST_F(FolderImportWindowTest, AFolderDroppedOnTheListOpensTheDialogWithIt)
{
    // The dropped folder must appear in the dialog's path box with native separators and OK
    // enabled. Cancel closes it, so no import is started.
    prompter.answerModal([this](QDialog& dialog) {
        auto& d = static_cast<FolderImportDialog&>(dialog);
        EXPECT_EQ(d.EditFolder->text(), QDir::toNativeSeparators(folder.folder()));
        EXPECT_TRUE(d.BtnOK->isEnabled());
        QTest::mouseClick(d.BtnCancel, Qt::LeftButton);
    });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder.folder())});
    QWidget* target = window->cxTabSheetList;
    const QPoint at = target->rect().center();
    // The enter event is sent before the drop, as in a real drag, so the list's drag handling runs
    // in its usual order.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
    EXPECT_EQ(window->folderImport().import(), nullptr);
}

// A photo imported alone and posted is a file the folder import passes over.
TEST_F(FolderImportWindowTest, AFileImportedAloneIsPassedOverLater)
{
    // One photo is imported through the single-file command and posted, and its TOUROKUID is kept
    // for the report check.
    const QString single = folder.path(QStringLiteral("a/IMG_0002.jpg"));
    prompter.answerFile(single);
    prompter.answerModal(QDialog::Accepted);
    QTest::mouseClick(window->BtnLoadImageFile, Qt::LeftButton);
    QTest::mouseClick(window->SpBtnPost, Qt::LeftButton);
    ASSERT_EQ(session->photos().state(), DataSet::State::Browse);
    const int id = session->field("TOUROKUID")->asInteger();

    answerDialog();
    QTest::mouseClick(window->BtnLoadFolder, Qt::LeftButton);
    ImportReportWindow* report = waitForReport();
    ASSERT_NE(report, nullptr);
    const QString shown = QDir::toNativeSeparators(single);
    bool found = false;
    // Finds the report row for that file by its native path. The row must say AlreadyStored and
    // give the stored record's id in the third column.
    for (int r = 0; r < report->GridReport->rowCount(); ++r) {
        if (report->GridReport->item(r, 0)->text() != shown)
            continue;
        found = true;
        EXPECT_EQ(report->GridReport->item(r, 1)->text(),
                  ImportReport::outcomeText(ImportReport::Outcome::AlreadyStored));
        EXPECT_EQ(report->GridReport->item(r, 2)->text(), QString::number(id));
    }
    EXPECT_TRUE(found);
}

} // namespace
