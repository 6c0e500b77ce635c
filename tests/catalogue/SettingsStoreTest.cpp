/*
 * Tests the settings store and the repair of settings files. SettingsStoreTest points QSettings'
 * per-user paths at a temporary folder, so each test starts with no stored values. Table-driven
 * rows check typed reads against their defaults and check which single lines the repair drops. The
 * remaining tests cover writing every value as text under the program's name, how sessions end,
 * and the one warning shown for a dropped line. The last test connects a catalogue whose settings
 * file holds a bad line.
 */
#include "catalogue/SettingsStore.h"
#include "catalogue/SettingsFileRepair.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "tests/support/TempCatalogue.h"
#include "tests/support/TestFiles.h"
#include "ui/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <variant>

namespace {
// Points the per-user native settings location at a fresh temporary folder,
// so the tests never see or touch the real user's settings.
class SettingsStoreTest : public testing::Test
{
protected:
    // An ASSERT in SetUp stops the test before it runs if the temporary folder could not be made.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Both the native and the INI user paths are redirected, so a store opened in either
        // format lands under the temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }
    QString path() const { return m_dir.path(); }

private:
    // QTemporaryDir removes the folder when the fixture is destroyed, so no test sees another
    // test's files.
    QTemporaryDir m_dir;
};

// Passed to fr3Filename, it becomes the base of that key's default path, for example Docs +
// "/一覧２列.fr3".
const QString Docs = QStringLiteral("/home/u/Documents/LuxnoteV3");

// One reading case. The alternative held in expected must match key.kind, because the test takes
// it out with std::get, which throws bad_variant_access on a mismatch.
struct ReadRow
{
    const char* name;
    SettingsKey key;
    std::optional<QString> stored; // nothing: the value is missing
    std::variant<QString, int, bool> expected;
};

// gtest uses this overload to print a parameter in failure messages, so a failing row is shown
// only by its name.
void PrintTo(const ReadRow& row, std::ostream* out)
{
    *out << row.name;
}

class SettingsReading : public SettingsStoreTest, public testing::WithParamInterface<ReadRow>
{
};

// A Boolean key whose default is "0". SiteiSize defaults to true, so this key shows the rules with
// a false default.
SettingsKey boolDefaultFalse()
{
    return {QStringLiteral("GazouSize"), QStringLiteral("Flag"), SettingsKind::Boolean,
            QStringLiteral("0")};
}
} // namespace

TEST_P(SettingsReading, FollowsTheReadingRules)
{
    const ReadRow& row = GetParam();
    SettingsStore store(QStringLiteral("Luxnote"));
    // Rows with nothing stored write nothing, so the read meets a missing key. Stored values go
    // through setText whatever the key's kind, so integers and booleans are parsed from raw text.
    if (row.stored) {
        auto settings = store.open();
        settings->setText(row.key.section, row.key.name, *row.stored);
        // The value is written in one session, which is closed before a fresh session reads it.
        settings->close();
    }
    auto settings = store.open();
    // The reader matching the key's kind is used. An integer key read with readString would not
    // test the parsing rules.
    switch (row.key.kind) {
    case SettingsKind::Text:
        EXPECT_EQ(settings->readString(row.key), std::get<QString>(row.expected));
        break;
    case SettingsKind::Integer:
        EXPECT_EQ(settings->readInteger(row.key), std::get<int>(row.expected));
        break;
    case SettingsKind::Boolean:
        EXPECT_EQ(settings->readBool(row.key), std::get<bool>(row.expected));
        break;
    }
}

// The rows show the rules. A missing value gives the key's default. Stored empty text stays empty,
// while an empty integer takes the default. Integers accept only plain decimal within int range,
// so "0x20", "800px", full-width digits and "99999999999" all give 1024. For booleans, 0 is false
// and any other number is true, so 2 and -1 give true. Non-numeric text takes the default.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsReading,
    testing::Values(
        ReadRow{"EmptyUserName", SettingsKeys::userName(), {}, QStringLiteral("SYSDBA")},
        ReadRow{"EmptyDatabaseName",
                SettingsKeys::databaseName(),
                {},
                QStringLiteral("localhost:/var/lib/firebird/3.0/data/LuxnoteV3/MilfolioV3.fdb")},
        ReadRow{"EmptyDestWidth", SettingsKeys::destWidth(), {}, 1024},
        ReadRow{"EmptySiteiSize", SettingsKeys::siteiSize(), {}, true},
        ReadRow{"EmptyFr3Filename",
                SettingsKeys::fr3Filename(Docs),
                {},
                Docs + QStringLiteral("/一覧２列.fr3")},
        ReadRow{"ExistingEmptyTextStaysEmpty", SettingsKeys::userName(), QString(""), QString()},
        ReadRow{"StoredText", SettingsKeys::databaseName(), QStringLiteral("srv:/d/写真.fdb"),
                QStringLiteral("srv:/d/写真.fdb")},
        ReadRow{"TextWithComma", SettingsKeys::databaseName(), QStringLiteral("a, b"),
                QStringLiteral("a, b")},
        ReadRow{"DecimalWidth", SettingsKeys::destWidth(), QStringLiteral("800"), 800},
        ReadRow{"NegativeWidth", SettingsKeys::destWidth(), QStringLiteral("-5"), -5},
        ReadRow{"NonNumericWidth", SettingsKeys::destWidth(), QStringLiteral("abc"), 1024},
        ReadRow{"EmptyWidth", SettingsKeys::destWidth(), QString(""), 1024},
        ReadRow{"TrailingTextWidth", SettingsKeys::destWidth(), QStringLiteral("800px"), 1024},
        ReadRow{"HexWidth", SettingsKeys::destWidth(), QStringLiteral("0x20"), 1024},
        ReadRow{"FullWidthDigitsWidth", SettingsKeys::destWidth(), QStringLiteral("８００"), 1024},
        ReadRow{"OverflowWidth", SettingsKeys::destWidth(), QStringLiteral("99999999999"), 1024},
        ReadRow{"BoolZero", SettingsKeys::siteiSize(), QStringLiteral("0"), false},
        ReadRow{"BoolOne", SettingsKeys::siteiSize(), QStringLiteral("1"), true},
        ReadRow{"BoolTwo", boolDefaultFalse(), QStringLiteral("2"), true},
        ReadRow{"BoolMinusOne", boolDefaultFalse(), QStringLiteral("-1"), true},
        ReadRow{"BoolNonNumericTakesDefaultTrue", SettingsKeys::siteiSize(),
                QStringLiteral("false"), true},
        ReadRow{"BoolNonNumericTakesDefaultFalse", boolDefaultFalse(), QStringLiteral("true"),
                false},
        ReadRow{"BoolMissingDefaultFalse", boolDefaultFalse(), {}, false}),
    [](const testing::TestParamInfo<ReadRow>& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, WritesEveryValueAsTextUnderTheProgramsKey)
{
    SettingsStore store(QStringLiteral("Luxnote"));
    {
        auto settings = store.open();
        settings->writeInteger(SettingsKeys::destWidth(), 800);
        settings->writeBool(SettingsKeys::siteiSize(), false);
        settings->writeString(SettingsKeys::fr3Filename(Docs), Docs + QStringLiteral("/一覧.fr3"));
        settings->writeString(SettingsKeys::userName(), QStringLiteral("ALICE"));
        settings->close();
    }
    // The expected file under the redirected user folder. The name given to the store is the
    // file's base name.
    const QString file = path() + QStringLiteral("/Tavrin/LuxnoteV3/Luxnote.conf");
    EXPECT_EQ(store.location(), file);
    ASSERT_TRUE(QFile::exists(file));

    // Reading the file with a plain QSettings shows how the values were stored, independently of
    // the store's typed readers.
    QSettings raw(file, QSettings::IniFormat);
    for (const auto& [key, text] :
         {std::pair{QStringLiteral("GazouSize/destWidth"), QStringLiteral("800")},
          std::pair{QStringLiteral("GazouSize/SiteiSize"), QStringLiteral("0")},
          std::pair{QStringLiteral("FreePrint/fr3Filename"), Docs + QStringLiteral("/一覧.fr3")},
          std::pair{QStringLiteral("Database/UserName"), QStringLiteral("ALICE")}}) {
        const QVariant value = raw.value(key);
        // Even the integer and the boolean come back as QString, which proves they were written as
        // text: 800 as "800" and false as "0".
        EXPECT_EQ(value.typeId(), QMetaType::QString) << key.toStdString();
        EXPECT_EQ(value.toString(), text) << key.toStdString();
    }

    // Another program's name is another key; the same name sees the values.
    EXPECT_EQ(
        SettingsStore(QStringLiteral("Wardenix")).open()->readInteger(SettingsKeys::destWidth()),
        1024);
    // A new store with the same name reads back the written values, 800 and false, rather than the
    // defaults 1024 and true.
    auto again = SettingsStore(QStringLiteral("Luxnote")).open();
    EXPECT_EQ(again->readInteger(SettingsKeys::destWidth()), 800);
    EXPECT_FALSE(again->readBool(SettingsKeys::siteiSize()));
}

TEST_F(SettingsStoreTest, ASessionEndingWithoutCloseKeepsItsWritesAndAClosedOneRefusesUse)
{
    const QString file = path() + QStringLiteral("/other/store.ini");
    SettingsStore store = SettingsStore::atFile(file);
    EXPECT_EQ(store.location(), file);
    // This session is a temporary that is dropped without close(), yet the next session still sees
    // BOB.
    store.open()->writeString(QStringLiteral("Database"), QStringLiteral("UserName"),
                              QStringLiteral("BOB"));
    auto settings = store.open();
    EXPECT_EQ(settings->readString(SettingsKeys::userName()), QStringLiteral("BOB"));
    settings->close();
    settings->close(); // a second close does nothing
    // Once closed, a session throws std::logic_error on use instead of reading.
    EXPECT_THROW(settings->readString(SettingsKeys::userName()), std::logic_error);
}

TEST_F(SettingsStoreTest, DefaultsToTheRunningProgramsName)
{
    // With no name given, the store takes the name of the running executable, which here is the
    // test binary.
    EXPECT_EQ(SettingsStore().exeName(), QStringLiteral("catalogue_tests"));
}

namespace {

struct RepairRow
{
    const char* name;
    QByteArray line; // put between two good lines of section [A]
    // Whether the repair must drop this line.
    bool ignored;
    // Left empty when the line sets no value for K3, which matches toString() of a missing key.
    QString valueOfLine; // A/K3 as read when the line is kept
};

void PrintTo(const RepairRow& row, std::ostream* out)
{
    *out << row.name;
}

class SettingsFileLines : public SettingsStoreTest, public testing::WithParamInterface<RepairRow>
{
};

} // namespace

// Every row is checked against QSettings itself: once the repair has run, the
// file reads without a format error and the lines around keep their values.
TEST_P(SettingsFileLines, OnlyLinesTheIniReaderCannotTakeAreIgnored)
{
    const RepairRow& row = GetParam();
    const QByteArray bytes = "[A]\r\nK1=v1\r\n" + row.line + "\r\nK2=v2\r\n[B]\nK4=v4\n";
    const SettingsFileRepair::Result result = SettingsFileRepair::repair(bytes);
    if (row.ignored) {
        ASSERT_EQ(result.ignored.size(), 1);
        EXPECT_EQ(result.ignored[0].number, 3);
        EXPECT_EQ(result.ignored[0].text, QString::fromUtf8(row.line));
        // The kept bytes are the input minus exactly the dropped line and its CRLF.
        EXPECT_EQ(result.kept, QByteArray("[A]\r\nK1=v1\r\nK2=v2\r\n[B]\nK4=v4\n"));
    } else {
        EXPECT_TRUE(result.ignored.isEmpty());
        // A kept line leaves the file byte for byte unchanged.
        EXPECT_EQ(result.kept, bytes);
    }

    // writeTestFile's return value is used as the QSettings file name.
    const auto write = [this](const QString& name, const QByteArray& content) {
        return writeTestFile(path() + u'/' + name, content);
    };
    if (row.ignored) {
        // Left in, the line costs a format error or the values after it.
        QSettings original(write(QStringLiteral("original.ini"), bytes), QSettings::IniFormat);
        original.setValue(QStringLiteral("A/K5"), QStringLiteral("x")); // as the programs do
        original.sync();
        // Either outcome counts: a FormatError status after sync, or K2 or K4 not read back as
        // written.
        EXPECT_TRUE(original.status() == QSettings::FormatError ||
                    original.value(QStringLiteral("A/K2")) != QStringLiteral("v2") ||
                    original.value(QStringLiteral("B/K4")) != QStringLiteral("v4"));
    }
    // The repaired bytes must parse with no loss around the removed line.
    QSettings read(write(QStringLiteral("repaired.ini"), result.kept), QSettings::IniFormat);
    EXPECT_EQ(read.value(QStringLiteral("A/K1")).toString(), QStringLiteral("v1"));
    EXPECT_EQ(read.value(QStringLiteral("A/K2")).toString(), QStringLiteral("v2"));
    EXPECT_EQ(read.value(QStringLiteral("B/K4")).toString(), QStringLiteral("v4"));
    // Kept lines give their value. Comments and blanks leave K3 unset, so it reads as an empty
    // string.
    EXPECT_EQ(read.value(QStringLiteral("A/K3")).toString(), row.valueOfLine);
    read.sync();
    // The status is read after sync, so writing the file back must raise no error either.
    EXPECT_EQ(read.status(), QSettings::NoError);
}

// Dropped lines include those with no '=', a '#' line, an unclosed section, unbalanced quotes, a
// lone final backslash, and an '=' that appears only after ';'. Kept lines include ordinary pairs,
// pairs with spaces around them, quoted values holding ';', escapes, a quote inside a ';' comment,
// and blanks.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsFileLines,
    testing::Values(RepairRow{"NoEquals", "broken line", true, {}},
                    RepairRow{"HashComment", "# a note", true, {}},
                    RepairRow{"SectionWithoutBracket", "[Sec", true, {}},
                    RepairRow{"OpenQuote", "K3=\"C:/photos", true, {}},
                    RepairRow{"EscapedClosingQuote", "K3=\"x\\\"", true, {}},
                    RepairRow{"QuoteOpeningTheName", "\"K3=x", true, {}},
                    RepairRow{"LoneFinalBackslash", "K3=C:\\photos\\", true, {}},
                    RepairRow{"EqualsOnlyInAComment", "K3;=x", true, {}},
                    RepairRow{"Pair", "K3=x", false, QStringLiteral("x")},
                    RepairRow{"SpacedPair", "  K3 = x ", false, QStringLiteral("x")},
                    RepairRow{"QuotedValue", "K3=\"a;b\"", false, QStringLiteral("a;b")},
                    RepairRow{"EscapedQuote", "K3=a\\\"b", false, QStringLiteral("a\"b")},
                    RepairRow{"EscapedBackslash", "K3=a\\\\", false, QStringLiteral("a\\")},
                    RepairRow{"QuoteInComment", "K3=a;\"x", false, QStringLiteral("a")},
                    RepairRow{"Comment", "  ; \"note", false, {}},
                    RepairRow{"Blank", " \t", false, {}},
                    RepairRow{"Japanese", "K3=写真", false, QStringLiteral("写真")}),
    [](const testing::TestParamInfo<RepairRow>& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, AMalformedLineIsTakenOutOfTheFileAndNamedOnce)
{
    ScriptedPrompter prompter;
    // The prompter is handed to the store, so its warning is recorded and answered from the
    // script.
    SettingsStore store(QStringLiteral("Luxnote"), &prompter);
    const QString file = store.location();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    writeTestFile(file, "[Database]\nDatabasename=srv:/d/写真.fdb\nUserName=ALICE\n"
                        "ここは壊れた行\n[Wardenix]\nAdminPassword=secret\n");
    // Owner-only permissions are set first, and later checked to survive the rewrite of the file.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    // One OK is queued for the single expected warning.
    prompter.answerOk();
    {
        auto settings = store.open();
        EXPECT_EQ(settings->readString(SettingsKeys::databaseName()),
                  QStringLiteral("srv:/d/写真.fdb"));
        EXPECT_EQ(settings->readString(SettingsKeys::wardenixAdminPassword()),
                  QStringLiteral("secret"));
        settings->writeString(SettingsKeys::userName(), QStringLiteral("BOB"));
        // close() must succeed after the store has rewritten the repaired file.
        EXPECT_NO_THROW(settings->close());
    }
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.calls()[0].kind, PromptKind::Warning);
    // The message joins its parts with CRLF: the file path, then the line number and its text. The
    // bad line is the fourth line of the file.
    EXPECT_EQ(prompter.calls()[0].text,
              QStringLiteral("設定ファイルの次の行を読み取れないため、無視しました。\r\n") + file +
                  QStringLiteral("\r\n4行目: ここは壊れた行"));
    // Only the owner may read it, as before.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    // No group or other read or write bit may be set after the repair.
    EXPECT_EQ(QFile::permissions(file) & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFile::permissions(file) & QFileDevice::WriteOwner);

    auto again = store.open();
    EXPECT_EQ(again->readString(SettingsKeys::userName()), QStringLiteral("BOB"));
    again->close();
    // The second open finds the file already repaired, so no new prompt appears.
    EXPECT_EQ(prompter.calls().size(), 1u);
    // finished() confirms every scripted answer was used.
    EXPECT_TRUE(prompter.finished());
}

TEST_F(SettingsStoreTest, TheCatalogueConnectsAtTheFirstAttemptDespiteAMalformedLine)
{
    const TempCatalogue catalogue;
    // A file opened with atFile, holding the catalogue's database name before a bad third line.
    const QString file = path() + QStringLiteral("/Luxnote.conf");
    writeTestFile(file,
                  "[Database]\nDatabasename=" + catalogue.path().toUtf8() + "\nbroken line\n");

    ScriptedPrompter prompter;
    // Answers in order: OK for the warning, then a login as SYSDBA with an empty password.
    prompter.answerOk().answerLogin(QStringLiteral("SYSDBA"), QString());
    SettingsStore store = SettingsStore::atFile(file, &prompter);
    QTemporaryDir documents;
    TDTMPhotoDiary dm(store, prompter, documents.path());
    dm.DataModuleCreate();

    EXPECT_TRUE(dm.IBDbPhotoDiary.isConnected());
    EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    // A single login shows that the database name read despite the bad line was correct at the
    // first attempt.
    ASSERT_EQ(prompter.calls().size(), 2u); // the warning, then one login
    EXPECT_TRUE(prompter.calls()[0].text.endsWith(QStringLiteral("3行目: broken line")));
}
