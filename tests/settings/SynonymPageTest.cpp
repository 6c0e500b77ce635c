// The page of search synonyms: groups typed one a line, checked before they
// are stored, and closed on a catalogue that cannot keep them.
#include "catalogue/SearchSynonymList.h"
#include "search/SearchSynonyms.h"
#include "tests/settings/SetteiFixture.h"

#include <QLabel>

namespace {

// SetUp is not overridden, so each test seeds the catalogue first and then calls start(), and the
// window loads the rows inserted before it.
class SynonymPageTest : public SetteiTest
{
};

TEST_F(SynonymPageTest, GroupsAreCheckedThenStoredInTheirOrder)
{
    runSql(catalogue,
           {"insert into SEARCHSYNONYM (DISPORDER, SYNONYMS) values (0, '江の島=江ノ島')"});
    start();
    show();
    clickTab(window->cxTabSSynonym);
    ASSERT_EQ(currentPage(), window->cxTabSSynonym);
    ListGrid* grid = window->StringGridSynonym;
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_EQ(window->LabelSynonymNote->text(), TFormSettei::synonymNote());
    EXPECT_EQ(gridTexts(grid), QStringList{"江の島=江ノ島"});

    // Row 0 is replaced, and the appended row 1 gets a single spelling whose editor is still open
    // when OK is pressed.
    typeIntoCell(grid, 0, QStringLiteral("由比ヶ浜 ＝ 由比ガ浜"));
    click(window->BitBtnAppendSynonym);
    typeText(grid->indexWidget(grid->currentIndex()), QStringLiteral("鎌倉"));
    // A line with one spelling is named, and nothing is stored.
    prompter.answerOk();
    QTest::mouseClick(window->BitBtnOK, Qt::LeftButton);
    // Only the warning follows the login: a group that fails the check stops OK before the
    // continue question, so no answer for it is queued.
    ASSERT_EQ(prompter.calls().size(), 2u); // the login, then the warning
    EXPECT_EQ(prompter.calls()[1].kind, PromptKind::Warning);
    EXPECT_TRUE(prompter.calls()[1].text.startsWith(QStringLiteral("2行目「鎌倉」：")))
        << prompter.calls()[1].text.toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->IsChanged);
    // The grid is left on the faulty line, row 1, and the stored rows are unchanged.
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(storedRows(catalogue, "select SYNONYMS from SEARCHSYNONYM"),
              QStringList{"江の島=江ノ島"});

    typeIntoCell(grid, 1, QStringLiteral("鎌倉=かまくら"));
    clickOk(false);
    EXPECT_EQ(
        storedRows(catalogue, "select DISPORDER, SYNONYMS from SEARCHSYNONYM order by DISPORDER"),
        (QStringList{"0|由比ヶ浜 ＝ 由比ガ浜", "1|鎌倉=かまくら"}));
    auto db = catalogue.open(QStringLiteral("SYSDBA"));
    Transaction tr(*db);
    const SearchSynonyms read = SearchSynonyms::parse(SearchSynonymList::read(*db, tr));
    EXPECT_EQ(read.apply(QStringLiteral("由比ガ浜")), QStringLiteral("由比ヶ浜"));
}

// Built by hand rather than through the fixture, so that the catalogue can be created one schema
// version below kSynonyms.
TEST(SynonymPage, IsClosedOnACatalogueThatCannotKeepSynonyms)
{
    ScriptedPrompter prompter;
    TempCatalogue catalogue(false, CatalogueVersion::kSynonyms - 1);
    PhotoDiarySession session(prompter, catalogue, QStringLiteral("SYSDBA"));
    int width = 1024;
    TFormSettei window(*session.dm, width);
    window.show();
    window.cxPageControlSettei->setCurrentWidget(window.cxTabSSynonym);
    EXPECT_FALSE(window.StringGridSynonym->isEnabled());
    EXPECT_FALSE(window.BitBtnAppendSynonym->isEnabled());
    EXPECT_EQ(window.LabelSynonymNote->text(), TFormSettei::synonymsNotKept());
    // Closing the page must raise no prompt of its own; any failures the prompter reports are
    // printed.
    EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
}

} // namespace
