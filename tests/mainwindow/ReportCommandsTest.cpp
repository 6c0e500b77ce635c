/*
 * Tests ReportCommands' print and design commands on a session over a temporary catalogue, with
 * every dialog answered in advance by a ScriptedPrompter. Each test queues answers before calling
 * BitBtnFreeInsatuClick or BitBtnFreeDesignClick: a file to pick, a cancel, or a modal result with
 * an optional callback that inspects the open dialog. It then reads back the prompts shown, the
 * template held by dm.frxRepFreeInsatu and the file name remembered in settings. Members are
 * initialised in declaration order, so the prompter and catalogue precede the session that uses
 * them, and dm precedes the commands built on it.
 */
#include "mainwindow/ReportCommands.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "report/BuiltInLayout.h"
#include "report/Report.h"
#include "report/ReportDesignerDialog.h"
#include "report/ReportPreviewDialog.h"
#include "tests/catalogue/PhotoDiarySession.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The information text the print command shows when there are no records.
const QString kNoData = QStringLiteral("表示するデータがありません。");

class ReportCommandsTest : public testing::Test
{
protected:
    ScriptedPrompter prompter;
    TempCatalogue catalogue{true};
    PhotoDiarySession session{prompter, catalogue, QStringLiteral("SYSDBA")};
    // dm and photos refer into the session and stay valid as long as it, which is declared before
    // them.
    TDTMPhotoDiary& dm = *session.dm;
    DataSet& photos = session.photos();
    // Built from dm, so it has to follow session in declaration order.
    ReportCommands commands{dm};
    // Holds written templates and exported files for the length of one test.
    QTemporaryDir dir;

    // The file the print command proposes first, in native separators as the file dialog options
    // hold it.
    QString defaultTemplate() const
    {
        return QDir::toNativeSeparators(dm.DocumentsFolder + QStringLiteral("/一覧２列.fr3"));
    }
    // The fr3Filename key of the FreePrint section; nullopt means no template has been remembered.
    std::optional<QString> rememberedTemplate() const
    {
        return dm.settings().open()->text(QStringLiteral("FreePrint"),
                                          QStringLiteral("fr3Filename"));
    }
    // Saves a report holding tpl into the temporary folder and gives its path, so a file pick can
    // be answered with a readable template.
    QString writeTemplate(const QString& name, const ReportTemplate& tpl) const
    {
        Report report;
        report.setTemplate(tpl);
        const QString path = dir.filePath(name);
        report.saveToFile(path);
        return path;
    }
    // Everything shown after the login, in order.
    std::vector<ScriptedPrompter::Call> prompts() const
    {
        // Login prompts come from opening the session, so they are dropped and index 0 is the
        // first prompt a command showed.
        std::vector<ScriptedPrompter::Call> shown;
        for (const auto& call : prompter.calls())
            if (call.kind != PromptKind::Login)
                shown.push_back(call);
        return shown;
    }
    void expectFinished() const
    {
        // Fails the test if the prompter is not finished, printing its recorded failures.
        EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    }
};

TEST_F(ReportCommandsTest, FirstPrintOffersTheDefaultTemplateAndPrintsTheBuiltInList)
{
    // A pending edit on the first record: posted before anything is asked.
    photos.first();
    photos.edit();
    session.field("TITLE")->setAsString(QStringLiteral("書き換えた題"));

    int pages = 0;
    bool controlsOff = false;
    // Answers are used in order: the file pick first, then the modal preview, whose callback runs
    // while the dialog is open.
    prompter
        .answerFile(defaultTemplate()) // does not exist: nothing is loaded
        .answerModal(QDialog::Accepted, [&](QDialog& dialog) {
            pages = dynamic_cast<ReportPreviewDialog&>(dialog).pageCount();
            // Read during the preview, while the report walks the dataset.
            controlsOff = photos.controlsDisabled();
        });
    commands.BitBtnFreeInsatuClick();
    expectFinished();

    // Browse rather than an edit state shows the pending edit was posted.
    EXPECT_EQ(photos.state(), DataSet::State::Browse);
    const auto shown = prompts();
    // Only the pick and the preview: the missing default file brings no error prompt.
    ASSERT_EQ(shown.size(), 2u);
    const FileDialogOptions& file = shown[0].file;
    EXPECT_EQ(file.title, QStringLiteral("fr3ファイルを開く"));
    EXPECT_EQ(file.folder, QDir::toNativeSeparators(dm.DocumentsFolder));
    EXPECT_EQ(file.fileName, defaultTemplate());
    ASSERT_EQ(file.filters.size(), 2u);
    EXPECT_EQ(file.filters[0].description, QStringLiteral("fr3ファイル"));
    EXPECT_EQ(file.filters[0].patterns, QStringLiteral("*.fr3"));
    EXPECT_EQ(file.filters[1].description, QStringLiteral("すべてのファイル"));
    EXPECT_EQ(file.filters[1].patterns, QStringLiteral("*.*"));
    EXPECT_EQ(file.defaultExtension, QStringLiteral("fr3"));
    EXPECT_FALSE(file.mustExist);
    EXPECT_EQ(shown[1].text, QStringLiteral("ReportPreviewDialog"));

    // The built-in list over all 20 records; the store is left as it was.
    EXPECT_EQ(pages, 2);
    // Nothing was loaded, so the built-in layout is held and no template name is stored.
    EXPECT_TRUE(dm.frxRepFreeInsatu.reportTemplate() == BuiltInLayout::create());
    EXPECT_FALSE(rememberedTemplate().has_value());

    // The report walked the records: the dataset stays open on the last one,
    // the controls are on again.
    EXPECT_TRUE(controlsOff);
    EXPECT_FALSE(photos.controlsDisabled());
    EXPECT_TRUE(photos.isActive());
    // Record 20, the last, is where the report's walk through the dataset ended.
    EXPECT_EQ(photos.recNo(), 20);
    photos.first();
    // Back on the first record, the title typed before printing is there.
    EXPECT_EQ(session.field("TITLE")->asString(), QStringLiteral("書き換えた題"));
}

TEST_F(ReportCommandsTest, ALoadedTemplateIsRememberedAndACancelledPickDesignsItAsUntitled)
{
    const ReportTemplate own = ReportTemplate::newReport(QStringLiteral("frxDBDataset1"));
    const QString path = writeTemplate(QStringLiteral("mine.fr3"), own);
    // Accepting the preview of the loaded template stores its path in settings.
    prompter.answerFile(path).answerModal(QDialog::Accepted);
    commands.BitBtnFreeInsatuClick();
    EXPECT_TRUE(dm.frxRepFreeInsatu.reportTemplate() == own);
    EXPECT_EQ(rememberedTemplate(), QDir::toNativeSeparators(path));

    // Cancelled at the next print: nothing is shown.
    prompter.answerCancel();
    commands.BitBtnFreeInsatuClick();

    // Cancelled at the design command: the designer opens on the loaded
    // template, which now saves as "untitled.fr3".
    QString designerTitle;
    bool controlsOff = false;
    // At the design command a cancelled pick does not end it: the designer still opens and is
    // answered Rejected.
    prompter.answerCancel().answerModal(QDialog::Rejected, [&](QDialog& dialog) {
        designerTitle = dialog.windowTitle();
        controlsOff = photos.controlsDisabled();
        EXPECT_NE(dynamic_cast<ReportDesignerDialog*>(&dialog), nullptr);
    });
    commands.BitBtnFreeDesignClick();
    expectFinished();

    // Only the file name changes; the held template and the remembered path stay as they were.
    EXPECT_EQ(dm.frxRepFreeInsatu.fileName(), QStringLiteral("untitled.fr3"));
    EXPECT_TRUE(designerTitle.endsWith(QStringLiteral("untitled.fr3")))
        << designerTitle.toStdString();
    EXPECT_TRUE(dm.frxRepFreeInsatu.reportTemplate() == own);
    EXPECT_EQ(rememberedTemplate(), QDir::toNativeSeparators(path));
    EXPECT_TRUE(controlsOff);
    EXPECT_FALSE(photos.controlsDisabled());

    // Each later pick started on the remembered file.
    const auto shown = prompts();
    // Pick, preview, two cancelled picks and the designer make five; the cancelled picks at
    // indices 2 and 3 start on the remembered file and its folder.
    ASSERT_EQ(shown.size(), 5u);
    for (int i : {2, 3}) {
        EXPECT_EQ(shown[i].kind, PromptKind::OpenFile);
        EXPECT_EQ(shown[i].file.fileName, QDir::toNativeSeparators(path));
        EXPECT_EQ(shown[i].file.folder, QDir::toNativeSeparators(dir.path()));
    }
}

// The user picked one file: a template that cannot be read is told and the
// command ends there, instead of going on with the template held before.
TEST_F(ReportCommandsTest, ABrokenTemplateIsToldAndEndsTheCommand)
{
    // An XML document cut off mid-element, which cannot be read as a template.
    const QString broken = writeTestFile(dir.filePath(QStringLiteral("broken.fr3")),
                                         "<?xml version=\"1.0\"?>\n<report><page>");

    prompter.answerFile(broken).answerOk();
    commands.BitBtnFreeInsatuClick();
    prompter.answerFile(broken).answerOk();
    commands.BitBtnFreeDesignClick();
    expectFinished();

    const auto shown = prompts();
    ASSERT_EQ(shown.size(), 4u);
    // Indices 1 and 3 are the errors after each pick; the path may appear with either kind of
    // separator.
    for (int i : {1, 3}) {
        EXPECT_EQ(shown[i].kind, PromptKind::Error);
        EXPECT_TRUE(shown[i].text.contains(broken) ||
                    shown[i].text.contains(QDir::toNativeSeparators(broken)))
            << shown[i].text.toStdString();
    }
    // Neither broken load replaced the built-in layout or was remembered.
    EXPECT_TRUE(dm.frxRepFreeInsatu.reportTemplate() == BuiltInLayout::create());
    EXPECT_FALSE(rememberedTemplate().has_value());
}

TEST_F(ReportCommandsTest, AFailingPostEndsThePrintBeforeAnythingIsAsked)
{
    photos.append(); // no shooting date: the post fails
    // The post throws out of the command before any prompt is shown.
    EXPECT_ANY_THROW(commands.BitBtnFreeInsatuClick());
    EXPECT_TRUE(prompts().empty());
    EXPECT_EQ(photos.state(), DataSet::State::Insert);
    // Cancels the insert so teardown does not meet a pending record.
    photos.cancel();
}

TEST_F(ReportCommandsTest, NoRecordsIsToldOnlyByThePrintCommand)
{
    // A catalogue without records, in a second session that shares the prompter.
    TempCatalogue empty;
    PhotoDiarySession other(prompter, empty, QStringLiteral("SYSDBA"));
    ReportCommands emptyCommands(*other.dm);

    prompter.answerOk();
    emptyCommands.BitBtnFreeInsatuClick();
    // The design command neither checks for records nor posts.
    prompter.answerFile(dir.filePath(QStringLiteral("none.fr3"))).answerModal(QDialog::Rejected);
    emptyCommands.BitBtnFreeDesignClick();
    expectFinished();

    const auto shown = prompts();
    // The no-data message, the pick and the designer: a missing file brings no error here either.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, PromptKind::Information);
    EXPECT_EQ(shown[0].text, kNoData);
    EXPECT_EQ(shown[1].kind, PromptKind::OpenFile);
    EXPECT_EQ(shown[2].text, QStringLiteral("ReportDesignerDialog"));
}

// Runs a poppler tool and gives its output.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // Waits up to 30 seconds; a timeout or a non-zero exit fails the test, but whatever output
    // there is is still returned.
    EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(ReportCommandsTest, TheBuiltInListOfTheDemoCatalogueExportsToPdf)
{
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    // The preview's callback starts the PDF export, whose save dialog takes the third answer, the
    // PDF path.
    prompter.answerFile(defaultTemplate())
        .answerModal(
            QDialog::Accepted,
            [](QDialog& dialog) { dynamic_cast<ReportPreviewDialog&>(dialog).exportPdf(); })
        .answerFile(pdf);
    commands.BitBtnFreeInsatuClick();
    expectFinished();

    // The preview's save dialog came through the program's prompter.
    const auto shown = prompts();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].kind, PromptKind::SaveFile);
    EXPECT_EQ(shown[2].file.defaultExtension, QStringLiteral("pdf"));
    // Offered under the template's name.
    EXPECT_EQ(QFileInfo(shown[2].file.fileName).fileName(), QStringLiteral("一覧２列.pdf"));
    ASSERT_EQ(shown[2].file.filters.size(), 1u);
    EXPECT_EQ(shown[2].file.filters[0].patterns, QStringLiteral("*.pdf"));

    // -layout keeps columns on their lines, and "-" sends the text to standard output.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
    for (const char* expected :
         {"ミルフォリオ一覧印刷", "撮影日:", "撮影地:", "テーマ:", "タイトル:", "保存先:",
          "ファイル名:", "初日の富士", "新緑の雲場池", "2024年1月2日(", "IMG_1000.JPG"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.left(1500).toStdString();
    // A page marker such as 1 / 2, blanks allowed around the slash.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("1\\s*/\\s*2"))));
    // Every shooting date-time printed whole, to its seconds, two-digit days included.
    const QRegularExpression dateTime(
        QStringLiteral("撮影日:\\s*\\d{4}年\\d{1,2}月\\d{1,2}日\\([^)]+\\) \\d{2}:\\d{2}:\\d{2}"));
    // Twenty matches, one per record.
    EXPECT_EQ(text.count(dateTime), 20) << text.toStdString();
    // pdftotext ends each page with a form feed, so two form feeds mean two pages.
    EXPECT_EQ(text.count(u'\f'), 2);
}

TEST_F(ReportCommandsTest, TheToolbarButtonsRunTheCommands)
{
    // The window connects its toolbar buttons to the commands; clicks go through the same prompts.
    TFormPhotoDiary window(dm);
    prompter.answerCancel(); // print: a cancelled pick ends it
    window.BitBtnFreeInsatu->click();
    // At design a cancelled pick still opens the designer, which is rejected.
    prompter.answerCancel().answerModal(QDialog::Rejected);
    window.BitBtnFreeDesign->click();
    expectFinished();

    const auto shown = prompts();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, PromptKind::OpenFile);
    EXPECT_EQ(shown[2].text, QStringLiteral("ReportDesignerDialog"));
}

} // namespace
