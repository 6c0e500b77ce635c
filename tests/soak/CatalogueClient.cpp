// One user of a shared catalogue, without windows: the data module, the
// record rules and the record commands, driven by a seeded random walk.
// Every outcome goes to a journal (one JSON object a line) so that a driver
// can check afterwards what each client was told against what the catalogue
// holds.
//
//   catalogue_client --database NAME --user U --password P --journal FILE
//                    [--seconds S] [--seed N] [--posts-only [--posts N]]
//                    [--picture-bytes B]   pictures of B to 2B bytes (default 64 KiB)
//
// --posts-only appends records as fast as it can, N of them or until it is
// killed; each is journalled only after its post returned.
// --idle posts a few records, then sits idle (as a window left open) for S
// seconds or until it is killed, renewing its transaction after each quiet
// period of --quiet-ms (the program's own period by default).
#include "catalogue/PhotoDiaryRules.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "data/AbortOperation.h"
#include "data/ClientShutdown.h"
#include "data/Field.h"
#include "mainwindow/PostConflict.h"
#include "mainwindow/QuietRenewal.h"
#include "mainwindow/RecordCommands.h"
#include "prompt/Prompter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Answers every prompt as a careful user would and remembers what was shown:
// Yes to the delete question, the "discard my change" choice of a conflict.
class AutoPrompter : public Prompter
{
public:
    // Every login request is answered with this user and password.
    AutoPrompter(QString user, QString password)
        : m_user(std::move(user)), m_password(std::move(password))
    {
    }

    QStringList shown;
    bool conflictOffered = false;

    // Any Yes/No question, the delete confirmation among them, gets Yes and every other message
    // gets Ok; the text is kept for outcome().
    MessageResult message(MessageKind, const QString&, const QString& text,
                          MessageButtons buttons) override
    {
        shown << text;
        return buttons == MessageButtons::YesNo ? MessageResult::Yes : MessageResult::Ok;
    }
    // Every choice is taken to be a post conflict: it is flagged and the discard choice is picked,
    // or -1 if the choices lack it.
    int choose(MessageKind, const QString&, const QString& text,
               const QStringList& choices) override
    {
        shown << text;
        conflictOffered = true;
        return int(choices.indexOf(PostConflict::discard()));
    }
    // File dialogs count as cancelled, so a command that needs a file gets nothing.
    std::optional<QString> openFileName(const FileDialogOptions&) override { return {}; }
    std::optional<QStringList> openFileNames(const FileDialogOptions&) override { return {}; }
    std::optional<QString> saveFileName(const FileDialogOptions&) override { return {}; }
    std::optional<QString> folderName(const FileDialogOptions&) override { return {}; }
    std::optional<LoginAnswer> login(const LoginRequest&) override
    {
        return LoginAnswer{m_user, m_password};
    }
    // Dialogs are never shown and report 0.
    int showModal(QDialog&) override { return 0; }
    std::unique_ptr<Progress> progress(const ProgressRequest&) override
    {
        // Runs to the end: the client never presses キャンセル.
        struct Unattended : Progress
        {
            void setValue(int) override {}
            void setLabelText(const QString&) override {}
            bool wasCancelled() const override { return false; }
        };
        return std::make_unique<Unattended>();
    }

    // Called by outcome() after each command, so messages never carry over into the next command's
    // verdict.
    void reset()
    {
        shown.clear();
        conflictOffered = false;
    }

private:
    QString m_user;
    QString m_password;
};

// Drives one user's commands on the data module's photo data set; after each command the
// prompter's messages are turned into a journal entry by outcome() and then cleared.
class Client
{
public:
    Client(TDTMPhotoDiary& dm, AutoPrompter& prompter, QFile& journal, quint32 seed,
           int pictureBytes)
        : m_dm(dm), m_commands(dm), m_prompter(prompter), m_journal(journal), m_random(seed),
          m_pictureBytes(pictureBytes)
    {
    }

    void postLoop(int posts);
    void walk(qint64 milliseconds);
    void idle(qint64 milliseconds, std::chrono::milliseconds quietPeriod);

private:
    DataSet& photos() { return m_dm.IBDataSetPhotoDiary; }
    Field* field(const char* name) { return photos().fieldByName(QLatin1String(name)); }
    QString me() const { return m_dm.CurrentUserName; }
    void write(QJsonObject entry);
    // The outcome of the command just run, as the user was told it.
    QString outcome();
    void append();
    void editOwn(const char* column);
    void deleteOwn();
    void tryOthers();
    bool moveToRandom(bool own);

    TDTMPhotoDiary& m_dm;
    RecordCommands m_commands;
    AutoPrompter& m_prompter;
    QFile& m_journal;
    QRandomGenerator m_random;
    // Raised by append() and editOwn(), which makes each title and edited value unique within this
    // client; it also sets the record's time and the picture's fill byte.
    int m_serial = 0;
    int m_pictureBytes;
};

// Each entry is tagged with the user and flushed on its own, so a process killed later leaves
// every entry written up to then in the file.
void Client::write(QJsonObject entry)
{
    entry.insert(QStringLiteral("user"), me());
    m_journal.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
    m_journal.flush();
}

// Verdicts in order of precedence: a conflict choice, then the refusal texts, then the text naming
// another user (also a conflict); "stored" needs no pending record and no message with the failure
// phrase, and anything else becomes an error listing every message.
QString Client::outcome()
{
    const bool pending = photos().hasPendingRecord();
    QString result;
    if (m_prompter.conflictOffered)
        result = QStringLiteral("conflict");
    else if (m_prompter.shown.join(u'\n').contains(PhotoDiaryRules::editRefusal()) ||
             m_prompter.shown.join(u'\n').contains(PhotoDiaryRules::deleteRefusal()))
        result = QStringLiteral("refused");
    else if (m_prompter.shown.join(u'\n').contains(QStringLiteral("他のユーザー")))
        result = QStringLiteral("conflict");
    else if (!pending && m_prompter.shown.filter(QStringLiteral("できませんでした")).isEmpty())
        result = QStringLiteral("stored");
    else
        result = QStringLiteral("error: ") + m_prompter.shown.join(u' ');
    if (pending) // leave nothing half-typed behind for the next command
        photos().cancel();
    m_prompter.reset();
    return result;
}

// Appends one record and journals its id as read before the post, with its title and picture size.
void Client::append()
{
    m_commands.append();
    const QString title = QStringLiteral("%1:%2").arg(me()).arg(++m_serial);
    // A fixed base time plus m_serial seconds, so each record of this client gets a different
    // time.
    field("SATUEIBI")->setAsDateTime(QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(m_serial));
    field("TITLE")->setAsString(title);
    // The title repeated 40 times is what the soak test checks to see that a record was stored
    // whole.
    field("SATUEIYOUSI")->setAsString(title.repeated(40));
    // Between pictureBytes and twice that, less one: with 65536 that is 65536 to 131071 bytes,
    // each byte m_serial truncated to a char.
    QByteArray picture(m_pictureBytes + int(m_random.bounded(quint32(m_pictureBytes))),
                       char(m_serial));
    field("GAZOU")->setAsBytes(picture);
    const int id = field("TOUROKUID")->asInteger();
    m_commands.post();
    write({{QStringLiteral("op"), QStringLiteral("insert")},
           {QStringLiteral("id"), id},
           {QStringLiteral("TITLE"), title},
           {QStringLiteral("bytes"), int(picture.size())},
           {QStringLiteral("outcome"), outcome()}});
}

// Picks a random record owned (own true) or not owned by this user, with up to 8 tries; it returns
// false on an empty set or after 8 misses, and the caller then journals nothing.
bool Client::moveToRandom(bool own)
{
    DataSet& ds = photos();
    ds.last();
    const int count = ds.recordCount();
    if (count == 0)
        return false;
    for (int tries = 0; tries < 8; ++tries) {
        // Record numbers start at 1: bounded(count) gives 0 to count-1.
        ds.setRecNo(1 + int(m_random.bounded(count)));
        if ((field("REGISTRANT")->asString() == me()) == own)
            return true;
    }
    return false;
}

void Client::editOwn(const char* column)
{
    // SYSDBA edits other users' records, and everyone else edits their own.
    if (!moveToRandom(me() != QStringLiteral("SYSDBA")))
        return;
    const int id = field("TOUROKUID")->asInteger();
    const QString value = QStringLiteral("%1 edit %2").arg(me()).arg(++m_serial);
    QString result;
    // An AbortOperation from edit or post still yields a verdict built from the messages shown.
    try {
        photos().edit();
        field(column)->setAsString(value);
        m_commands.post();
        result = outcome();
    } catch (const AbortOperation&) {
        result = outcome();
    }
    write({{QStringLiteral("op"), QStringLiteral("edit")},
           {QStringLiteral("id"), id},
           {QLatin1String(column), value},
           {QStringLiteral("outcome"), result}});
}

void Client::deleteOwn()
{
    if (!moveToRandom(true))
        return;
    const int id = field("TOUROKUID")->asInteger();
    // The delete question is answered Yes by the prompter, so the outcome shows whether the server
    // took the delete.
    m_commands.remove();
    write({{QStringLiteral("op"), QStringLiteral("delete")},
           {QStringLiteral("id"), id},
           {QStringLiteral("outcome"), outcome()}});
}

// Tries to edit a record of another user; the edit is expected to be refused by throwing, and an
// edit that goes through is journalled as an error and cancelled.
void Client::tryOthers()
{
    if (!moveToRandom(false))
        return;
    const int id = field("TOUROKUID")->asInteger();
    QString result;
    try {
        photos().edit();
        result = QStringLiteral("error: an edit of another user's record was allowed");
        photos().cancel();
    } catch (const AbortOperation&) {
        result = outcome();
    }
    write({{QStringLiteral("op"), QStringLiteral("other")},
           {QStringLiteral("id"), id},
           {QStringLiteral("outcome"), result}});
}

void Client::postLoop(int posts)
{
    // A count of zero or less loops until the process is killed.
    for (int n = 0; posts <= 0 || n < posts; ++n)
        append();
}

void Client::idle(qint64 milliseconds, std::chrono::milliseconds quietPeriod)
{
    // Posts 31 records first, then lets QuietRenewal renew the transaction through renewWhenQuiet
    // after each quiet period while the event loop runs.
    postLoop(31);
    QuietRenewal renewal(photos(), m_dm.IBTranPhotoDiary,
                         [this] { return m_commands.renewWhenQuiet(); });
    renewal.setQuietPeriod(quietPeriod);
    QEventLoop loop;
    // Without a time the loop is never quit, so the client idles until killed.
    if (milliseconds > 0)
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Chooses commands at random until the time is up: SYSDBA edits BIKOU 80% of the time and
// refreshes otherwise; the others append 35%, edit TITLE 30%, delete 10%, try others' records 15%
// and refresh 10%.
void Client::walk(qint64 milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    const bool administrator = me() == QStringLiteral("SYSDBA");
    while (clock.elapsed() < milliseconds) {
        QElapsedTimer op;
        op.start();
        const quint32 pick = m_random.bounded(100u);
        if (administrator)
            pick < 80 ? editOwn("BIKOU") : m_commands.refresh();
        else if (pick < 35)
            append();
        else if (pick < 65)
            editOwn("TITLE");
        else if (pick < 75)
            deleteOwn();
        else if (pick < 90)
            tryOthers();
        else
            m_commands.refresh();
        // Journalled before the timing entry so those messages are not counted toward the next
        // command.
        if (!m_prompter.shown.isEmpty()) // a refresh or move that failed
            write({{QStringLiteral("op"), QStringLiteral("other-command")},
                   {QStringLiteral("outcome"), outcome()}});
        // Each pass is timed in milliseconds, including a pass whose command was skipped for want
        // of a record.
        write({{QStringLiteral("op"), QStringLiteral("timing")},
               {QStringLiteral("ms"), double(op.nsecsElapsed()) / 1e6}});
    }
}

} // namespace

int main(int argc, char** argv)
{
    const ClientShutdown shutdown;
    // Must be set before QApplication is built, so the client runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser args;
    // Options that take a value; posts-only and idle are plain flags.
    for (const char* name : {"database", "user", "password", "journal", "seconds", "seed", "posts",
                             "picture-bytes", "quiet-ms"})
        args.addOption({QLatin1String(name), QString(), QStringLiteral("value")});
    args.addOption({QStringLiteral("posts-only"), QString()});
    args.addOption({QStringLiteral("idle"), QString()});
    args.process(app);

    QFile journal(args.value(QStringLiteral("journal")));
    // Opened for appending, so a journal path reused by later runs keeps the lines already
    // written.
    if (!journal.open(QIODevice::WriteOnly | QIODevice::Append)) {
        std::fprintf(stderr, "cannot write the journal\n");
        return 2;
    }
    // The settings file in a temporary folder names the catalogue and the user before the data
    // module reads it at creation.
    QTemporaryDir home;
    SettingsStore store = SettingsStore::atFile(home.filePath(QStringLiteral("Luxnote.conf")));
    {
        auto session = store.open();
        session->writeString(SettingsKeys::databaseName(), args.value(QStringLiteral("database")));
        session->writeString(SettingsKeys::userName(), args.value(QStringLiteral("user")));
        session->close();
    }
    AutoPrompter answers(args.value(QStringLiteral("user")),
                         args.value(QStringLiteral("password")));
    try {
        TDTMPhotoDiary dm(store, answers, home.path());
        dm.DataModuleCreate();
        // The messages shown during the failed login explain why it failed; the exit code 2 is
        // shared with a journal that cannot be opened.
        if (!dm.IBDbPhotoDiary.isConnected()) {
            std::fprintf(stderr, "no connection: %s\n", qPrintable(answers.shown.join(u' ')));
            return 2;
        }
        const int pictureBytes = args.isSet(QStringLiteral("picture-bytes"))
                                     ? args.value(QStringLiteral("picture-bytes")).toInt()
                                     : 64 * 1024;
        Client client(dm, answers, journal, args.value(QStringLiteral("seed")).toUInt(),
                      std::max(pictureBytes, 1));
        // Without --seconds this is 0: walk then does nothing, and idle waits until it is killed.
        const qint64 milliseconds = qint64(args.value(QStringLiteral("seconds")).toDouble() * 1000);
        if (args.isSet(QStringLiteral("idle")))
            client.idle(milliseconds, args.isSet(QStringLiteral("quiet-ms"))
                                          ? std::chrono::milliseconds(
                                                args.value(QStringLiteral("quiet-ms")).toInt())
                                          : std::chrono::milliseconds(QuietRenewal::kQuietPeriod));
        else if (args.isSet(QStringLiteral("posts-only")))
            client.postLoop(args.value(QStringLiteral("posts")).toInt());
        else
            client.walk(milliseconds);
        // Commits the data module's transaction before exit; an exception from it or from any
        // command gives exit code 1.
        dm.IBTranPhotoDiary.commit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "catalogue_client: %s\n", e.what());
        return 1;
    }
    return 0;
}
