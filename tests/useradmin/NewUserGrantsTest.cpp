/*
 * Checks the pure functions of NewUserGrants. refusal() decides which names are accepted for a new
 * server user and which warning is returned for the rest. statements() builds the GRANT statements
 * for a name, and delimitedIdentifier() quotes a name.
 */
#include "useradmin/NewUserGrants.h"

#include <gtest/gtest.h>

namespace {

TEST(NewUserGrants, AcceptsOnlyPlainServerUserNames)
{
    struct Case
    {
        const char* name;
        bool accepted;
    };
    // Accepted names start with a letter and use letters, digits, underscore or dollar, up to 31
    // characters. Any spelling of PUBLIC is refused.
    const Case cases[] = {
        {"TARO", true},
        {"hanako_2$", true},
        {"A234567890123456789012345678901", true},   // 31 characters
        {"A2345678901234567890123456789012", false}, // 32 characters
        {"", false},
        {"1ABC", false},
        {"_ABC", false},
        {"X WITH GRANT OPTION", false},
        {"X;DROP", false},
        {"A\"B", false},
        {"A-B", false},
        {"名前", false},
        {"PUBLIC", false},
        {"Public", false},
    };
    for (const Case& c : cases) {
        // Makes a failing case name itself in the output.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NewUserGrants::refusal(QString::fromUtf8(c.name)).isEmpty(), c.accepted);
    }
    // "public" gets its own warning, while a name with a space gets the general invalid-name
    // warning.
    EXPECT_EQ(NewUserGrants::refusal(QStringLiteral("public")), NewUserGrants::PublicNameWarning);
    EXPECT_EQ(NewUserGrants::refusal(QStringLiteral("X Y")), NewUserGrants::InvalidNameWarning);
}

TEST(NewUserGrants, GrantsTheFourTablesInOrderThenTheGeneratorToTheStoredName)
{
    // The name is stored in upper case and double-quoted, and the base set is five statements in a
    // fixed order.
    EXPECT_EQ(
        NewUserGrants::statements(QStringLiteral("taro")),
        (QStringList{QStringLiteral("GRANT ALL ON PHOTODIARY TO \"TARO\";"),
                     QStringLiteral("GRANT ALL ON SATUEISHA TO \"TARO\";"),
                     QStringLiteral("GRANT ALL ON THEME TO \"TARO\";"),
                     QStringLiteral("GRANT ALL ON KEYWORD TO \"TARO\";"),
                     QStringLiteral("GRANT USAGE ON SEQUENCE GEN_PHOTODIARY_ID TO \"TARO\";")}));
    // Where the catalogue has them: reading the bin and the change log, and
    // the bin's two procedures; never a change of either.
    const QStringList all = NewUserGrants::statements(QStringLiteral("taro"), {true, true});
    // With both flags set, five more statements follow the base five, checked here with mid(5).
    EXPECT_EQ(all.mid(5),
              (QStringList{QStringLiteral("GRANT SELECT ON PHOTODIARY_BIN TO \"TARO\";"),
                           QStringLiteral("GRANT EXECUTE ON PROCEDURE PHOTODIARY_BIN_RESTORE TO "
                                          "\"TARO\";"),
                           QStringLiteral("GRANT EXECUTE ON PROCEDURE PHOTODIARY_BIN_REMOVE TO "
                                          "\"TARO\";"),
                           QStringLiteral("GRANT SELECT ON CHANGE_LOG TO \"TARO\";"),
                           QStringLiteral("GRANT SELECT ON CHANGE_LOG_FIELD TO \"TARO\";")}));
    // The embedded quote is doubled after the name is uppercased: a"b becomes "A""B".
    EXPECT_EQ(NewUserGrants::delimitedIdentifier(QStringLiteral("a\"b")),
              QStringLiteral("\"A\"\"B\""));
}

} // namespace
