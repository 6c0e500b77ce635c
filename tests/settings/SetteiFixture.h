#pragma once

// A settings window on a fresh catalogue, logged in through the scripted
// prompter, and the user's input on its real widgets.

#include "catalogue/SettingsKeys.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "settings/ListGrid.h"
#include "settings/TFormSettei.h"
#include "tests/catalogue/PhotoDiarySession.h"
#include "tests/support/OwnTransaction.h"
#include "tests/support/UserInput.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

// SQL run as SYSDBA in one transaction of its own.
inline void runSql(const TempCatalogue& catalogue, const QStringList& statements)
{
    runInOwnTransaction(*catalogue.open(), statements);
}

// The committed rows of a select as "col1|col2|...", one string a row.
inline QStringList storedRows(const TempCatalogue& catalogue, const QString& select)
{
    auto db = catalogue.open();
    Transaction tr(*db);
    SqlStatement st(*db, tr);
    st.setSql(select);
    st.execute();
    QStringList rows;
    while (st.next()) {
        QStringList cells;
        for (int c = 0; c < st.fieldCount(); ++c)
            cells << st.field(c).toString();
        rows << cells.join(u'|');
    }
    st.close();
    tr.commit();
    return rows;
}

inline QStringList storedThemes(const TempCatalogue& catalogue)
{
    return storedRows(catalogue,
                      QStringLiteral("select DISPORDER, THEME from THEME order by DISPORDER"));
}

class SetteiTest : public testing::Test
{
protected:
    ScriptedPrompter prompter;
    TempCatalogue catalogue;
    std::unique_ptr<PhotoDiarySession> session;
    int destWidth = 1024;
    std::unique_ptr<TFormSettei> window;

    // Logs in and creates the window, as the start sequence does.
    void start(const QString& login = QStringLiteral("SYSDBA"))
    {
        session = std::make_unique<PhotoDiarySession>(prompter, catalogue, login);
        window = std::make_unique<TFormSettei>(*session->dm, destWidth);
    }
    TDTMPhotoDiary& dm() const { return *session->dm; }

    void show()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void clickTab(QWidget* page)
    {
        QTabBar* bar = window->cxPageControlSettei->tabBar();
        const int index = window->cxPageControlSettei->indexOf(page);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    QWidget* currentPage() const { return window->cxPageControlSettei->currentWidget(); }
    // OK, answering the question whether to go on with other settings.
    void clickOk(bool goOn)
    {
        goOn ? prompter.answerYes() : prompter.answerNo();
        QTest::mouseClick(window->BitBtnOK, Qt::LeftButton);
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // A click on the cell (unless it is current), F2, then its text
    // replaced as typed and Return.
    void typeIntoCell(ListGrid* grid, int row, const QString& text)
    {
        if (row != grid->currentRow()) {
            const QRect cell = grid->visualRect(grid->model()->index(row, 0));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        }
        grid->setFocus();
        if (!grid->indexWidget(grid->currentIndex()))
            QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
        ASSERT_TRUE(editor) << "no cell editor open";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor hands its text over queued
    }
    static QStringList gridTexts(ListGrid* grid)
    {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            texts << grid->textAt(r);
        return texts;
    }

    std::optional<QString> stored(const SettingsKey& key) const
    {
        return dm().settings().open()->text(key.section, key.name);
    }
    void expectPrompts(const QStringList& texts) { expectPromptTexts(prompter, texts); }
};
