#include "catalogue/SettingsStore.h"
#include "catalogue/SettingsKeys.h"

#include <QFile>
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
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

const QString Docs = QStringLiteral("/home/u/Documents/LuxnoteV3");

struct ReadRow
{
    const char* name;
    SettingsKey key;
    std::optional<QString> stored; // nothing: the value is missing
    std::variant<QString, int, bool> expected;
};

void PrintTo(const ReadRow& row, std::ostream* out)
{
    *out << row.name;
}

class SettingsReading : public SettingsStoreTest, public testing::WithParamInterface<ReadRow>
{
};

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
    if (row.stored) {
        auto settings = store.open();
        settings->setText(row.key.section, row.key.name, *row.stored);
        settings->close();
    }
    auto settings = store.open();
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
    const QString file = path() + QStringLiteral("/Tavrin/LuxnoteV3/Luxnote.conf");
    EXPECT_EQ(store.location(), file);
    ASSERT_TRUE(QFile::exists(file));

    QSettings raw(file, QSettings::IniFormat);
    for (const auto& [key, text] :
         {std::pair{QStringLiteral("GazouSize/destWidth"), QStringLiteral("800")},
          std::pair{QStringLiteral("GazouSize/SiteiSize"), QStringLiteral("0")},
          std::pair{QStringLiteral("FreePrint/fr3Filename"), Docs + QStringLiteral("/一覧.fr3")},
          std::pair{QStringLiteral("Database/UserName"), QStringLiteral("ALICE")}}) {
        const QVariant value = raw.value(key);
        EXPECT_EQ(value.typeId(), QMetaType::QString) << key.toStdString();
        EXPECT_EQ(value.toString(), text) << key.toStdString();
    }

    // Another program's name is another key; the same name sees the values.
    EXPECT_EQ(
        SettingsStore(QStringLiteral("Wardenix")).open()->readInteger(SettingsKeys::destWidth()),
        1024);
    auto again = SettingsStore(QStringLiteral("Luxnote")).open();
    EXPECT_EQ(again->readInteger(SettingsKeys::destWidth()), 800);
    EXPECT_FALSE(again->readBool(SettingsKeys::siteiSize()));
}

TEST_F(SettingsStoreTest, ASessionEndingWithoutCloseKeepsItsWritesAndAClosedOneRefusesUse)
{
    const QString file = path() + QStringLiteral("/other/store.ini");
    SettingsStore store = SettingsStore::atFile(file);
    EXPECT_EQ(store.location(), file);
    store.open()->writeString(QStringLiteral("Database"), QStringLiteral("UserName"),
                              QStringLiteral("BOB"));
    auto settings = store.open();
    EXPECT_EQ(settings->readString(SettingsKeys::userName()), QStringLiteral("BOB"));
    settings->close();
    settings->close(); // a second close does nothing
    EXPECT_THROW(settings->readString(SettingsKeys::userName()), std::logic_error);
}

TEST_F(SettingsStoreTest, DefaultsToTheRunningProgramsName)
{
    EXPECT_EQ(SettingsStore().exeName(), QStringLiteral("catalogue_tests"));
}
