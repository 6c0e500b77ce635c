#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

// A program's command line: --help, --version and, where the program takes
// one, an optional argument (Luxnote's catalogue for this run). Anything else
// is a usage error, which says what was wrong and ends with exit status 2.
class ProgramCommandLine
{
public:
    struct Syntax
    {
        QString program;     // the program's name as typed ("Luxnote")
        QString description; // the paragraph under the usage line of --help
        QString argument;    // the optional argument's name; empty: none taken
        QString argumentHelp;
    };
    enum class Action
    {
        Run,
        Help,
        Version,
        UsageError
    };

    // arguments as QCoreApplication::arguments() gives them, the program first.
    static ProgramCommandLine parse(const Syntax& syntax, const QStringList& arguments);

    // Whether argv holds an option at all. The programs answer options on the
    // console before they need a display.
    static bool hasOption(int argc, const char* const* argv);

    // For a parser of the program's own: the help text with the given usage
    // line ("luxnote-catalogue [options] database": the program's name, not
    // the path it was started by), the version line, and the text of a usage
    // error.
    static QString helpText(const QCommandLineParser& parser, const QString& usage);
    static QString versionText(const QString& program);
    static QString usageErrorText(const QString& program, const QString& error);

    Action action = Action::Run;
    QString argument; // with Run: the optional argument, or empty
    QString text;     // Help and Version: for stdout; UsageError: for stderr

    // 0 for Run, Help and Version; 2 for a usage error.
    int exitStatus() const { return action == Action::UsageError ? 2 : 0; }
    // Writes the text to standard output, or standard error for an error.
    void print() const;
};
