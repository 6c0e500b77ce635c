/*
 * Runs the backup, verify, restore and check commands of a command-line tool. Each is wrapped in
 * guarded, so any std::exception becomes a message on standard error and exit status 1. Progress
 * from the backup and restore calls goes to a ProgressLine on standard error, while results go to
 * standard output. Each command finishes the progress line before printing, so on a terminal the
 * two never share a line. restore and check return 1 when the catalogue check reports faults.
 */
#include "schema/BackupCommands.h"

#include "backup/BackupDigest.h"
#include "backup/CatalogueBackup.h"
#include "backup/CatalogueCheck.h"
#include "backup/CatalogueRestore.h"

#include <QElapsedTimer>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Binary megabytes: 1048576 bytes print as 1.0 MB.
double megabytes(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// One progress line on the standard error: rewritten in place on a
// terminal, a new line now and then otherwise (a cron job's mail).
class ProgressLine
{
public:
    // Whether standard error is a terminal decides both the print interval and whether lines are
    // rewritten in place.
    ProgressLine() : m_terminal(::isatty(STDERR_FILENO) != 0) { m_clock.start(); }
    // Ending the line on destruction means an exception leaves a fresh line before guarded prints
    // its message.
    ~ProgressLine() { finish(); }

    void show(const char* what, qint64 done, qint64 total)
    {
        // what is kept only as a pointer and compared by content, so it must outlive the line;
        // every caller passes a string literal. A new label first ends the previous label's line.
        if (m_what && std::strcmp(m_what, what) != 0)
            finish();
        m_what = what;
        m_done = done;
        m_total = total;
        m_pending = true;
        const qint64 now = m_clock.elapsed();
        // Prints at most once per 200 ms on a terminal, or once per 10 s otherwise; other updates
        // are only stored as pending.
        if (now - m_last >= (m_terminal ? 200 : 10000))
            print();
    }
    // Prints the last state told, then ends the line.
    void finish()
    {
        // A throttled last update is printed here, so the final figure shown is the last one
        // reported.
        if (m_pending)
            print();
        if (m_open)
            std::fputc('\n', stderr);
        m_open = false;
        m_what = nullptr;
    }

private:
    void print()
    {
        m_last = m_clock.elapsed();
        m_pending = false;
        // Percent is capped at 100 and is 0 when the total is zero or negative: 50 of 200 MB gives
        // 25%.
        const int percent = m_total > 0 ? int(std::min<qint64>(100, m_done * 100 / m_total)) : 0;
        // On a terminal, the carriage return rewrites the same line and the trailing spaces cover
        // what is left of a longer previous line. Otherwise each print ends its own line, so no
        // line stays open.
        std::fprintf(stderr, "%s%s: %.1f MB (%d%%)%s", m_terminal ? "\r" : "", m_what,
                     megabytes(m_done), percent, m_terminal ? "   " : "\n");
        std::fflush(stderr);
        m_open = m_terminal;
    }

    bool m_terminal;
    bool m_open = false;
    bool m_pending = false;
    const char* m_what = nullptr;
    qint64 m_done = 0;
    qint64 m_total = 0;
    QElapsedTimer m_clock;
    // Set far in the past so the first show prints at once.
    qint64 m_last = -1000000;
};

void printCheck(const CatalogueCheck::Report& report)
{
    // Notes come before faults, each indented; the last line gives the fault count or says none
    // were found.
    for (const QString& note : report.notes)
        std::printf("  %s\n", qPrintable(note));
    for (const QString& finding : report.findings)
        std::printf("  FAULT: %s\n", qPrintable(finding));
    if (report.ok())
        std::printf("Check: nothing wrong found\n");
    else
        std::printf("Check: %lld fault(s) found\n", static_cast<long long>(report.findings.size()));
}

// Runs a command, turning its failure into a message and exit status 1.
template <typename Command> int guarded(Command command)
{
    // Returns the command's own status. Only std::exception is caught; any other exception passes
    // through.
    try {
        return command();
    } catch (const std::exception& e) {
        // A damaged file, a refused target, the server's own message.
        std::fprintf(stderr, "luxnote-catalogue: %s\n", e.what());
    }
    return 1;
}

} // namespace

namespace BackupCommands {

int backup(const CatalogueLogin& login, const QString& target)
{
    return guarded([&] {
        ProgressLine line;
        const CatalogueBackup::Result result = CatalogueBackup::run(
            login, target, [&line](CatalogueBackup::Phase phase, qint64 done, qint64 total) {
                // The Writing phase is labelled backup and any other phase reading back, so a
                // change of phase starts a new progress line. The callback returns true on every
                // call.
                line.show(phase == CatalogueBackup::Phase::Writing ? "backup" : "reading back",
                          done, total);
                return true;
            });
        line.finish();
        // The digest file is reported as the backup's name plus .sha256.
        std::printf("Backup written: %s (%.1f MB in %.1f s), digest %s.sha256\n",
                    qPrintable(result.file), megabytes(result.bytes), result.writeSeconds,
                    qPrintable(result.file));
        std::printf("Verified: restored whole into a scratch database in %.1f s: %s\n",
                    result.verifySeconds, qPrintable(result.counts.describe()));
        // A backup that is not noted in the catalogue still exits 0; only the reason is printed.
        if (result.recorded)
            std::printf("Noted in the catalogue as its last verified backup\n");
        else
            std::printf("Not noted in the catalogue: %s\n", qPrintable(result.notRecordedWhy));
        return 0;
    });
}

int verify(const QString& file, const CatalogueLogin& login)
{
    return guarded([&] {
        ProgressLine line;
        // The digest stated for the file by BackupDigest::stated is passed to readBack together
        // with the file.
        const CatalogueCounts counts =
            CatalogueBackup::readBack(login, file, BackupDigest::stated(file),
                                      [&line](CatalogueBackup::Phase, qint64 done, qint64 total) {
                                          line.show("reading back", done, total);
                                          return true;
                                      });
        line.finish();
        std::printf("Verified %s: it matches its digest and restores whole: %s\n", qPrintable(file),
                    qPrintable(counts.describe()));
        return 0;
    });
}

int restore(const QString& file, const CatalogueLogin& target, bool replace)
{
    return guarded([&] {
        ProgressLine line;
        const CatalogueRestore::Result result = CatalogueRestore::run(
            target, file, replace,
            [&line](qint64 done, qint64 total) {
                line.show("restore", done, total);
                return true;
            },
            [&line](const QString& what) {
                // Each check message first ends any open progress line, so it starts on a line of
                // its own.
                line.finish();
                std::fprintf(stderr, "check: %s\n", qPrintable(what));
            });
        line.finish();
        std::printf("Restored %s into %s (%.1f MB in %.1f s)\n", qPrintable(file),
                    qPrintable(target.database), megabytes(result.bytes), result.seconds);
        std::printf("Records: %s\n", qPrintable(result.counts.describe()));
        printCheck(result.check);
        // A restore that completes but whose check finds faults still exits 1.
        return result.check.ok() ? 0 : 1;
    });
}

int check(const CatalogueLogin& login)
{
    return guarded([&] {
        // check has no progress line; its messages go straight to standard error.
        const CatalogueCheck::Report report = CatalogueCheck::run(login, [](const QString& what) {
            std::fprintf(stderr, "check: %s\n", qPrintable(what));
        });
        std::printf("Checked %s\n", qPrintable(login.database));
        printCheck(report);
        return report.ok() ? 0 : 1;
    });
}

} // namespace BackupCommands
