/*
 * Fills an in-memory photo data set with the text fields of the test photo records, one row per
 * record. Every in-range GAZOU read is answered with a fresh copy of one shared picture and
 * counted; other fields go to the base class. original builds such a picture as a JPEG padded out
 * to a chosen file size.
 */
#include "LargePictureData.h"

#include "ReportTestData.h"

LargePictureData::LargePictureData(int records, QByteArray picture)
    : MemoryReportData(QStringLiteral("frxDBDataset1"), ReportTestData::photoFields(),
                       {QStringLiteral("GAZOU")}),
      FPicture(std::move(picture))
{
    auto text = ReportTestData::photos(records, false);
    for (text->first(); !text->eof(); text->next()) {
        QHash<QString, QVariant> row;
        for (const char* field : {"SATUEIBI", "SATUEITI", "THEME", "TITLE", "FILENAME"})
            row[QLatin1String(field)] = text->displayText(QLatin1String(field));
        appendRow(row);
    }
}

QByteArray LargePictureData::bytes(int row, const QString& field) const
{
    if (field != QLatin1String("GAZOU") || row < 0 || row >= rowCount())
        return MemoryReportData::bytes(row, field);
    ++FReads;
    // Building from the raw pointer and size copies the bytes instead of sharing FPicture's
    // buffer, so every read allocates a full picture.
    return QByteArray(FPicture.constData(), FPicture.size()); // a copy of its own
}

QByteArray LargePictureData::original(int width, int height, qsizetype fileBytes)
{
    QByteArray jpeg = ReportTestData::jpeg(width, height, 1);

    // APP15 segments (FF EF, a big-endian length that counts itself) right
    // after the start-of-image marker; decoders skip them.
    QByteArray padding;
    constexpr int SegmentPayload = 65000;
    // Each pass adds 65004 bytes: a 2-byte marker, a 2-byte length and the payload. The loop stops
    // once the total reaches fileBytes, so the result can overshoot by up to one segment.
    while (jpeg.size() + padding.size() < fileBytes) {
        const int length = SegmentPayload + 2;
        padding += QByteArray("\xFF\xEF", 2);
        padding += char(length >> 8);
        padding += char(length & 0xFF);
        padding += QByteArray(SegmentPayload, char(0x5A));
    }
    jpeg.insert(2, padding);
    return jpeg;
}
