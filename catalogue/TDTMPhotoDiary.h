#pragma once

#include "catalogue/CatalogueVersion.h"
#include "catalogue/FingerprintFiller.h"
#include "catalogue/HeldRecord.h"
#include "catalogue/LiveChanges.h"
#include "catalogue/PhotoReportData.h"
#include "catalogue/SearchFormFolder.h"
#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Table.h"
#include "data/Transaction.h"
#include "prompt/PromptTypes.h"
#include "report/Report.h"

#include <QObject>
#include <memory>

class AbstractSettingsStore;
class PhotoDiaryRules;
class Prompter;

// The catalogue data module of Luxnote: the connection, the one transaction
// every statement shares, the photo dataset, the three lists and two single
// statements. Creating it with DataModuleCreate() connects to the catalogue.
class TDTMPhotoDiary : public QObject
{
    Q_OBJECT

public:
    // documentsRoot: the user's documents folder (the program folder is made below it).
    // The prompter asks for the login and tells what went wrong.
    TDTMPhotoDiary(AbstractSettingsStore& settings, Prompter& prompter,
                   const QString& documentsRoot, QObject* parent = nullptr);
    ~TDTMPhotoDiary() override;

    // Finds the documents folder, sets the photo statements and connects, at
    // most three attempts each with the login dialog.
    void DataModuleCreate();
    // The same without connecting: for a new user, who names the catalogue
    // in the settings window first.
    void DataModuleCreateUnconnected();
    // Connects again as at start-up (the same attempts and login dialog),
    // after the connection was closed or lost; the photo dataset keeps the
    // select in force. A lost connection is let go only once the new one is
    // made. False, after the start-up's warning, when it failed.
    bool reconnect();

    // The catalogue's version, read at each connection (0 before the first);
    // newer features are on only where it has them.
    int catalogueVersion() const { return m_catalogueVersion; }
    // Whether the database keeps the photo table's row count (KeptCount).
    bool keepsPhotoCount() const { return m_catalogueVersion >= CatalogueVersion::kKeptPhotoCount; }
    // Whether the photos' texts are kept in their search form (PhotoSearchForms).
    bool keepsSearchForms() const { return m_catalogueVersion >= CatalogueVersion::kSearchForms; }
    bool keepsSynonyms() const { return m_catalogueVersion >= CatalogueVersion::kSynonyms; }
    // Writes the search form of the photo being posted, in the photo
    // transaction, once the photo itself is written; nothing on an older
    // catalogue or when no record is being posted.
    void storeSearchForm();
    // Whether the photos' pictures have fingerprints (PictureFingerprints).
    bool keepsFingerprints() const
    {
        return m_catalogueVersion >= CatalogueVersion::kPictureFingerprints;
    }
    // Whether the catalogue logs every change (ChangeLog): live updates and history.
    bool keepsChangeLog() const { return m_catalogueVersion >= CatalogueVersion::kChangeLog; }
    // Writes the fingerprint of the photo being posted, in the photo
    // transaction, once the photo itself is written, unless it has one
    // already (its picture unchanged); nothing on an older catalogue.
    void storeFingerprint();
    // The SHA-256 of the file the new record `id` was imported from, stored
    // with its fingerprint when it is posted (from the file-hash version on),
    // so a folder import passes that file over.
    void noteImportedFile(int id, const QString& sha256);
    bool keepsFileHashes() const { return m_catalogueVersion >= CatalogueVersion::kFileHashes; }
    // Starts making, in the background, the fingerprints that are missing;
    // after each connection and refresh.
    void makePendingFingerprints();
    // Starts folding, in the background, the search forms still as written
    // (texts changed by others since); after each connection and refresh.
    void foldPendingSearchForms();
    // The two ends of every connection, for each way of making one: right
    // after the attachment, before the datasets open (so their statements
    // can follow the version; throws when it cannot be read), and once
    // everything is open (a catalogue newer than the program is told, then
    // connected() is emitted).
    void readCatalogueVersion();
    void announceConnection();
    // What SYSDBA is told once per connection to an older catalogue, without
    // a box; empty for a catalogue at the newest version and for other users.
    QString upgradeNotice() const;
    // What SYSDBA is told once at start-up when the catalogue's last verified
    // backup (or, without one, its creation) is older than the settings'
    // number of days; empty otherwise, for other users, for a catalogue
    // too old to keep the note, and when it cannot be read.
    QString backupReminder(const QDateTime& now);

    // The photo dataset's fields in their order, with labels and formats.
    static QStringList photoFieldNames();

    // Members are declared so that they are destroyed datasets first, then
    // the transaction, then the connection. The destructor closes the
    // connection first, which applies the transaction's default action
    // (commit) to work that is still open.
    Database IBDbPhotoDiary;
    Transaction IBTranPhotoDiary;
    DataSet IBDataSetPhotoDiary;
    DataSource DsrPhotoLibrary;
    Table IBTableTheme;
    DataSource DsrTheme;
    Table IBTableSatueisha;
    DataSource DsrSatueisha;
    Table IBTableKeyword;
    DataSource DsrKeyword;
    Table IBTableKeyword4SetteiSentaku;
    DataSource DsrKeywordSetteiSentaku;
    // The search synonyms, opened by the settings window only.
    Table IBTableSynonym;
    // Others' changes shown as they come, on a catalogue that logs them.
    LiveChanges liveChanges{
        IBDbPhotoDiary,
        IBTranPhotoDiary,
        IBDataSetPhotoDiary,
        {&IBTableTheme, &IBTableSatueisha, {&IBTableKeyword, &IBTableKeyword4SetteiSentaku}}};
    SqlStatement IBSQLGetRecNum;
    SqlStatement IBSQLGetID;
    // Folds the search forms that are still as written, after each connection.
    SearchFormFolder searchFormFolder{IBDbPhotoDiary};
    // Makes the fingerprints that are missing, after each connection.
    FingerprintFiller fingerprintFiller{IBDbPhotoDiary};

    // The printing objects: the report (the built-in list until a template
    // is loaded), the photo dataset as reports see it, and the template
    // file dialog. A typed name need not exist.
    Report frxRepFreeInsatu;
    PhotoReportData frxDBDsPhotoLibrary{IBDataSetPhotoDiary};
    FileDialogOptions OpenDialogFr3{
        .title = QStringLiteral("fr3ファイルを開く"),
        .filters = {{QStringLiteral("fr3ファイル"), QStringLiteral("*.fr3")},
                    {QStringLiteral("すべてのファイル"), QStringLiteral("*.*")}},
        .defaultExtension = QStringLiteral("fr3"),
        .mustExist = false};

    // The typing of a record that the lost connection could not store, until
    // a connection succeeds again.
    HeldRecord heldRecord;

    // The connection's user name in upper case; empty until a connection succeeds.
    QString CurrentUserName;
    // The program's folder in the user's documents, without a trailing separator.
    QString DocumentsFolder;

    AbstractSettingsStore& settings() const { return m_settings; }
    Prompter& prompter() const { return m_prompter; }
    // The record rules on the photo dataset, in force from construction on.
    PhotoDiaryRules& rules() const { return *m_rules; }

signals:
    // A connection succeeded (at start-up or again), its catalogue version read.
    void connected();

private:
    void defineFields();
    void makeDocumentsFolder();
    void connectOnce();

    AbstractSettingsStore& m_settings;
    Prompter& m_prompter;
    QString m_documentsRoot;
    int m_catalogueVersion = 0;
    // The new record imported from a file, and that file's SHA-256.
    int m_importedId = 0;
    QString m_importedFileHash;
    // Writes a posted photo's search forms; kept, so it stays prepared.
    SqlStatement m_searchFormWrite{IBDbPhotoDiary, IBTranPhotoDiary};
    // Last, so it goes first and takes its handlers off the datasets.
    std::unique_ptr<PhotoDiaryRules> m_rules;
};
