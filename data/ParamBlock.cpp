/*
 * Turns text parameter lines into the binary blocks the Firebird client takes, through its
 * IXpbBuilder. Each line is split at its first "=" into a trimmed, lower-case name and an
 * untouched value; a bare name has no value. Known names map to client tags, and an unknown name
 * throws DatabaseError quoting its line. Builders are disposed by the unique_ptr deleter, and the
 * finished buffer is copied out before that happens.
 */
#include "data/ParamBlock.h"

#include "data/DatabaseError.h"
#include "data/FbClient.h"

#include <ibase.h>
#include <map>
#include <memory>

namespace {

struct Line
{
    QString name;
    QString value;
    bool hasValue;
};

Line split(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return {line.trimmed().toLower(), {}, false};
    // Only the name is trimmed and lowered: "Page_Size = 4096" gives the name "page_size" and the
    // value " 4096".
    return {line.left(eq).trimmed().toLower(), line.mid(eq + 1), true};
}

struct XpbDisposer
{
    void operator()(Firebird::IXpbBuilder* b) const { b->dispose(); }
};
using Xpb = std::unique_ptr<Firebird::IXpbBuilder, XpbDisposer>;

Xpb builder(unsigned kind)
{
    FbStatus st;
    return Xpb(fbUtil()->getXpbBuilder(&st, kind, nullptr, 0));
}

std::vector<unsigned char> finish(const Xpb& b)
{
    FbStatus st;
    const unsigned char* buf = b->getBuffer(&st);
    // The buffer belongs to the builder, which is disposed when its Xpb goes out of scope, so the
    // bytes are copied into a vector that outlives it.
    return std::vector<unsigned char>(buf, buf + b->getBufferLength(&st));
}

[[noreturn]] void unknown(const QString& line)
{
    throw DatabaseError(QStringLiteral("Unknown parameter: %1").arg(line));
}

} // namespace

QString ParamBlock::value(const QStringList& lines, const QString& name)
{
    for (const QString& l : lines) {
        const Line p = split(l);
        // The first line with that name and a value wins. A bare name never matches here.
        if (p.hasValue && p.name == name.toLower())
            return p.value;
    }
    return {};
}

QStringList ParamBlock::withValue(QStringList lines, const QString& name, const QString& value)
{
    for (QString& l : lines) {
        // Here a bare name does match, since hasValue is not checked. Only the first matching line
        // is rewritten, and it takes the caller's spelling of the name.
        if (split(l).name == name.toLower()) {
            l = name + u'=' + value;
            return lines;
        }
    }
    lines << name + u'=' + value;
    return lines;
}

std::vector<unsigned char> ParamBlock::database(const QStringList& lines, const QString& password)
{
    // Names in the first map carry text values, sent as UTF-8. Those in the second carry numbers,
    // and a value that does not parse as an integer is sent as 0.
    static const std::map<QString, unsigned char> strings = {
        {QStringLiteral("lc_ctype"), isc_dpb_lc_ctype},
        {QStringLiteral("user_name"), isc_dpb_user_name},
        {QStringLiteral("password"), isc_dpb_password},
        {QStringLiteral("sql_role_name"), isc_dpb_sql_role_name},
        {QStringLiteral("set_db_charset"), isc_dpb_set_db_charset},
    };
    static const std::map<QString, unsigned char> integers = {
        {QStringLiteral("page_size"), isc_dpb_page_size},
        {QStringLiteral("sql_dialect"), isc_dpb_sql_dialect},
        {QStringLiteral("connect_timeout"), isc_dpb_connect_timeout},
        {QStringLiteral("force_write"), isc_dpb_force_write},
        {QStringLiteral("num_buffers"), isc_dpb_num_buffers},
    };
    return fbCall([&] {
        FbStatus st;
        const Xpb b = builder(Firebird::IXpbBuilder::DPB);
        for (const QString& l : lines) {
            const Line p = split(l);
            // Blank lines give an empty name and are skipped rather than rejected.
            if (p.name.isEmpty())
                continue;
            if (auto s = strings.find(p.name); s != strings.end())
                b->insertString(&st, s->second, p.value.toUtf8().constData());
            else if (auto i = integers.find(p.name); i != integers.end())
                b->insertInt(&st, i->second, p.value.toInt());
            else
                unknown(l);
        }
        // The separate password is appended after the lines. A null QString adds nothing, so a
        // password line in the list then stands alone.
        if (!password.isNull())
            b->insertString(&st, isc_dpb_password, password.toUtf8().constData());
        return finish(b);
    });
}

std::vector<unsigned char> ParamBlock::transaction(const QStringList& lines)
{
    static const std::map<QString, unsigned char> tags = {
        {QStringLiteral("read_committed"), isc_tpb_read_committed},
        {QStringLiteral("rec_version"), isc_tpb_rec_version},
        {QStringLiteral("no_rec_version"), isc_tpb_no_rec_version},
        {QStringLiteral("nowait"), isc_tpb_nowait},
        {QStringLiteral("wait"), isc_tpb_wait},
        {QStringLiteral("concurrency"), isc_tpb_concurrency},
        {QStringLiteral("consistency"), isc_tpb_consistency},
        {QStringLiteral("read"), isc_tpb_read},
        {QStringLiteral("write"), isc_tpb_write},
    };
    return fbCall([&] {
        FbStatus st;
        const Xpb b = builder(Firebird::IXpbBuilder::TPB);
        for (const QString& l : lines) {
            const Line p = split(l);
            if (p.name.isEmpty())
                continue;
            // lock_timeout is the only transaction parameter with a value. Every other name is a
            // bare tag, and any value written after it is ignored.
            if (p.name == QLatin1String("lock_timeout")) {
                b->insertInt(&st, isc_tpb_lock_timeout, p.value.toInt());
                continue;
            }
            auto t = tags.find(p.name);
            if (t == tags.end())
                unknown(l);
            b->insertTag(&st, t->second);
        }
        return finish(b);
    });
}

std::vector<unsigned char> ParamBlock::service(const QString& user, const QString& password)
{
    return fbCall([&] {
        FbStatus st;
        // A service attach block carries only the user name and the password.
        const Xpb b = builder(Firebird::IXpbBuilder::SPB_ATTACH);
        b->insertString(&st, isc_spb_user_name, user.toUtf8().constData());
        b->insertString(&st, isc_spb_password, password.toUtf8().constData());
        return finish(b);
    });
}
