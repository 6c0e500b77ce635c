/*
 * Keeps one row per file, in the order they were added, and derives from the rows the counts, the
 * ids of the records made, the table's cells, a CSV export and a one-line summary. The fixed
 * Japanese words for outcomes and refusal reasons live here, so the window and the CSV use the
 * same text.
 */
#include "importing/ImportReport.h"

#include <QStringList>
#include <algorithm>

int ImportReport::count(Outcome outcome) const
{
    // A full pass for each call, so summary makes five passes.
    return int(std::count_if(m_rows.begin(), m_rows.end(),
                             [outcome](const Row& row) { return row.outcome == outcome; }));
}

QList<int> ImportReport::importedIds() const
{
    QList<int> ids;
    for (const Row& row : m_rows)
        if (row.outcome == Outcome::Imported || row.outcome == Outcome::Similar)
            ids << row.recordId;
    return ids;
}

bool ImportReport::allImportedOrDuplicate() const
{
    // Only Refused rows count against it, so a file skipped as similar still passes.
    return count(Outcome::Refused) == 0;
}

QString ImportReport::outcomeText(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Imported:
        return QStringLiteral("読み込み");
    case Outcome::AlreadyStored:
        return QStringLiteral("登録済み");
    case Outcome::Similar:
        return QStringLiteral("似た写真あり");
    case Outcome::SimilarSkipped:
        return QStringLiteral("似た写真あり（読み込まず）");
    case Outcome::Refused:
        return QStringLiteral("読み込めません");
    }
    // Reached only for a value outside the enum; it gives an empty cell.
    return {};
}

QStringList ImportReport::headers()
{
    return {QStringLiteral("ファイル"), QStringLiteral("結果"), QStringLiteral("登録番号"),
            QStringLiteral("似た写真の登録番号"), QStringLiteral("理由・備考")};
}

QStringList ImportReport::cells(const Row& row)
{
    // An id of 0 means no record and is shown as an empty cell, not "0".
    return {row.path, outcomeText(row.outcome),
            row.recordId > 0 ? QString::number(row.recordId) : QString(),
            row.otherId > 0 ? QString::number(row.otherId) : QString(), row.detail};
}

namespace {

QString csvField(const QString& text)
{
    // Quoted only when needed: a name such as 写真 "1".jpg becomes "写真 ""1"".jpg", while a plain
    // name stays as it is.
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString csvLine(const QStringList& cells)
{
    QStringList fields;
    for (const QString& cell : cells)
        fields << csvField(cell);
    // CR LF ends every line, the last one included.
    return fields.join(u',') + QStringLiteral("\r\n");
}

} // namespace

QByteArray ImportReport::toCsv() const
{
    QString text = csvLine(headers());
    for (const Row& row : m_rows)
        text += csvLine(cells(row));
    // The byte-order mark comes once, before the header line.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString ImportReport::summary() const
{
    return QStringLiteral(
               "読み込み %1、似た写真あり %2、登録済み %3、読み込まず %4、読み込めません %5")
        .arg(count(Outcome::Imported))
        .arg(count(Outcome::Similar))
        .arg(count(Outcome::AlreadyStored))
        .arg(count(Outcome::SimilarSkipped))
        .arg(count(Outcome::Refused));
}

QString ImportReport::notJpeg()
{
    return QStringLiteral("JPEGファイルではありません");
}

QString ImportReport::broken()
{
    return QStringLiteral("ファイルが壊れています");
}

QString ImportReport::tooLarge()
{
    return QStringLiteral("画像が大きすぎます");
}

QString ImportReport::unreadable()
{
    return QStringLiteral("ファイルを読めません");
}

QString ImportReport::nameTooLong()
{
    return QStringLiteral("フォルダ名かファイル名が長すぎます");
}

QString ImportReport::dateFromFile()
{
    return QStringLiteral("撮影日時がないため、ファイルの更新日時を撮影日にしました");
}
