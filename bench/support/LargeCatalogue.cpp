#include "bench/support/LargeCatalogue.h"

#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "schema/CatalogueCreator.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

namespace {

// Rows stored between two commits: few enough to keep the engine's undo
// log small, many enough that commits cost nothing next to the writes.
constexpr int kRowsPerCommit = 5000;

void build(const QString& path, const LargeCatalogue::PictureFor& picture, int records)
{
    std::fprintf(stderr, "Building %d records in %s ...\n", records, qPrintable(path));
    QElapsedTimer clock;
    clock.start();
    QFile::remove(path);
    // The first schema: the opening benchmark upgrades a copy itself.
    CatalogueCreator::create({path, QStringLiteral("SYSDBA"), QString()}, CatalogueVersion::kFirst);
    Database db;
    db.setDatabaseName(path);
    // A scratch catalogue: synchronous writes would only slow the build.
    db.setParams({QStringLiteral("lc_ctype=UNICODE_FSS"), QStringLiteral("user_name=SYSDBA"),
                  QStringLiteral("force_write=0")});
    db.open();
    Transaction tr(db);
    SqlStatement insert(db, tr);
    insert.setSql(QStringLiteral(
        "insert into PHOTODIARY (TOUROKUID, SATUEIBI, SATUEITI, SATUEISHA, THEME, KEYWORD, "
        "TITLE, SATUEIYOUSI, MAKER, CAMERA, DIRNAME, FILENAME, GAZOU, HOZONBI, OKINIIRI, "
        "JUUYOU, OUBOSAKUHINKA, BIKOU, REGISTRANT) values (:TOUROKUID, :SATUEIBI, :SATUEITI, "
        ":SATUEISHA, :THEME, :KEYWORD, :TITLE, :SATUEIYOUSI, :MAKER, :CAMERA, :DIRNAME, "
        ":FILENAME, :GAZOU, :HOZONBI, :OKINIIRI, :JUUYOU, :OUBOSAKUHINKA, :BIKOU, :REGISTRANT)"));
    const QDateTime start(QDate(2010, 1, 1), QTime(6, 0));
    for (int i = 1; i <= records; ++i) {
        // Shooting dates in a shuffled order, so the sort has work to do;
        // 7919 is a prime that divides no record count used, so the dates
        // are a permutation and no two are the same.
        const QDateTime shot = start.addSecs(qint64((i * 7919L) % records) * 5400);
        insert.setParam("TOUROKUID", i);
        insert.setParam("SATUEIBI", shot);
        insert.setParam("SATUEITI", QStringLiteral("京都市東山区　円山公園 %1").arg(i % 500));
        insert.setParam("SATUEISHA", QStringLiteral("山田　太郎"));
        insert.setParam("THEME", QStringLiteral("風景"));
        insert.setParam("KEYWORD", QStringLiteral("山"));
        insert.setParam("TITLE", QStringLiteral("夕暮れの桜並木 その%1").arg(i));
        insert.setParam("SATUEIYOUSI", QStringLiteral("夕暮れのしだれ桜。三脚は使えず。"));
        insert.setParam("MAKER", QStringLiteral("Canon"));
        insert.setParam("CAMERA", QStringLiteral("EOS R6"));
        insert.setParam("DIRNAME", QStringLiteral("/home/photo/%1").arg(shot.toString("yyyy/MM")));
        insert.setParam("FILENAME", QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QChar('0')));
        insert.setParam("GAZOU", picture(i));
        insert.setParam("HOZONBI", shot.date().addDays(2));
        insert.setParam("OKINIIRI", i % 3 == 0 ? 1 : 0);
        insert.setParam("JUUYOU", i % 7 == 0 ? 1 : 0);
        insert.setParam("OUBOSAKUHINKA", i % 11 == 0 ? 1 : 0);
        insert.setParam("BIKOU", i % 10 == 0 ? QVariant(QStringLiteral("備考")) : QVariant());
        insert.setParam("REGISTRANT", QStringLiteral("SYSDBA"));
        insert.execute();
        if (i % kRowsPerCommit == 0) {
            tr.commitRetaining();
            std::fprintf(stderr, "  %d of %d (%.0f s)\n", i, records,
                         double(clock.elapsed()) / 1000.0);
        }
    }
    tr.commit();
}

} // namespace

QString LargeCatalogue::ensure(const QString& path, const PictureFor& picture, int records)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString done = path + QStringLiteral(".done");
    if (!QFile::exists(done)) {
        build(path, picture, records);
        QFile marker(done);
        if (!marker.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the marker file");
    }
    return path;
}
