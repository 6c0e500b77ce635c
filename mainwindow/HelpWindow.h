#pragma once

#include <QString>
#include <QWidget>

class HelpBrowser;
class QHelpEngine;
class QLineEdit;
class QTabWidget;

// The help window: the guide's contents, index and full-text search beside
// the page on display. It reads the compiled guide through the help engine
// and never writes to the catalogue.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    // collectionFile: a writable copy of the guide's collection.
    explicit HelpWindow(const QString& collectionFile, QWidget* parent = nullptr);
    ~HelpWindow() override;

    // Shows the topic of a help context number (HelpContexts::Contents for
    // the first page, with the table of contents in front).
    void showContext(int context);
    // Runs a search as if typed into the search page.
    void search(const QString& input);

    // The expression handed to the search engine. Japanese is written without
    // spaces, so each word the user types is looked for as the beginning of a
    // run of text: "読み込み" finds "読み込み" and "読み込みます".
    static QString searchExpression(const QString& input);

    QHelpEngine& engine() const { return *m_engine; }
    HelpBrowser& browser() const { return *m_browser; }
    QTabWidget& navigation() const { return *m_tabs; }
    QLineEdit& indexFilter() const { return *m_indexFilter; }

private:
    QWidget* buildContentsPage();
    QWidget* buildIndexPage();
    QWidget* buildSearchPage();
    void connectSearch();
    void runSearch(const QString& input);

    QHelpEngine* m_engine;
    QTabWidget* m_tabs = nullptr;
    HelpBrowser* m_browser = nullptr;
    QLineEdit* m_indexFilter = nullptr;
    bool m_indexed = false;
    QString m_pendingSearch;
};
