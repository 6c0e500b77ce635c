/*
 * Builds in-memory data shaped like the photo catalogue for the report tests. photos() fills a
 * MemoryReportData with `count` rows over the fixed field list from photoFields(). Only GAZOU is
 * named in the set passed to the constructor, and jpeg() makes that field's picture bytes for each
 * row.
 */
#include "ReportTestData.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace ReportTestData {
QStringList photoFields()
{
    return {"BIKOU",      "CAMERA",    "DIRNAME",  "FILENAME",  "GAZOU",      "HOZONBI",
            "JUUYOU",     "MAKER",     "OKINIIRI", "OUBOBI",    "OUBOSAKI",   "OUBOSAKUHINKA",
            "OUBOTHEME",  "OUBOTITLE", "SATUEIBI", "SATUEISHA", "SATUEITI",   "SATUEIYOUSI",
            "SIMEKIRIBI", "THEME",     "KEYWORD",  "TITLE",     "REGISTRANT", "TOUROKUID"};
}

// Paints a diagonal gradient with an ellipse over it, with hues taken from the seed, so different
// seeds give different pictures; seed 3 runs from hue 111 to 231 with an ellipse at hue 159. The
// result is encoded as JPEG at quality 90 into an in-memory buffer.
QByteArray jpeg(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 180, 230));
    g.setColorAt(1, QColor::fromHsv((seed * 37 + 120) % 360, 200, 90));
    p.fillRect(image.rect(), g);
    p.setBrush(QColor::fromHsv((seed * 53) % 360, 255, 255));
    p.drawEllipse(QPoint(width / 3, height / 2), width / 5, height / 4);
    // Painting must be finished before the image is encoded, or the saved bytes could miss the
    // drawing.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// Row i is numbered from 1 in TITLE and SATUEITI, with FILENAME counting on from IMG_1000. The day
// of the month cycles through 1 to 28 (row 27 gives 28, row 28 gives 1). With withPictures false,
// GAZOU is left unset, so the rows are cheap to make.
std::unique_ptr<MemoryReportData> photos(int count, bool withPictures)
{
    auto data = std::make_unique<MemoryReportData>(QStringLiteral("frxDBDataset1"), photoFields(),
                                                   QSet<QString>{QStringLiteral("GAZOU")});
    for (int i = 0; i < count; ++i) {
        QHash<QString, QVariant> row;
        row["SATUEIBI"] = QStringLiteral("2024年5月%1日(金) 09:15:00").arg(i % 28 + 1);
        row["SATUEITI"] = QStringLiteral("上高地 %1").arg(i + 1);
        row["THEME"] = QStringLiteral("風景");
        row["TITLE"] = QStringLiteral("朝焼けの穂高 No.%1").arg(i + 1);
        row["DIRNAME"] = QStringLiteral("D:\\写真\\2024");
        row["FILENAME"] = QStringLiteral("IMG_%1.JPG").arg(1000 + i);
        if (withPictures)
            row["GAZOU"] = jpeg(640, 480, i);
        data->appendRow(row);
    }
    return data;
}
} // namespace ReportTestData
