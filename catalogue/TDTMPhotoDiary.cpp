/*
 * Holds the catalogue connection, its single shared transaction, the photo dataset, and the theme,
 * photographer, keyword and synonym tables, all wired to that connection and transaction in the
 * constructor. DataModuleCreate() sets the photo statements and then calls reconnect(), which
 * tries connectOnce() up to three times. On success, announceConnection() starts or stops the
 * background search-form folding and fingerprinting to match what the catalogue version keeps,
 * then emits connected(). storeSearchForm() and storeFingerprint() add per-photo data for the
 * pending record.
 */
#include "catalogue/TDTMPhotoDiary.h"

#include "catalogue/AbstractSettingsStore.h"
#include "catalogue/BackupRecord.h"
#include "catalogue/CatalogueVersion.h"
#include "catalogue/PhotoDiaryRules.h"
#include "catalogue/PhotoDiaryStatements.h"
#include "catalogue/PhotoSearchForms.h"
#include "catalogue/PictureFingerprints.h"
#include "catalogue/SearchSynonymList.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "data/DatabaseError.h"
#include "prompt/Prompter.h"

#include <QDir>

namespace {

// One dataset column: its name in Latin-1, and its label and display format in UTF-8. An empty
// label or format is set as an empty text.
struct FieldDefinition
{
    const char* name;
    const char* label;
    const char* format;
};

// The fields in the dataset's order, with their labels and display formats.
const FieldDefinition kPhotoFields[] = {
    {"BIKOU", "備考", ""},
    {"CAMERA", "カメラ名", ""},
    {"DIRNAME", "保存先", ""},
    {"FILENAME", "ファイル名", ""},
    {"GAZOU", "画像", ""},
    {"HOZONBI", "保存日", ""},
    {"JUUYOU", "重要", ""},
    {"MAKER", "メーカー", ""},
    {"OKINIIRI", "お気に入り", ""},
    {"OUBOBI", "応募日", "yyyy/m/d(ddd) "},
    {"OUBOSAKI", "応募先", ""},
    {"OUBOSAKUHINKA", "応募作品か", ""},
    {"OUBOTHEME", "応募テーマ", ""},
    {"OUBOTITLE", "応募タイトル", ""},
    {"SATUEIBI", "撮影日", "yyyy年m月d日(ddd) hh:mm:ss"},
    {"SATUEISHA", "撮影者", ""},
    {"SATUEITI", "撮影地", ""},
    {"SATUEIYOUSI", "撮影要旨", ""},
    {"SIMEKIRIBI", "締切日", "yyyy/m/d(ddd) "},
    {"THEME", "テーマ", ""},
    {"KEYWORD", "", ""},
    {"TITLE", "タイトル", ""},
    {"REGISTRANT", "登録者", ""},
    {"TOUROKUID", "", ""},
};

// The column read for the current theme, and the filter column on both keyword tables.
const QString kTheme = QStringLiteral("THEME");

} // namespace

TDTMPhotoDiary::TDTMPhotoDiary(AbstractSettingsStore& settings, Prompter& prompter,
                               const QString& documentsRoot, QObject* parent)
    : QObject(parent), IBTranPhotoDiary(IBDbPhotoDiary),
      IBDataSetPhotoDiary(IBDbPhotoDiary, IBTranPhotoDiary),
      IBTableTheme(IBDbPhotoDiary, IBTranPhotoDiary),
      IBTableSatueisha(IBDbPhotoDiary, IBTranPhotoDiary),
      IBTableKeyword(IBDbPhotoDiary, IBTranPhotoDiary),
      IBTableKeyword4SetteiSentaku(IBDbPhotoDiary, IBTranPhotoDiary),
      IBTableSynonym(IBDbPhotoDiary, IBTranPhotoDiary),
      IBSQLGetRecNum(IBDbPhotoDiary, IBTranPhotoDiary),
      IBSQLGetID(IBDbPhotoDiary, IBTranPhotoDiary), m_settings(settings), m_prompter(prompter),
      m_documentsRoot(documentsRoot)
{
    // The login handler offers the database name and the given user name with an empty password. A
    // cancelled prompt returns false and leaves the user name and password untouched.
    IBDbPhotoDiary.setLoginPrompt(true);
    IBDbPhotoDiary.setLoginHandler(
        [this](const QString& databaseName, QString& userName, QString& password) {
            const auto answer = m_prompter.login({databaseName, userName, QString()});
            if (!answer)
                return false;
            userName = answer->userName;
            password = answer->password;
            return true;
        });
    // Read-committed with record versions and nowait: a statement that meets another transaction's
    // uncommitted change fails at once instead of waiting.
    IBTranPhotoDiary.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                QStringLiteral("nowait")});
    IBTranPhotoDiary.setDefaultAction(Transaction::EndAction::CommitRetaining);

    DsrPhotoLibrary.setDataSet(&IBDataSetPhotoDiary);
    IBTableTheme.setTableName(QStringLiteral("THEME"));
    IBTableTheme.setIndexName(QStringLiteral("THEME_DISPORDER_IDX"));
    DsrTheme.setDataSet(&IBTableTheme);
    IBTableSatueisha.setTableName(QStringLiteral("SATUEISHA"));
    IBTableSatueisha.setIndexName(QStringLiteral("SATUEISHA_DISPORDER_IDX"));
    DsrSatueisha.setDataSet(&IBTableSatueisha);
    IBTableKeyword.setTableName(QStringLiteral("KEYWORD"));
    DsrKeyword.setDataSet(&IBTableKeyword);
    IBTableKeyword4SetteiSentaku.setTableName(QStringLiteral("KEYWORD"));
    DsrKeywordSetteiSentaku.setDataSet(&IBTableKeyword4SetteiSentaku);
    // The names come from SearchSynonymList, so this table and SearchSynonymList::read() use the
    // same table and index.
    IBTableSynonym.setTableName(QString::fromLatin1(SearchSynonymList::kTable));
    IBTableSynonym.setIndexName(QString::fromLatin1(SearchSynonymList::kOrderIndex));

    // Each run advances the generator by one, giving a new TOUROKUID value.
    IBSQLGetID.setSql(
        QStringList{QStringLiteral("SELECT GEN_ID(GEN_PHOTODIARY_ID, 1) AS TOUROKUID "),
                    QStringLiteral("FROM RDB$DATABASE")});
    defineFields();
    m_rules = std::make_unique<PhotoDiaryRules>(*this);
}

// A close failure is only logged, because an exception leaving a destructor would end the program.
TDTMPhotoDiary::~TDTMPhotoDiary()
{
    // Whatever window the rules spoke to may be gone by now.
    m_rules->setView(nullptr);
    try {
        IBDbPhotoDiary.close();
    } catch (const DatabaseError& e) {
        qWarning("Closing the catalogue failed: %s", e.what());
    }
}

QStringList TDTMPhotoDiary::photoFieldNames()
{
    QStringList names;
    for (const FieldDefinition& f : kPhotoFields)
        names << QString::fromLatin1(f.name);
    return names;
}

void TDTMPhotoDiary::defineFields()
{
    for (const FieldDefinition& def : kPhotoFields) {
        Field* field = IBDataSetPhotoDiary.addField(QString::fromLatin1(def.name));
        field->setDisplayLabel(QString::fromUtf8(def.label));
        field->setDisplayFormat(QString::fromUtf8(def.format));
    }
    // These lookups rely on the loop above having added SATUEIBI and TOUROKUID.
    Field* shot = IBDataSetPhotoDiary.fieldByName(QStringLiteral("SATUEIBI"));
    shot->setRequired(true);
    shot->setEditMask(QStringLiteral("yyyy/mm/dd hh:mm:ss"));
    IBDataSetPhotoDiary.fieldByName(QStringLiteral("TOUROKUID"))->setRequired(true);
}

void TDTMPhotoDiary::DataModuleCreate()
{
    // The statements are set first because connectOnce() opens the photo dataset with its select
    // statement. A failed reconnect() has already warned the user, so its result is not used here.
    DataModuleCreateUnconnected();
    reconnect();
}

void TDTMPhotoDiary::DataModuleCreateUnconnected()
{
    makeDocumentsFolder();

    IBDataSetPhotoDiary.setSelectSql(PhotoDiaryStatements::select());
    IBDataSetPhotoDiary.setInsertSql(PhotoDiaryStatements::insert());
    IBDataSetPhotoDiary.setModifySql(PhotoDiaryStatements::modify());
    IBDataSetPhotoDiary.setDeleteSql(PhotoDiaryStatements::remove());
    IBDataSetPhotoDiary.setRefreshSql(PhotoDiaryStatements::refresh());
}

bool TDTMPhotoDiary::reconnect()
{
    // Example: two failures followed by a success return true, with nothing shown to the user.
    // Three failures fall through to the single warning below.
    constexpr int attempts = 3;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        try {
            connectOnce();
        } catch (const std::exception& e) {
            // Any failure ends the attempt: unreachable server, wrong
            // password, cancelled login, a missing table. Only the third
            // failure is told to the user.
            qInfo("Connection attempt %d failed: %s", attempt, e.what());
            continue;
        }
        announceConnection();
        return true;
    }
    // Datasets still open are on the old connection, with what the user
    // typed; the next attempt lets them go.
    if (!IBDataSetPhotoDiary.isActive())
        IBDbPhotoDiary.close();
    QString text =
        QStringLiteral("データベースへ接続できませんでした。\r\n[設定]ボタンをクリック後、["
                       "データベースファイルの指定]で\r\n"
                       "有効なデータベースファイルを指定してください。");
    // When a held record exists, the warning adds that it is kept until a connection is made.
    if (!heldRecord.isEmpty())
        text += QStringLiteral("\r\n\r\n") + HeldRecord::keptUntilConnected();
    m_prompter.warning(text);
    return false;
}

void TDTMPhotoDiary::readCatalogueVersion()
{
    m_catalogueVersion = CatalogueVersion::read(IBDbPhotoDiary, IBTranPhotoDiary);
    // The dataset's kept count follows keepsPhotoCount(), judged from the version just read.
    IBDataSetPhotoDiary.setKeptCount(keepsPhotoCount());
}

void TDTMPhotoDiary::storeSearchForm()
{
    DataSet& photos = IBDataSetPhotoDiary;
    // Does nothing on a catalogue without search forms, or when no record is pending.
    if (!keepsSearchForms() || !photos.hasPendingRecord())
        return;
    // The folded row is computed from the pending record's own field values, read by column name,
    // and stored under its TOUROKUID.
    const QVariantMap folded = PhotoSearchForms::foldedRow(
        [&photos](const QString& column) { return photos.fieldByName(column)->asString(); });
    PhotoSearchForms::store(m_searchFormWrite,
                            photos.fieldByName(QStringLiteral("TOUROKUID"))->asInteger(), folded);
}

void TDTMPhotoDiary::storeFingerprint()
{
    DataSet& photos = IBDataSetPhotoDiary;
    if (!keepsFingerprints() || !photos.hasPendingRecord())
        return;
    const int id = photos.fieldByName(QStringLiteral("TOUROKUID"))->asInteger();
    // An existing fingerprint is never replaced, and a picture that yields no fingerprint stores
    // nothing.
    if (PictureFingerprints::has(IBDbPhotoDiary, IBTranPhotoDiary, id))
        return;
    const auto made =
        PictureFingerprints::of(photos.fieldByName(QStringLiteral("GAZOU"))->asBytes());
    if (!made)
        return;
    // Example: after noteImportedFile(42, h), storing record 42 passes h. Record 43, or any record
    // when file hashes are not kept, passes an empty hash.
    const QString fileHash =
        keepsFileHashes() && id == m_importedId ? m_importedFileHash : QString();
    try {
        PictureFingerprints::store(IBDbPhotoDiary, IBTranPhotoDiary, id, *made, fileHash);
    } catch (const DatabaseError& e) {
        // The background is writing the same row: it makes it, and the
        // failed statement alone is undone, never the photo.
        if (e.category() != DatabaseError::Category::Conflict &&
            e.category() != DatabaseError::Category::Constraint)
            throw;
    }
}

void TDTMPhotoDiary::noteImportedFile(int id, const QString& sha256)
{
    // Only the last import is remembered; a later call replaces both values.
    m_importedId = id;
    m_importedFileHash = sha256;
}

void TDTMPhotoDiary::makePendingFingerprints()
{
    // Stopping matters as much as starting: after a reconnect to a catalogue without fingerprints,
    // a run begun on the previous connection ends.
    if (keepsFingerprints())
        fingerprintFiller.start();
    else
        fingerprintFiller.stop();
}

void TDTMPhotoDiary::foldPendingSearchForms()
{
    if (keepsSearchForms())
        searchFormFolder.start();
    else
        searchFormFolder.stop();
}

void TDTMPhotoDiary::announceConnection()
{
    // Its additions are left alone, and the program works as usual.
    if (m_catalogueVersion > CatalogueVersion::kNewest)
        m_prompter.warning(CatalogueVersion::newerWarning(m_catalogueVersion));
    foldPendingSearchForms();
    makePendingFingerprints();
    liveChanges.connected(keepsChangeLog());
    emit connected();
}

QString TDTMPhotoDiary::upgradeNotice() const
{
    // Only SYSDBA can run the upgrade; other users could do nothing about it.
    if (m_catalogueVersion >= CatalogueVersion::kNewest ||
        CurrentUserName != QStringLiteral("SYSDBA"))
        return {};
    return CatalogueVersion::olderNotice(m_catalogueVersion);
}

QString TDTMPhotoDiary::backupReminder(const QDateTime& now)
{
    if (m_catalogueVersion < CatalogueVersion::kBackupRecord ||
        CurrentUserName != QStringLiteral("SYSDBA") || !IBDbPhotoDiary.isConnected())
        return {};
    int days = 0;
    {
        auto session = m_settings.open();
        days = session->readInteger(SettingsKeys::backupReminderDays());
    }
    // A zero or negative setting turns the reminder off.
    if (days <= 0)
        return {};
    try {
        return BackupRecord::reminder(BackupRecord::read(IBDbPhotoDiary),
                                      BackupRecord::createdAt(IBDbPhotoDiary), now, days);
    } catch (const DatabaseError& e) {
        // Advice only: a start-up goes on without it.
        qWarning("Reading the last backup failed: %s", e.what());
        return {};
    }
}

void TDTMPhotoDiary::makeDocumentsFolder()
{
    // cleanPath removes a doubled or trailing separator, so a root ending in "/" gives no "//".
    // mkpath also succeeds when the folder already exists.
    DocumentsFolder = QDir::cleanPath(m_documentsRoot + QStringLiteral("/LuxnoteV3"));
    if (!QDir().mkpath(DocumentsFolder))
        m_prompter.warning(QStringLiteral("ディレクトリーを作成できませんでした。"));
}

void TDTMPhotoDiary::connectOnce()
{
    auto session = m_settings.open();
    // The user name and database name come from the store before the connection is reopened with
    // them.
    IBDbPhotoDiary.setParams(
        {QStringLiteral("lc_ctype=UNICODE_FSS"),
         QStringLiteral("user_name=") + session->readString(SettingsKeys::userName())});
    IBDbPhotoDiary.setDatabaseName(session->readString(SettingsKeys::databaseName()));
    // A lost connection is let go only once a new one is made, so a record
    // on screen stays there while the server is still away.
    IBDbPhotoDiary.reopen();
    readCatalogueVersion();

    IBDataSetPhotoDiary.open(DataSet::OpenAt::Last);
    IBTableSatueisha.open();
    IBTableTheme.open();

    // Upper-casing the name makes the "SYSDBA" checks in upgradeNotice() and backupReminder() also
    // match a login typed in lower case.
    CurrentUserName = IBDbPhotoDiary.userName().toUpper();
    session->writeString(SettingsKeys::userName(), CurrentUserName);

    // An empty theme table gives an empty filter text. Otherwise the theme of the table's current
    // record after opening is used.
    const QString theme =
        IBTableTheme.isEmpty() ? QString() : IBTableTheme.fieldByName(kTheme)->asString();
    IBTableKeyword.setFilter(kTheme, theme);
    IBTableKeyword.setFiltered(true);
    IBTableKeyword.open();
    // The settings window's keyword table gets the same filter, but with filtering switched off.
    IBTableKeyword4SetteiSentaku.setFilter(kTheme, theme);
    IBTableKeyword4SetteiSentaku.setFiltered(false);
    IBTableKeyword4SetteiSentaku.open();
    // close() writes the stored user name back. A throw earlier leaves the session to end without
    // close(), which closes it quietly.
    session->close();
}
