/*
 * Turns a program's command line into one of four outcomes (Run, Help, Version or UsageError) and
 * the text to print for the last three. parse builds a QCommandLineParser from the Syntax. It then
 * checks, in this order, for help, for version and for the positional argument, and otherwise
 * leaves Run with the optional argument. Programs that have a parser of their own reuse helpText,
 * versionText and usageErrorText. print sends the text to the stream that matches the action.
 */
#include "programinfo/ProgramCommandLine.h"

#include "programinfo/ProgramInfo.h"

#include <QCommandLineParser>
#include <cstdio>
#include <cstring>

ProgramCommandLine ProgramCommandLine::parse(const Syntax& syntax, const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-platform" is one unknown option, not eight unknown letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(syntax.description);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    if (!syntax.argument.isEmpty())
        parser.addPositionalArgument(syntax.argument, syntax.argumentHelp,
                                     u'[' + syntax.argument + u']');

    ProgramCommandLine line;
    // Captures line by reference and returns a copy, so every error path ends as UsageError with
    // no argument set, and exitStatus gives 2.
    const auto fail = [&](const QString& error) {
        line.action = Action::UsageError;
        line.text = usageErrorText(syntax.program, error);
        return line;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    // Qt's --help-all adds its own options, which these programs do not take.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        line.action = Action::Help;
        line.text = helpText(parser, syntax.program + QStringLiteral(" [options]") +
                                         (syntax.argument.isEmpty()
                                              ? QString()
                                              : QStringLiteral(" [") + syntax.argument + u']'));
        return line;
    }
    if (parser.isSet(version)) {
        line.action = Action::Version;
        line.text = versionText(syntax.program);
        return line;
    }
    const QStringList positional = parser.positionalArguments();
    // With no argument taken, any positional argument is unexpected. With one taken, the second is
    // named: "a b" reports 'b'.
    const qsizetype allowed = syntax.argument.isEmpty() ? 0 : 1;
    if (positional.size() > allowed)
        return fail(QStringLiteral("Unexpected argument '%1'.").arg(positional.at(allowed)));
    if (!positional.isEmpty()) {
        // A name made only of spaces, such as " ", is refused rather than run with.
        if (positional.constFirst().trimmed().isEmpty())
            return fail(QStringLiteral("The %1 name is empty.").arg(syntax.argument));
        line.argument = positional.constFirst();
    }
    return line;
}

bool ProgramCommandLine::hasOption(int argc, const char* const* argv)
{
    // Starts at 1 to skip the program name. Any argument that begins with '-' counts, a lone "-"
    // included.
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-')
            return true;
    return false;
}

QString ProgramCommandLine::helpText(const QCommandLineParser& parser, const QString& usage)
{
    // Qt's usage line names the program by the path it was started with.
    QString text = parser.helpText();
    text.replace(0, text.indexOf(u'\n'), QStringLiteral("Usage: ") + usage);
    return text;
}

QString ProgramCommandLine::versionText(const QString& program)
{
    return program + u' ' + ProgramInfo::version() + u'\n';
}

QString ProgramCommandLine::usageErrorText(const QString& program, const QString& error)
{
    return QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, error);
}

void ProgramCommandLine::print() const
{
    // Only a usage error goes to standard error. The stream is flushed at once so the text is
    // written before control returns.
    std::FILE* stream = action == Action::UsageError ? stderr : stdout;
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}
