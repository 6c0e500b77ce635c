#include "catalogue/CatalogueVersion.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "settings/CatalogueSwitch.h"
#include "tests/catalogue/PhotoDiarySession.h"

#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

bool noticeShown(const TFormPhotoDiary& window)
{
    return window.statusBar()->isVisible() && !window.LabelCatalogueNotice->text().isEmpty();
}

// SYSDBA, who can upgrade, is told in the status line, without a box; other
// users and a catalogue at the newest version show no status line.
TEST(CatalogueNotice, OnlySysdbaIsToldOfAnOlderCatalogue)
{
    struct Row
    {
        const char* name;
        int version;
        QString user;
        bool told;
    };
    const Row table[] = {
        {"older, SYSDBA", CatalogueVersion::kFirst, QStringLiteral("SYSDBA"), true},
        {"newest, SYSDBA", CatalogueVersion::kNewest, QStringLiteral("SYSDBA"), false},
        {"older, a member", CatalogueVersion::kFirst, QStringLiteral("sato"), false},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        TempCatalogue catalogue(true, row.version);
        ScriptedPrompter prompter;
        PhotoDiarySession session(prompter, catalogue, row.user);
        EXPECT_EQ(session.dm->catalogueVersion(), row.version);
        TFormPhotoDiary window(*session.dm);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(noticeShown(window), row.told);
        if (row.told) {
            const QString text = window.LabelCatalogueNotice->text();
            EXPECT_TRUE(text.contains(QStringLiteral("バージョン%1").arg(row.version)) &&
                        text.contains(QStringLiteral("luxnote-catalogue --upgrade")))
                << text.toStdString();
        }
        expectPromptTexts(prompter, {});
    }
}

// Every connection tells about its own catalogue: a switch to one made for a
// newer program warns once and works on it, and connecting to the older one
// again brings the notice back.
TEST(CatalogueNotice, EachConnectionTellsAboutItsOwnCatalogue)
{
    TempCatalogue older(true, CatalogueVersion::kFirst);
    TempCatalogue newer(true);
    const int future = CatalogueVersion::kNewest + 1;
    CatalogueRows::execute(newer,
                           QStringLiteral("update CATALOGUE_VERSION set VERSION = %1").arg(future));
    ScriptedPrompter prompter;
    PhotoDiarySession session(prompter, older, QStringLiteral("SYSDBA"));
    TFormPhotoDiary window(*session.dm);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(noticeShown(window));

    prompter.answerLogin(QStringLiteral("SYSDBA"), QString()).answerOk();
    CatalogueSwitch(*session.dm).switchTo(newer.path());
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Warning);
    EXPECT_EQ(prompter.calls().back().text, CatalogueVersion::newerWarning(future));
    EXPECT_EQ(session.dm->catalogueVersion(), future);
    EXPECT_FALSE(noticeShown(window));
    EXPECT_EQ(window.LabelRecNo->text(), QStringLiteral("1 / 20"));

    // The settings still name the older catalogue.
    prompter.answerLogin(QStringLiteral("SYSDBA"), QString());
    ASSERT_TRUE(session.dm->reconnect());
    EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Login);
    EXPECT_TRUE(noticeShown(window));
}

} // namespace
