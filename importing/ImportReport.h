#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What a folder import did with each file, in the order it went through them.
class ImportReport
{
public:
    enum class Outcome
    {
        Imported,
        AlreadyStored,  // the same file's bytes are in the catalogue
        Similar,        // imported, though a near picture is there
        SimilarSkipped, // not imported: a near picture is there
        Refused
    };
    struct Row
    {
        QString path;
        Outcome outcome = Outcome::Imported;
        int recordId = 0; // the new record, or the one already there (AlreadyStored)
        int otherId = 0;  // the near picture's record (Similar, SimilarSkipped)
        QString detail;   // the reason of a refusal, or a note
    };

    void add(Row row) { m_rows.append(std::move(row)); }
    const QList<Row>& rows() const { return m_rows; }
    int count(Outcome outcome) const;
    // The ids of the records this import made, in order.
    QList<int> importedIds() const;
    // Every file imported or passed over as one the catalogue has.
    bool allImportedOrDuplicate() const;

    static QString outcomeText(Outcome outcome);
    // The list's column titles.
    static QStringList headers();
    // A row's cells, in the order of the headers.
    static QStringList cells(const Row& row);
    // The list as CSV in UTF-8 with a byte-order mark (a spreadsheet then
    // reads the Japanese right), lines ended by CR LF.
    QByteArray toCsv() const;
    // "読み込み 12、登録済み 3、…" for the end of a run.
    QString summary() const;

    // Refusal reasons.
    static QString notJpeg();
    static QString broken();
    static QString tooLarge();
    static QString unreadable();
    static QString nameTooLong();
    // The note of a photo without a shooting date in its Exif data.
    static QString dateFromFile();

private:
    QList<Row> m_rows;
};
