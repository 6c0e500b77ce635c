// The main window's help: the compiled guide that the build made, each help
// context number's page in it, F1 and the "?" button through the viewer seam,
// and the help window's contents and search.

#include "catalogue/TDTMPhotoDiary.h"
#include "controls/TDBLookupCombo.h"
#include "controls/TDBReturnEdit.h"
#include "controls/TReturnEdit.h"
#include "mainwindow/HelpBrowser.h"
#include "mainwindow/HelpCollection.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/HelpContexts.h"
#include "mainwindow/HelpWindow.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "tests/catalogue/PhotoDiarySession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpContentItem>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchResult>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The folder the build wrote the compiled guide into, passed to the test as LUXNOTE_HELP_DIR.
const QString kHelpDir = QStringLiteral(LUXNOTE_HELP_DIR);

// Polls every 20 ms up to ms, thirty seconds by default. It returns a final check, so a condition
// met right at the limit still counts.
bool waitFor(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QTest::qWait(20);
    return done();
}

QString pathOf(const QUrl& url)
{
    // Drops the #fragment so that a page and an anchor within it compare equal, e.g. page.html#x
    // and page.html.
    return url.adjusted(QUrl::RemoveFragment).toString();
}

// The guide as the build left it beside the program, opened from a working
// copy as the help window opens it.
class HelpGuide : public testing::Test
{
protected:
    // Prepares the working copy of the collection once for the whole suite. contentsCreated may
    // fire before the spy exists, hence the count()>0 || wait check. Every contents entry's page
    // is collected for the tests to compare against.
    static void SetUpTestSuite()
    {
        s_work = std::make_unique<QTemporaryDir>();
        const QString collection = HelpCollection::prepare(kHelpDir, s_work->path());
        ASSERT_FALSE(collection.isEmpty()) << "no Luxnote.qch/.qhc in " << kHelpDir.toStdString();
        s_engine = std::make_unique<QHelpEngine>(collection);
        ASSERT_TRUE(s_engine->setupData()) << s_engine->error().toStdString();
        QHelpContentModel* model = s_engine->contentModel();
        QSignalSpy created(model, &QHelpContentModel::contentsCreated);
        model->createContents(QString());
        ASSERT_TRUE(created.count() > 0 || created.wait(30000));
        // Allocated here and deleted in TearDownTestSuite, then shared by HelpGuide and
        // HelpContextPage tests.
        s_tocPages = new QSet<QString>;
        for (int row = 0; row < model->rowCount(); ++row)
            collect(model->contentItemAt(model->index(row, 0)));
    }
    static void TearDownTestSuite()
    {
        delete s_tocPages;
        s_engine.reset();
        s_work.reset();
    }
    // Walks the contents tree depth first, skipping null items and recording each entry's page
    // without its fragment.
    static void collect(const QHelpContentItem* item)
    {
        if (!item)
            return;
        s_tocPages->insert(pathOf(item->url()));
        for (int i = 0; i < item->childCount(); ++i)
            collect(item->child(i));
    }

    static std::unique_ptr<QTemporaryDir> s_work;
    static std::unique_ptr<QHelpEngine> s_engine;
    static QSet<QString>* s_tocPages;
};
std::unique_ptr<QTemporaryDir> HelpGuide::s_work;
std::unique_ptr<QHelpEngine> HelpGuide::s_engine;
QSet<QString>* HelpGuide::s_tocPages = nullptr;

// Runs once per help context number and shares the suite's engine and contents set.
class HelpContextPage : public HelpGuide, public testing::WithParamInterface<int>
{
};

// Each number opens a page that is in the compiled guide, carries the anchor
// it points at, is listed in the contents, and is the page that the guide's
// own index gives for the number's identifier.
TEST_P(HelpContextPage, ResolvesToAPageOfTheContents)
{
    const int context = GetParam();
    const QUrl url = HelpContexts::url(context);
    ASSERT_TRUE(url.isValid());
    // The page must exist in the compiled guide. If the URL has an anchor, the page's HTML must
    // contain a matching id attribute.
    const QByteArray html = s_engine->fileData(url.adjusted(QUrl::RemoveFragment));
    ASSERT_FALSE(html.isEmpty()) << url.toString().toStdString();
    if (url.hasFragment()) {
        EXPECT_TRUE(html.contains("id=\"" + url.fragment().toUtf8() + "\""))
            << url.toString().toStdString();
    }
    EXPECT_TRUE(s_tocPages->contains(pathOf(url))) << url.toString().toStdString();
    // Contents has no identifier of its own. Every other number must map to exactly one document
    // whose URL, fragment included, equals the one HelpContexts gives.
    if (context != HelpContexts::Contents) {
        const QList<QHelpLink> links =
            s_engine->documentsForIdentifier(HelpContexts::identifier(context));
        ASSERT_EQ(links.size(), 1);
        EXPECT_EQ(links.first().url, url);
    }
}

// The parameters are every number from HelpContexts::numbers plus Contents, and each test is named
// Context followed by its number.
INSTANTIATE_TEST_SUITE_P(EveryNumber, HelpContextPage, testing::ValuesIn([] {
                             QList<int> all = HelpContexts::numbers();
                             all << HelpContexts::Contents;
                             return std::vector<int>(all.begin(), all.end());
                         }()),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Context" + std::to_string(info.param);
                         });

TEST_F(HelpGuide, EveryPageIsReachableFromTheContents)
{
    // Every HTML page in the help namespace must be listed in the contents. At least 20 pages are
    // required, so a nearly empty guide fails.
    const QList<QUrl> pages =
        s_engine->files(HelpContexts::helpNamespace(), QString(), QStringLiteral("html"));
    ASSERT_GE(pages.size(), 20);
    for (const QUrl& page : pages)
        EXPECT_TRUE(s_tocPages->contains(pathOf(page))) << page.toString().toStdString();
}

// Members are built in declaration order: catalogue, prompter, the logged-in session, the window,
// then the installed commands.
class HelpCommandsTest : public testing::Test
{
protected:
    TempCatalogue catalogue{true};
    ScriptedPrompter prompter;
    std::unique_ptr<PhotoDiarySession> session =
        std::make_unique<PhotoDiarySession>(prompter, catalogue, QStringLiteral("SYSDBA"));
    TFormPhotoDiary window{*session->dm};
    HelpCommands& help = HelpCommands::install(window);
    QList<int> shown;

    void SetUp() override
    {
        // Replaces the viewer with a recorder, so shown lists each context number that F1 or the ?
        // button asked for.
        help.setViewer([this](int context) { shown << context; });
        window.show();
        // The window is made active because the F1 key reaches the window's controls only while it
        // is active.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void pressF1On(QWidget* widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        // The key goes to whatever widget actually took the focus, which can differ from the
        // widget asked.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, Qt::Key_F1);
    }
};

// F1 opens the focused control's own topic or, for a control without one,
// the topic of the first parent that has one, the window's at the end.
TEST_F(HelpCommandsTest, F1OpensTheTopicOfTheFocusedControl)
{
    struct Row
    {
        const char* name;
        QWidget* control;
        int context;
    };
    // Fallback examples: DBEdit1 has no topic of its own and gets CardAndList from its page
    // control. SButtonVersion falls through to the window's MainWindow topic.
    const Row rows[] = {
        {"title field", window.DBEdit4, HelpContexts::Title},
        {"theme box", window.cxDBLookupComboTheme, HelpContexts::Theme},
        {"keyword box", window.cxDBLookupComboKeyword, HelpContexts::Keyword},
        {"place field, in the page control", window.DBEdit1, HelpContexts::CardAndList},
        {"selection title, in the condition panel", window.EditTitle, HelpContexts::Selection},
        {"record command", window.SpBtnAppend, HelpContexts::RecordCommands},
        {"help button", window.SBHelp, HelpContexts::Help},
        {"version button, on the window itself", window.SButtonVersion, HelpContexts::MainWindow},
    };
    window.RadioSitei->click(); // the condition panel takes the focus only when enabled
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        shown.clear();
        pressF1On(row.control);
        EXPECT_EQ(shown, QList<int>{row.context});
    }
}

TEST_F(HelpCommandsTest, TheQuestionMarkButtonOpensTheContents)
{
    // The ? button shows the contents. A second install returns the same object, and F1 still
    // records one context, not two.
    QTest::mouseClick(window.SBHelp, Qt::LeftButton);
    EXPECT_EQ(shown, QList<int>{HelpContexts::Contents});
    // Installing again gives the same commands: one viewer, one shortcut.
    EXPECT_EQ(&HelpCommands::install(window), &help);
    shown.clear();
    pressF1On(window.DBEdit4);
    EXPECT_EQ(shown, QList<int>{HelpContexts::Title});
    EXPECT_TRUE(prompter.finished());
}

TEST_F(HelpCommandsTest, F1ShowsTheTopicInTheHelpWindow)
{
    QTemporaryDir work;
    help.setHelpFolders(kHelpDir, work.path());
    // An empty viewer makes the commands use the real help window. F1 on the title field opens it
    // at the Title page with that topic's text.
    help.setViewer({}); // the program's own viewer: the help window, not modal
    pressF1On(window.DBEdit4);
    HelpWindow* helpWindow = help.helpWindow();
    ASSERT_NE(helpWindow, nullptr);
    EXPECT_TRUE(helpWindow->isVisible());
    EXPECT_EQ(helpWindow->browser().source(), HelpContexts::url(HelpContexts::Title));
    EXPECT_TRUE(helpWindow->browser().toPlainText().contains(QStringLiteral("写真の記録の入力")));

    // Clicking ? again reuses the same help window, moving it to the contents page and the first
    // navigation index.
    QTest::mouseClick(window.SBHelp, Qt::LeftButton);
    EXPECT_EQ(help.helpWindow(), helpWindow);
    EXPECT_EQ(helpWindow->browser().source(), HelpContexts::url(HelpContexts::Contents));
    EXPECT_EQ(helpWindow->navigation().currentIndex(), 0);
    EXPECT_TRUE(prompter.finished());
}

TEST_F(HelpCommandsTest, AMissingGuideIsReported)
{
    QTemporaryDir empty;
    HelpCommands& commands = HelpCommands::install(window);
    // Both folders are empty, so no guide can be found. The warning is answered, and its text must
    // start with the not-found sentence.
    commands.setHelpFolders(empty.path(), empty.path());
    commands.setViewer({});
    prompter.answerOk();
    QTest::mouseClick(window.SBHelp, Qt::LeftButton);
    // Two calls are expected: the session's login prompt, then the warning.
    ASSERT_EQ(prompter.calls().size(), 2u); // the login, then the warning
    EXPECT_TRUE(prompter.calls().back().text.startsWith(
        QStringLiteral("ヘルプファイルが見つかりません。")));
    EXPECT_EQ(commands.helpWindow(), nullptr);
}

// Japanese is written without spaces: a word is looked for as the start of
// a run of text, and whatever the user types stays a plain word.
TEST(HelpSearchExpression, EachWordBecomesAQuotedPrefix)
{
    // Traced cases: a full-width space separates words like a normal one. An embedded quote is
    // doubled. OR and -c stay quoted plain words, and the trailing * of OR* is dropped. A lone *
    // gives an empty expression.
    EXPECT_EQ(HelpWindow::searchExpression(QStringLiteral("読み込み")),
              QStringLiteral("\"読み込み\"*"));
    EXPECT_EQ(HelpWindow::searchExpression(QStringLiteral(" 写真\u3000印刷  ")),
              QStringLiteral("\"写真\"* \"印刷\"*"));
    EXPECT_EQ(HelpWindow::searchExpression(QStringLiteral("a\"b OR* -c")),
              QStringLiteral("\"a\"\"b\"* \"OR\"* \"-c\"*"));
    EXPECT_EQ(HelpWindow::searchExpression(QStringLiteral(" * ")), QString());
}

TEST(HelpWindowSearch, FindsThePagesOfTypedWords)
{
    QTemporaryDir work;
    const QString collection = HelpCollection::prepare(kHelpDir, work.path());
    ASSERT_FALSE(collection.isEmpty());
    // Search runs in a real help window on a fresh working copy, so it does not touch the suite's
    // engine.
    HelpWindow window(collection);
    window.show();
    QHelpSearchEngine* search = window.engine().searchEngine();
    struct Row
    {
        const char* typed;
        const char* page;
    };
    const Row rows[] = {
        {"読み込み", "import.html"},
        {"インポート", "import.html"},
        {"接続テスト", "settings-database.html"},
        {"応募 締切日", "contest.html"},
        {"wardenix", "wardenix.html"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        // The spy is created before the search starts, so a finish signalled during search() is
        // not missed.
        QSignalSpy finished(search, &QHelpSearchEngine::searchingFinished);
        window.search(QString::fromUtf8(row.typed));
        ASSERT_TRUE(waitFor([&] { return finished.count() > 0; }));
        QStringList found;
        for (const QHelpSearchResult& result :
             search->searchResults(0, search->searchResultCount()))
            found << result.url().fileName();
        // Each typed text must return its page among the results, in katakana, with two words, or
        // in Latin letters.
        EXPECT_TRUE(found.contains(QString::fromLatin1(row.page)))
            << found.join(u' ').toStdString();
    }
    // After searching, the help window's navigation must be at index 2.
    EXPECT_EQ(window.navigation().currentIndex(), 2);
}

} // namespace
