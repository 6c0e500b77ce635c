#pragma once

#include <QString>
#include <QStringList>

// One run of the opening benchmark, made in a process of its own so that
// every start is a program start and memory peaks of runs do not mix: the
// program starts as Luxnote starts (splash, data module with the login
// through the prompter, windows), then commands are clicked on its main
// window. The figures go to stdout as "= key value" lines.
struct OpeningRun
{
    enum class Kind
    {
        Commands,  // start, 再読込, 先頭, the list's scroll bar to the top, all records
        StartOnly, // start alone
        Memory     // start, then the whole list scrolled once; peak memory after each
    };

    Kind kind = Kind::Commands;
    QString path;              // the catalogue file
    int serverPort = 0;        // 0: the embedded engine
    QString password;          // SYSDBA's on the server
    int delayMs = 0;           // > 0: to the server through a delaying proxy
    int records = 0;           // what the catalogue holds
    QString newestTitle;       // the title of the last record by shooting date
    QString oldestTitle;       // of the first
    int repeats = 5;           // of the cheap commands (先頭, the scroll bar) in one run
    int patienceSeconds = 600; // for the whole run

    QStringList arguments() const;
    static OpeningRun fromArguments(const QStringList& arguments);

    // The exit code of a run that used up its patience.
    static constexpr int kGaveUpExit = 3;

    // Makes the run: 0, or kGaveUpExit. Throws when it fails otherwise.
    int exec() const;

private:
    void measure() const;
};
