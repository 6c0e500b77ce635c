#include "catalogue/CatalogueVersion.h"

#include "data/IntegerRow.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"

#include <QStringList>

namespace CatalogueVersion {

namespace {

bool tableExists(Database& db, Transaction& tr)
{
    SqlStatement exists(db, tr);
    exists.setSql(QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = :NAME"));
    exists.setParam(QStringLiteral("NAME"), QString::fromLatin1(kTable));
    exists.execute();
    return exists.next();
}

const QStringList kReadOnly{QStringLiteral("read"), QStringLiteral("read_committed"),
                            QStringLiteral("rec_version"), QStringLiteral("nowait")};

// Runs `read` in a short read-only transaction of its own.
template <typename Read> auto readAlone(Database& db, Read read)
{
    Transaction tr(db);
    tr.setParams(kReadOnly);
    const auto value = read(tr);
    tr.commit();
    return value;
}

} // namespace

bool hasTable(Database& db)
{
    return readAlone(db, [&db](Transaction& tr) { return tableExists(db, tr); });
}

int read(Database& /*read through tr*/, Transaction& tr)
{
    // The upgrade commits the table before it writes the first row, so an
    // upgrade that stopped in between leaves the table empty. One round trip:
    // it is read at every connection.
    const auto row = IntegerRow::read(
        tr,
        QStringLiteral(
            "execute block returns (VERSION integer) as begin "
            "if (exists(select 1 from RDB$RELATIONS where RDB$RELATION_NAME = '%1')) then "
            "execute statement 'select max(VERSION) from %1' into VERSION; "
            "suspend; end")
            .arg(QLatin1String(kTable)),
        1);
    return row[0] ? int(*row[0]) : kFirst;
}

int read(Database& db)
{
    return readAlone(db, [&db](Transaction& tr) { return read(db, tr); });
}

QString olderNotice(int version)
{
    return QStringLiteral("このカタログは古い形式（バージョン%1）です。"
                          "luxnote-catalogue --upgrade で最新の形式（バージョン%2）に更新すると、"
                          "写真の読み込みが速くなります。")
        .arg(version)
        .arg(kNewest);
}

QString newerWarning(int version)
{
    return QStringLiteral(
               "このカタログは、より新しい版のルクスノートで更新された形式（バージョン%1）"
               "です。\r\nこの版が使うのはバージョン%2までの部分で、その後に加わった機能は"
               "使われませんが、このままお使いいただけます。")
        .arg(version)
        .arg(kNewest);
}

} // namespace CatalogueVersion
