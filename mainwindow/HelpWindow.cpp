/*
 * Builds the help window around one QHelpEngine: the engine's contents, index and search widgets
 * sit in tabs on the left of a splitter, and a HelpBrowser sits on the right. Each navigation
 * widget's activation signal sets the browser's source. Full-text search waits for indexing: the
 * constructor starts a reindex, a query made earlier is held in a single pending slot, and it runs
 * when indexingFinished arrives. Typed input is rewritten into quoted prefix terms before it
 * reaches the engine.
 */
#include "mainwindow/HelpWindow.h"

#include "mainwindow/HelpBrowser.h"
#include "mainwindow/HelpContexts.h"

#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

HelpWindow::HelpWindow(const QString& collectionFile, QWidget* parent)
    : QWidget(parent, Qt::Window), m_engine(new QHelpEngine(collectionFile, this))
{
    setWindowTitle(QStringLiteral("ルクスノート　ヘルプ"));
    resize(980, 680);
    m_engine->setupData();

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    // The tab order matters: showContext selects index 0 for the contents and search selects index
    // 2.
    m_tabs = new QTabWidget(splitter);
    m_tabs->addTab(buildContentsPage(), QStringLiteral("目次"));
    m_tabs->addTab(buildIndexPage(), QStringLiteral("索引"));
    m_tabs->addTab(buildSearchPage(), QStringLiteral("検索"));
    // The browser is given the engine so that qthelp pages and pictures are read from the compiled
    // guide.
    m_browser = new HelpBrowser(*m_engine, splitter);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    // Only the browser (splitter index 1) grows when the window is resized; the navigation keeps
    // its width.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({280, 700});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    connect(m_engine->contentWidget(), &QHelpContentWidget::linkActivated, m_browser,
            [this](const QUrl& url) { m_browser->setSource(url); });
    connect(m_engine->indexWidget(), &QHelpIndexWidget::documentActivated, m_browser,
            [this](const QHelpLink& link, const QString&) { m_browser->setSource(link.url); });
    connect(m_engine->indexWidget(), &QHelpIndexWidget::documentsActivated, m_browser,
            [this](const QList<QHelpLink>& links, const QString&) {
                // When one keyword leads to several documents, the first is shown.
                if (!links.isEmpty())
                    m_browser->setSource(links.constFirst().url);
            });
    connectSearch();
}

HelpWindow::~HelpWindow() = default;

QWidget* HelpWindow::buildContentsPage()
{
    QHelpContentWidget* contents = m_engine->contentWidget();
    contents->setHeaderHidden(true);
    // The chapters are shown open, so the first look finds every topic.
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, contents,
            [contents] { contents->expandToDepth(0); });
    return contents;
}

QWidget* HelpWindow::buildIndexPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("探す語:"), page));
    m_indexFilter = new QLineEdit(page);
    layout->addWidget(m_indexFilter);
    QHelpIndexWidget* index = m_engine->indexWidget();
    layout->addWidget(index, 1);
    // The index narrows as each character is typed; Return opens the current item.
    connect(m_indexFilter, &QLineEdit::textChanged, index,
            [index](const QString& text) { index->filterIndices(text); });
    connect(m_indexFilter, &QLineEdit::returnPressed, index,
            &QHelpIndexWidget::activateCurrentItem);
    return page;
}

QWidget* HelpWindow::buildSearchPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 4, 0, 0);
    QHelpSearchEngine* searchEngine = m_engine->searchEngine();
    layout->addWidget(searchEngine->queryWidget());
    layout->addWidget(searchEngine->resultWidget(), 1);
    return page;
}

void HelpWindow::connectSearch()
{
    QHelpSearchEngine* searchEngine = m_engine->searchEngine();
    connect(searchEngine->queryWidget(), &QHelpSearchQueryWidget::search, this,
            [this, searchEngine] { runSearch(searchEngine->queryWidget()->searchInput()); });
    connect(searchEngine->resultWidget(), &QHelpSearchResultWidget::requestShowLink, m_browser,
            [this](const QUrl& url) { m_browser->setSource(url); });
    // A search asked for before the index is ready runs once it is.
    connect(searchEngine, &QHelpSearchEngine::indexingFinished, this, [this] {
        // The flag is set before the pending search runs; otherwise runSearch would only store the
        // search again.
        m_indexed = true;
        if (!m_pendingSearch.isEmpty())
            runSearch(std::exchange(m_pendingSearch, QString()));
    });
    // Every new window starts indexing afresh.
    searchEngine->reindexDocumentation();
}

void HelpWindow::showContext(int context)
{
    const QUrl url = HelpContexts::url(context);
    // Contents (0) maps to index.html and also brings the contents tab to the front. A number
    // without a page leaves the current page and only shows the window.
    if (context == HelpContexts::Contents)
        m_tabs->setCurrentIndex(0);
    if (url.isValid())
        m_browser->setSource(url);
    show();
    raise();
    activateWindow();
}

void HelpWindow::search(const QString& input)
{
    // Index 2 is the search page, the third tab added in the constructor.
    m_tabs->setCurrentIndex(2);
    m_engine->searchEngine()->queryWidget()->setSearchInput(input);
    runSearch(input);
}

void HelpWindow::runSearch(const QString& input)
{
    if (!m_indexed) {
        // Only the latest request is kept; a newer one overwrites an earlier pending one.
        m_pendingSearch = input;
        return;
    }
    const QString expression = searchExpression(input);
    // Input made only of blanks or asterisks gives an empty expression, and no search is started.
    if (!expression.isEmpty())
        m_engine->searchEngine()->search(expression);
}

QString HelpWindow::searchExpression(const QString& input)
{
    // Ideographic spaces separate words as well as ASCII ones.
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x{3000}]+"));
    QStringList words;
    // Example: the input foo* "bar" splits into foo* and "bar", which become "foo"* and
    // """bar"""*, joined with one space.
    for (QString word : input.split(blanks, Qt::SkipEmptyParts)) {
        word.remove(QLatin1Char('*'));
        // Embedded double quotes are doubled so that they stay inside the quoted term. Asterisks
        // are removed first, so the user cannot add wildcards of their own.
        word.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        if (!word.isEmpty())
            words << QLatin1Char('"') + word + QStringLiteral("\"*");
    }
    return words.join(QLatin1Char(' '));
}
