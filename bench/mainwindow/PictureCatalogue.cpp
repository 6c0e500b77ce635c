#include "bench/mainwindow/PictureCatalogue.h"

#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "schema/CatalogueCreator.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// Distinct pictures, used in turn; a record's picture only has to be a
// real one of the stored size, not a unique one.
constexpr int kVariants = 64;
constexpr int kQuality = 65;

} // namespace

QByteArray PictureCatalogue::picture(int seed)
{
    const int w = kPictureWidth;
    const int h = kPictureHeight;
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator random(quint32(seed) * 2654435761u + 1);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const double light = (seed * 37 % 100) / 100.0;
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(40 + int(40 * light), 90, 180 - int(60 * light)));
    sky.setColorAt(1, QColor(200 + int(50 * light), 220 - int(60 * light), 250 - int(150 * light)));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 200, 220));
    p.drawEllipse(QPointF(w * (0.2 + 0.6 * light), h * 0.2), w * 0.05, w * 0.05);

    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath ridge;
        const double base = h * (0.5 + 0.12 * layer);
        ridge.moveTo(0, h);
        ridge.lineTo(0, base);
        for (int x = 0; x <= w; x += 16)
            ridge.lineTo(x, base - h * 0.15 * random.generateDouble());
        ridge.lineTo(w, h);
        p.setBrush(QColor(60 + 30 * (2 - layer), 90 + 20 * layer, 70 + 25 * (2 - layer)));
        p.drawPath(ridge);
    }
    // Trees in the foreground give the picture the detail of a photograph.
    for (int i = 0; i < 260; ++i) {
        const double x = w * random.generateDouble();
        const double y = h * (0.7 + 0.3 * random.generateDouble());
        const double r = 4 + 14 * random.generateDouble();
        p.setBrush(
            QColor(20 + random.bounded(60), 70 + random.bounded(80), 20 + random.bounded(40)));
        p.drawEllipse(QPointF(x, y), r, r * 1.6);
    }
    p.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(kQuality);
    if (!writer.write(image))
        throw std::runtime_error("cannot encode a picture: " + writer.errorString().toStdString());
    return bytes;
}

void PictureCatalogue::build(const QString& path)
{
    std::vector<QByteArray> pictures;
    qint64 bytes = 0;
    for (int v = 0; v < kVariants; ++v) {
        pictures.push_back(picture(v));
        bytes += pictures.back().size();
    }
    std::printf("Building %d records with %dx%d JPEG pictures of %lld bytes on average in %s\n",
                kRecords, kPictureWidth, kPictureHeight, bytes / kVariants, qPrintable(path));
    std::fflush(stdout);

    QFile::remove(path);
    CatalogueCreator::Target target;
    target.database = path;
    CatalogueCreator::create(target);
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
    for (int i = 1; i <= kRecords; ++i) {
        // Shooting dates in a shuffled order, so the sort has work to do.
        const QDateTime shot = start.addSecs(qint64((i * 7919L) % kRecords) * 5400);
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
        insert.setParam("GAZOU", pictures[std::size_t(i % kVariants)]);
        insert.setParam("HOZONBI", shot.date().addDays(2));
        insert.setParam("OKINIIRI", i % 3 == 0 ? 1 : 0);
        insert.setParam("JUUYOU", i % 7 == 0 ? 1 : 0);
        insert.setParam("OUBOSAKUHINKA", i % 11 == 0 ? 1 : 0);
        insert.setParam("BIKOU", i % 10 == 0 ? QVariant(QStringLiteral("備考")) : QVariant());
        insert.setParam("REGISTRANT", QStringLiteral("SYSDBA"));
        insert.execute();
        if (i % 5000 == 0) {
            tr.commitRetaining();
            std::printf("  %d\n", i);
            std::fflush(stdout);
        }
    }
    tr.commit();
}

QString PictureCatalogue::ensure(const QString& folder)
{
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/photos50k-jpeg.fdb");
    const QString done = path + QStringLiteral(".done");
    if (!QFile::exists(done)) {
        build(path);
        QFile marker(done);
        if (!marker.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the marker file");
    }
    return path;
}
