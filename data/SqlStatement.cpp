/*
 * Wraps one server statement and its cursor behind named parameters. setSql stores the text with
 * its parsed names. prepare runs lazily from the calls that need metadata and builds the input and
 * output messages. execute opens a cursor for selects and runs other statements at once; next
 * fetches into the output buffer that field reads. Signals from the database and transaction free
 * the statement or cursor before those end.
 */
#include "data/SqlStatement.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/FbMessage.h"
#include "data/NamedParams.h"
#include "data/Transaction.h"

#include <QHash>
#include <ibase.h>

struct SqlStatement::Impl
{
    Impl(Database& db, Transaction& tr) : database(db), transaction(tr) {}

    Database& database;
    Transaction& transaction;
    QString text;
    NamedParams parsed;
    Firebird::IStatement* statement = nullptr;
    Firebird::IResultSet* cursor = nullptr;
    FbMessage input;
    FbMessage output;
    QHash<QString, int> columns;
    unsigned type = 0;
    bool atEnd = true;
    bool hasRow = false;
    unsigned affected = 0;
    // Destroyed with Impl, which disconnects the lambdas so they never reach a freed Impl.
    QObject context; // owns the signal connections below

    // A cursor whose close throws is released instead, so the handle is dropped either way.
    void closeCursor() noexcept
    {
        if (!cursor)
            return;
        try {
            FbStatus st;
            cursor->close(&st);
        } catch (const Firebird::FbException&) {
            cursor->release();
        }
        cursor = nullptr;
        hasRow = false;
        atEnd = true;
    }

    void freeStatement() noexcept
    {
        closeCursor();
        if (!statement)
            return;
        try {
            FbStatus st;
            statement->free(&st);
        } catch (const Firebird::FbException&) {
            statement->release();
        }
        statement = nullptr;
        input = FbMessage();
        output = FbMessage();
        columns.clear();
    }
};

SqlStatement::SqlStatement(Database& database, Transaction& transaction)
    : d(std::make_unique<Impl>(database, transaction))
{
    // Closing the attachment invalidates the statement, but ending a transaction invalidates only
    // the cursor, so each signal undoes just what it ends.
    QObject::connect(&database, &Database::aboutToClose, &d->context,
                     [this] { d->freeStatement(); });
    QObject::connect(&transaction, &Transaction::aboutToEnd, &d->context,
                     [this] { d->closeCursor(); });
}

SqlStatement::~SqlStatement()
{
    d->freeStatement();
}

void SqlStatement::setSql(const QString& text)
{
    // The same text keeps the prepared statement and its bound values; new text frees it, so the
    // next use prepares again.
    if (text == d->text)
        return;
    d->freeStatement();
    d->text = text;
    d->parsed = NamedParams::parse(text);
}

QString SqlStatement::sql() const
{
    return d->text;
}
bool SqlStatement::isPrepared() const
{
    return d->statement != nullptr;
}
Transaction& SqlStatement::transaction() const
{
    return d->transaction;
}

void SqlStatement::prepare()
{
    if (d->statement)
        return;
    d->transaction.ensureStarted();
    const QByteArray sql = d->parsed.sql.toUtf8();
    fbCall([&] {
        FbStatus st;
        d->statement = d->database.attachment()->prepare(
            &st, d->transaction.handle(), 0, sql.constData(), SQL_DIALECT_V6,
            Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        d->type = d->statement->getType(&st);
        d->input = FbMessage(d->statement->getInputMetadata(&st));
        d->output = FbMessage(d->statement->getOutputMetadata(&st));
    });
    // Names are stored upper-cased so field and fieldIndex look them up without regard to case;
    // with a duplicate name, the later column wins.
    for (unsigned i = 0; i < d->output.count(); ++i)
        d->columns.insert(d->output.info(i).name.toUpper(), int(i));
    // Until bound, every parameter is NULL.
    for (unsigned i = 0; i < d->input.count(); ++i) {
        // Placeholders beyond the parsed names stay unnamed but are still set to NULL.
        if (i < unsigned(d->parsed.names.size()))
            d->input.setName(i, d->parsed.names[int(i)]);
        d->input.set(i, QVariant(), d->transaction);
    }
}

QStringList SqlStatement::paramNames()
{
    QStringList names = d->parsed.names;
    names.removeDuplicates();
    return names;
}

bool SqlStatement::hasParam(const QString& name)
{
    return d->parsed.names.contains(name.toUpper());
}

void SqlStatement::setParam(const QString& name, const QVariant& value)
{
    prepare();
    const QString key = name.toUpper();
    bool found = false;
    // A name used several times binds every one of its positions.
    for (int i = 0; i < d->parsed.names.size(); ++i) {
        if (d->parsed.names[i] == key) {
            d->input.set(unsigned(i), value, d->transaction);
            found = true;
        }
    }
    if (!found)
        throw DatabaseError(QStringLiteral("Parameter %1 not found").arg(name));
}

void SqlStatement::clearParams()
{
    if (!d->statement)
        return;
    for (unsigned i = 0; i < d->input.count(); ++i)
        d->input.set(i, QVariant(), d->transaction);
}

void SqlStatement::execute()
{
    prepare();
    // A cursor left from the last run is closed, so executing again starts the rows over.
    d->closeCursor();
    d->transaction.ensureStarted();
    fbCall([&] {
        FbStatus st;
        // Only selects get a cursor. Other statements run now, and one with outputs leaves its
        // single row readable through field without next.
        if (d->type == isc_info_sql_stmt_select || d->type == isc_info_sql_stmt_select_for_upd) {
            d->cursor = d->statement->openCursor(&st, d->transaction.handle(), d->input.metadata(),
                                                 d->input.buffer(), d->output.metadata(), 0);
            d->atEnd = false;
            d->affected = 0;
        } else {
            d->statement->execute(&st, d->transaction.handle(), d->input.metadata(),
                                  d->input.buffer(), d->output.metadata(), d->output.buffer());
            d->hasRow = d->output.count() > 0;
            d->affected = unsigned(d->statement->getAffectedRecords(&st));
        }
    });
}

bool SqlStatement::next()
{
    if (!d->cursor || d->atEnd)
        return false;
    const int rc = fbCall([&] {
        FbStatus st;
        return d->cursor->fetchNext(&st, d->output.buffer());
    });
    // Any result other than RESULT_OK, end of data included, marks the end, and later calls return
    // false without asking the server.
    d->hasRow = rc == Firebird::IStatus::RESULT_OK;
    if (!d->hasRow)
        d->atEnd = true;
    return d->hasRow;
}

bool SqlStatement::isOpen() const
{
    return d->cursor != nullptr;
}
bool SqlStatement::eof() const
{
    return d->atEnd;
}
void SqlStatement::close()
{
    d->closeCursor();
}
void SqlStatement::unprepare()
{
    d->freeStatement();
}
unsigned SqlStatement::rowsAffected() const
{
    return d->affected;
}

int SqlStatement::fieldCount()
{
    prepare();
    return int(d->output.count());
}

int SqlStatement::fieldIndex(const QString& name)
{
    prepare();
    return d->columns.value(name.toUpper(), -1);
}

FieldInfo SqlStatement::fieldInfo(int index)
{
    prepare();
    return d->output.info(unsigned(index));
}

QVariant SqlStatement::field(int index) const
{
    // Refused before the first next, after the end and after the cursor closes.
    if (!d->hasRow)
        throw DatabaseError(QStringLiteral("No current row"));
    return d->output.get(unsigned(index));
}

QVariant SqlStatement::field(const QString& name) const
{
    const int i = d->columns.value(name.toUpper(), -1);
    if (i < 0)
        throw DatabaseError(QStringLiteral("Field %1 not found").arg(name));
    return field(i);
}
