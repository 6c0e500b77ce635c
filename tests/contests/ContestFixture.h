/*
 * A test fixture for the contest features. It writes photo rows into a temporary catalogue through
 * an attachment of its own, then `open()` logs in as SYSDBA, builds the main window on that
 * session's data module and shows it. Tests insert their rows first and then call `open()`. The
 * window's contest clock is tied to the fixture's `today`, so the dates written by `insert()` and
 * the states the window works out from them use the same day. `TearDown` checks that the scripted
 * prompter was used exactly as the test planned.
 */
#pragma once

// A catalogue with photo-like pictures and contest entries, SYSDBA's data
// module on it, and the main window shown.

#include "catalogue/TDTMPhotoDiary.h"
#include "contests/ContestBoard.h"
#include "contests/ContestCommands.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "tests/catalogue/PhotoDiarySession.h"
#include "tests/support/ScenePictures.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

// The description of one row for `insert()`. The contest field decides whether the row is an
// entry: when it is empty, every contest column is written as null.
struct EntryRow
{
    QString title;       // the photo's title, and the entry title
    QString contest;     // empty: no entry
    // This is read only for entries. For example, 3 gives SIMEKIRIBI = today + 3.
    int closingIn = 0;   // days from today
    // Any negative value leaves OUBOBI null. For example, 2 gives OUBOBI = today − 2.
    int enteredAgo = -1; // days before today; -1: not entered
    QString registrant = QStringLiteral("SYSDBA");
    // An empty array is written as a null GAZOU rather than an empty blob.
    QByteArray picture = {};
    QString dirName = {};
    QString fileName = {};
};

class ContestFixture : public testing::Test
{
protected:
    // The answers are queued by each test, and `TearDown` checks them all.
    ScriptedPrompter prompter;
    TempCatalogue catalogue;
    std::unique_ptr<PhotoDiarySession> session;
    std::unique_ptr<TFormPhotoDiary> window;
    // This is taken once per test, so the inserted dates and the window's `setToday` lambda agree
    // even if the run crosses midnight.
    QDate today = QDate::currentDate();

    // A photo record, committed by SYSDBA through an attachment of its own.
    int insert(const EntryRow& row)
    {
        // This is a separate attachment from the session's. The commit below is what makes the row
        // visible to a session opened afterwards.
        auto db = catalogue.open();
        Transaction tr(*db);
        SqlStatement st(*db, tr);
        st.setSql(QStringLiteral(
            "insert into PHOTODIARY (TOUROKUID, SATUEIBI, SATUEITI, SATUEISHA, REGISTRANT, TITLE, "
            "GAZOU, DIRNAME, FILENAME, OUBOSAKUHINKA, OUBOSAKI, OUBOTHEME, OUBOTITLE, "
            "SIMEKIRIBI, OUBOBI) values (GEN_ID(GEN_PHOTODIARY_ID, 1), :SHOT, '鎌倉', '山田', "
            ":REG, :TITLE, :PIC, :DIR, :FILE, :FLAG, :CONTEST, '秋', :ETITLE, :CLOSING, "
            ":ENTERED) returning TOUROKUID"));
        // Every photo is shot 40 days before `today`, whatever the entry dates are.
        st.setParam(QStringLiteral("SHOT"), QDateTime(today.addDays(-40), QTime(9, 0)));
        st.setParam(QStringLiteral("REG"), row.registrant);
        st.setParam(QStringLiteral("TITLE"), row.title);
        st.setParam(QStringLiteral("PIC"),
                    row.picture.isEmpty() ? QVariant() : QVariant(row.picture));
        st.setParam(QStringLiteral("DIR"), row.dirName);
        st.setParam(QStringLiteral("FILE"), row.fileName);
        // For a non-entry the flag is 0 and CONTEST, ETITLE, CLOSING and ENTERED are all null. For
        // an entry, ETITLE copies the photo title.
        const bool entry = !row.contest.isEmpty();
        st.setParam(QStringLiteral("FLAG"), entry ? 1 : 0);
        st.setParam(QStringLiteral("CONTEST"), entry ? QVariant(row.contest) : QVariant());
        st.setParam(QStringLiteral("ETITLE"), entry ? QVariant(row.title) : QVariant());
        st.setParam(QStringLiteral("CLOSING"),
                    entry ? QVariant(today.addDays(row.closingIn)) : QVariant());
        st.setParam(QStringLiteral("ENTERED"), entry && row.enteredAgo >= 0
                                                   ? QVariant(today.addDays(-row.enteredAgo))
                                                   : QVariant());
        st.execute();
        // This is the TOUROKUID that the generator gave the row, read through the `returning`
        // clause.
        const int id = st.field(0).toInt();
        st.close();
        tr.commit();
        return id;
    }

    void open()
    {
        catalogue.grantAll(QStringLiteral("SATO"));
        session =
            std::make_unique<PhotoDiarySession>(prompter, catalogue, QStringLiteral("SYSDBA"));
        window = std::make_unique<TFormPhotoDiary>(*session->dm);
        // The lambda reads the member each time it is called, so a test that changes `today` also
        // moves the board's idea of the date.
        window->contests().setToday([this] { return today; });
        window->show();
        // An ASSERT inside a helper returns only from `open()`, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override
    {
        // The prompter's failure texts are joined one per line into the message.
        EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    }

    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    ContestBoard& openBoard()
    {
        // EXPECT rather than ASSERT is used here because a helper that returns a reference cannot
        // use gtest's fatal assertions.
        click(window->BitBtnOubo);
        ContestBoard* board = window->contests().board();
        EXPECT_TRUE(board && board->isVisible());
        return *board;
    }

    // This reads TOUROKUID from the session's current record.
    int currentId() { return session->field("TOUROKUID")->asInteger(); }
};
