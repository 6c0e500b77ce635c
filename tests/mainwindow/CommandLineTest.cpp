// The programs' command lines, as main() reads them before anything needs a
// display: --help, --version, Luxnote's catalogue for one run, and the usage
// errors that end with exit status 2. Qt's own words are checked loosely: the
// test application speaks Japanese, while the programs answer before
// loading Qt's Japanese.

#include "mainwindow/LuxnoteStartup.h"
#include "programinfo/ProgramCommandLine.h"
#include "programinfo/ProgramInfo.h"
#include "useradmin/WardenixStart.h"

#include <gtest/gtest.h>

namespace {

using Action = ProgramCommandLine::Action;

// One table row; argument is expected to be empty unless action is Run, and an empty textContains
// checks no printed text.
struct CommandLineCase
{
    const char* name;
    bool luxnote; // otherwise Wardenix
    QStringList arguments;
    Action action;
    QString argument;           // with Run
    QStringList textContains{}; // what the printed text holds
};

// Lets googletest show a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const CommandLineCase& row, std::ostream* os)
{
    *os << row.name;
}

// Empty fixture whose only job is to bind the parameter type for TEST_P and the instantiation
// below.
class CommandLine : public testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLine, AnswersAsItShould)
{
    const CommandLineCase& row = GetParam();
    // Each row picks the syntax of one of the two programs, and that syntax also supplies the
    // program name used in argv[0].
    const ProgramCommandLine::Syntax syntax =
        row.luxnote ? luxnoteCommandLine() : WardenixStart::commandLine();
    // argv[0] carries a made-up install directory in front of the program name, so the last check
    // below can prove that directory never reaches the printed text.
    const ProgramCommandLine line = ProgramCommandLine::parse(
        syntax,
        QStringList{QStringLiteral("/opt/somewhere/bin/") + syntax.program} + row.arguments);
    // The parser's printed text is streamed on failure so a wrong action shows what was actually
    // said.
    EXPECT_EQ(line.action, row.action) << line.text.toStdString();
    EXPECT_EQ(line.argument, row.argument);
    // Only a usage error exits with 2; Run, Version and Help all expect 0.
    EXPECT_EQ(line.exitStatus(), row.action == Action::UsageError ? 2 : 0);
    // Each expected fragment is checked on its own, so a failure names the one missing and prints
    // the whole text with it.
    for (const QString& part : row.textContains)
        EXPECT_TRUE(line.text.contains(part)) << "missing \"" << part.toStdString() << "\" in:\n"
                                              << line.text.toStdString();
    // The path the program was started by never shows.
    EXPECT_FALSE(line.text.contains(QStringLiteral("/opt/somewhere")));
}

// Must stay above the instantiation: both are dynamic initializers in this file and run in order,
// so moving it below would leave the table with an empty version.
const QString kVersion = ProgramInfo::version();

// Rows cover a bare start, a catalogue taken as-is (a host prefix, or a leading dash after "--"),
// -h winning over a catalogue given before it, a Qt option such as -platform rejected as unknown,
// a second catalogue, a blank name, and Wardenix refusing any positional argument. The name
// generator turns each row's name into the test name, so names must stay unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Programs, CommandLine,
    testing::Values(
        CommandLineCase{"LuxnoteAlone", true, {}, Action::Run, {}},
        CommandLineCase{"LuxnoteWithServerCatalogue",
                        true,
                        {QStringLiteral("dbserver:/var/lib/firebird/3.0/data/cat.fdb")},
                        Action::Run,
                        QStringLiteral("dbserver:/var/lib/firebird/3.0/data/cat.fdb")},
        CommandLineCase{"LuxnoteCatalogueAfterDoubleDash",
                        true,
                        {QStringLiteral("--"), QStringLiteral("-odd name.fdb")},
                        Action::Run,
                        QStringLiteral("-odd name.fdb")},
        CommandLineCase{"LuxnoteVersion",
                        true,
                        {QStringLiteral("--version")},
                        Action::Version,
                        {},
                        {QStringLiteral("Luxnote ") + kVersion + u'\n'}},
        CommandLineCase{"LuxnoteShortVersion",
                        true,
                        {QStringLiteral("-v")},
                        Action::Version,
                        {},
                        {QStringLiteral("Luxnote ") + kVersion}},
        CommandLineCase{"LuxnoteHelp",
                        true,
                        {QStringLiteral("--help")},
                        Action::Help,
                        {},
                        {QStringLiteral("Usage: Luxnote [options] [catalogue]"),
                         QStringLiteral("--version"), QStringLiteral("host:/path/catalogue.fdb")}},
        CommandLineCase{"LuxnoteHelpWinsOverCatalogue",
                        true,
                        {QStringLiteral("cat.fdb"), QStringLiteral("-h")},
                        Action::Help,
                        {},
                        {QStringLiteral("Usage: Luxnote")}},
        CommandLineCase{"LuxnoteUnknownOption",
                        true,
                        {QStringLiteral("--fullscreen")},
                        Action::UsageError,
                        {},
                        {QStringLiteral("Luxnote: "), QStringLiteral("'fullscreen'"),
                         QStringLiteral("Try 'Luxnote --help'")}},
        CommandLineCase{"LuxnoteQtOptionIsNotOurs",
                        true,
                        {QStringLiteral("-platform"), QStringLiteral("xcb")},
                        Action::UsageError,
                        {},
                        {QStringLiteral("Luxnote: "), QStringLiteral("'platform'")}},
        CommandLineCase{"LuxnoteTwoCatalogues",
                        true,
                        {QStringLiteral("a.fdb"), QStringLiteral("b.fdb")},
                        Action::UsageError,
                        {},
                        {QStringLiteral("Unexpected argument 'b.fdb'")}},
        CommandLineCase{"LuxnoteEmptyCatalogue",
                        true,
                        {QStringLiteral(" ")},
                        Action::UsageError,
                        {},
                        {QStringLiteral("catalogue name is empty")}},
        CommandLineCase{"WardenixAlone", false, {}, Action::Run, {}},
        CommandLineCase{"WardenixVersion",
                        false,
                        {QStringLiteral("--version")},
                        Action::Version,
                        {},
                        {QStringLiteral("Wardenix ") + kVersion + u'\n'}},
        CommandLineCase{"WardenixHelp",
                        false,
                        {QStringLiteral("--help")},
                        Action::Help,
                        {},
                        {QStringLiteral("Usage: Wardenix [options]\n"), QStringLiteral("--help")}},
        CommandLineCase{"WardenixTakesNoCatalogue",
                        false,
                        {QStringLiteral("cat.fdb")},
                        Action::UsageError,
                        {},
                        {QStringLiteral("Wardenix: Unexpected argument 'cat.fdb'")}},
        CommandLineCase{"WardenixUnknownShortOption",
                        false,
                        {QStringLiteral("-x")},
                        Action::UsageError,
                        {},
                        {QStringLiteral("Wardenix: "), QStringLiteral("'x'"),
                         QStringLiteral("Try 'Wardenix --help'")}}),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

} // namespace
