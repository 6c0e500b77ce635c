#pragma once

#include "catalogue/PhotoDiaryView.h"
#include "exif/TExifInfo.h"
#include "mainwindow/OriginalFile.h"
#include "mainwindow/PictureRotation.h"
#include "mainwindow/QuietRenewal.h"
#include "mainwindow/RecordCommands.h"
#include "mainwindow/RecordCommandsView.h"
#include "mainwindow/ReportCommands.h"
#include "mainwindow/SelectionCommands.h"

#include <QMainWindow>
#include <QStringList>
#include <QUrl>
#include <memory>

class BandedGrid;
class ChangeHistoryWindow;
class BinCommands;
class ContestCommands;
class FolderImportCommand;
class GazouSizeQuestion;
class PhotoImport;
class TFormExifInfo;
class TFormGazouSize;
class TFormSettei;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QWidget;
class TCaptionDBNavi;
class TDBCheckBox;
class TDBDateEdit;
class TDBEdit;
class TDBHyperLinkEdit;
class TDBImage;
class TDBLookupCombo;
class TDBMemo;
class TDBReturnEdit;
class TDTMPhotoDiary;
class TReturnEdit;
class QComboBox;

// The catalogue's main window: the toolbar of record commands, the card and
// the banded list of the photo records, and the selection panel.
class TFormPhotoDiary : public QMainWindow, public PhotoDiaryView, public RecordCommandsView
{
    Q_OBJECT

public:
    explicit TFormPhotoDiary(TDTMPhotoDiary& dataModule, QWidget* parent = nullptr);
    ~TFormPhotoDiary() override;

    TDTMPhotoDiary& dataModule() const { return m_dm; }
    RecordCommands& commands() { return m_commands; }
    QuietRenewal& quietRenewal() { return *m_quietRenewal; }
    int DestWidth = 1024;
    QString SrcImageFilename;
    // The program's own Exif reader, used by the import.
    TExifInfo ExifInfo1;

    // The image-size window the import shows (created by the start sequence
    // after this window); the import does nothing until it is given.
    void setImageSizeWindow(TFormGazouSize& window);
    // The settings window (created by the start sequence after the
    // image-size window); "設定" does nothing until it is given.
    void setSettingsWindow(TFormSettei& window);
    // The Exif information window (created last by the start sequence); the
    // "詳細情報" button does nothing until it is given.
    void setExifInfoWindow(TFormExifInfo& window) { m_exifWindow = &window; }
    // The import of a file chosen in the file dialog. Failures end in the
    // error box.
    void BtnLoadImageFileClick();
    // フォルダから読み込む; folder: one dropped on the window.
    void BtnLoadFolderClick(const QString& folder = {});
    FolderImportCommand& folderImport() const { return *m_folderImport; }
    // The contest commands (応募管理, the deadline note, the same-work guard).
    ContestCommands& contests() const { return *m_contests; }
    // The bin's commands (ごみ箱).
    BinCommands& bin() const { return *m_bin; }
    // Shows the record on the card: in the records shown, or, when it is not
    // among them, after a return to every record.
    void goToRecord(int id);
    // A record put back from the bin: the photos are read again and it is shown.
    void showRestored(int id);

    // PhotoDiaryView
    void setRecordCounter(const QString& caption) override;
    void setRegistrant(const QString& caption) override;
    void setContestPanelVisible(bool visible) override;
    void setCommandsEnabled(const EnabledCommands& commands) override;
    // RecordCommandsView
    int contestPanelHeight() const override;
    void setContestPanelHeight(int height) override;

    // Drop target of the card and the list: one local .jpg file is imported.
    void LMDFMDropImagePhotoFMDragDrop(const QList<QUrl>& urls);
    // How the original file is handed to its program (QDesktopServices
    // unless a test replaces it).
    void setFileOpener(OriginalFile::Opener opener) { m_fileOpener = std::move(opener); }

    // Toolbar
    TCaptionDBNavi* DBNaviPhotoDiary = nullptr;
    QToolButton* SpBtnAppend = nullptr;
    QToolButton* SpBtnDelete = nullptr;
    QToolButton* SpBtnPost = nullptr;
    QToolButton* SpBtnCancel = nullptr;
    QToolButton* SpBtnDBRefresh = nullptr;
    QPushButton* BitBtnFreeInsatu = nullptr;
    QPushButton* BitBtnFreeDesign = nullptr;
    // 応募管理: the contest entries' board.
    QPushButton* BitBtnOubo = nullptr;
    // ごみ箱: the deleted records.
    QPushButton* BitBtnGomibako = nullptr;
    // 検索: words found in every text of the photos (Ctrl+F moves here);
    // Enter selects, Esc returns to every record.
    QLineEdit* EditKensaku = nullptr;
    QPushButton* BitBtnSettei = nullptr;
    QToolButton* SButtonVersion = nullptr;
    QToolButton* SBHelp = nullptr;

    QTabWidget* cxPageControl = nullptr;
    QWidget* cxTabSheetCard = nullptr;
    QWidget* cxTabSheetList = nullptr;

    // Card page
    TDBImage* cxDBImagePhoto = nullptr;
    QToolButton* cxButtonRotate90 = nullptr;
    QToolButton* cxButtonRotate270 = nullptr;
    TCaptionDBNavi* CaptionDBNavi1 = nullptr;
    QLabel* LabelRecNo = nullptr;
    QLabel* LabelRegistrant = nullptr;
    TDBCheckBox* cxDBCheckBoxOkiniiri = nullptr;
    TDBCheckBox* cxDBCheckBoxJuuyou = nullptr;
    TDBCheckBox* cxDBCheckBoxOubosakuhin = nullptr;
    TDBLookupCombo* cxDBLookupComboTheme = nullptr;
    TDBLookupCombo* cxDBLookupComboKeyword = nullptr;
    TDBReturnEdit* DBEdit4 = nullptr;
    TDBDateEdit* cxDBDateEdit1 = nullptr;
    TDBLookupCombo* cxDBLookupComboSatueisha = nullptr;
    TDBReturnEdit* DBEdit6 = nullptr;
    TDBReturnEdit* DBEdit1 = nullptr;
    TDBReturnEdit* DBEdit7 = nullptr;
    TDBHyperLinkEdit* cxDBHyperLinkEditDir = nullptr;
    TDBReturnEdit* DBEditFilename = nullptr;
    QPushButton* BitBtnExifInfo = nullptr;
    // 変更履歴: the record's changes from the catalogue's log.
    QPushButton* BitBtnHistory = nullptr;
    // A plain line under the picture while others' changes concern the card
    // (the record being edited changed underneath, the record shown deleted).
    QLabel* LabelLiveNotice = nullptr;
    QPushButton* BitBtnOpenPhotoFile = nullptr;
    QPushButton* BtnLoadImageFile = nullptr;
    QPushButton* BtnLoadFolder = nullptr;
    TDBMemo* DBMemo1 = nullptr;
    QWidget* PanelOubosaki = nullptr;
    QScrollArea* CardFieldsScroll = nullptr;
    TDBReturnEdit* DBEdit5 = nullptr;
    TDBReturnEdit* DBEdit8 = nullptr;
    TDBReturnEdit* DBEdit9 = nullptr;
    TDBDateEdit* cxDBDateEdit2 = nullptr;
    TDBDateEdit* cxDBDateEdit3 = nullptr;
    TDBMemo* DBMemo2 = nullptr;

    // List page
    BandedGrid* cxGridDBTPhoto = nullptr;

    // Bottom panel: the selection panel and the close button
    QRadioButton* RadioAllData = nullptr;
    QRadioButton* RadioSitei = nullptr;
    QLabel* LabelDataCount = nullptr;
    QWidget* PanelBottomRight = nullptr;
    QCheckBox* cxCheckBoxOkiniiri = nullptr;
    QCheckBox* cxCheckBoxJuuyou = nullptr;
    QCheckBox* cxCheckBoxOubosakuhin = nullptr;
    QCheckBox* cxCheckBoxTheme = nullptr;
    QComboBox* LookupComboEditTheme = nullptr;
    QCheckBox* cxCheckBoxTitle = nullptr;
    TReturnEdit* EditTitle = nullptr;
    QCheckBox* cxCheckBoxYousi = nullptr;
    TReturnEdit* EditYousi = nullptr;
    QCheckBox* cxCheckBoxSatueiti = nullptr;
    TReturnEdit* EditSatueiti = nullptr;
    QCheckBox* cxCheckBoxSatueibi = nullptr;
    TDBDateEdit* cxDateEditSatueibiFrom = nullptr;
    TDBDateEdit* cxDateEditSatueibiTo = nullptr;
    QCheckBox* cxCheckBoxOubosaki = nullptr;
    TReturnEdit* EditOubosaki = nullptr;
    QCheckBox* cxCheckBoxOuboTheme = nullptr;
    TReturnEdit* EditOuboTheme = nullptr;
    QCheckBox* cxCheckBoxOuboTitle = nullptr;
    TReturnEdit* EditOuboTitle = nullptr;
    QPushButton* cxButtonSelectData = nullptr;
    QCheckBox* cxCheckBoxKeyword = nullptr;
    // The text conditions match by search forms; remembered in the settings,
    // off and disabled on a catalogue that does not keep them.
    QCheckBox* cxCheckBoxYuragi = nullptr;
    QComboBox* LookupComboEditKeyword = nullptr;
    QPushButton* BitBtnClose = nullptr;

    // Status line, shown only while it has something to tell: the note to
    // SYSDBA that the catalogue can be upgraded.
    QLabel* LabelCatalogueNotice = nullptr;

    // The 変更履歴 window, once opened (null before).
    ChangeHistoryWindow* historyWindow() const { return m_historyWindow; }
    static QString pendingChangedNotice()
    {
        return QStringLiteral("他のユーザーがこのレコードを変更しました");
    }
    static QString currentGoneNotice()
    {
        return QStringLiteral("表示していたレコードは他のユーザーが削除しました");
    }

    // The settings window at its catalogue page, for a new user who names a
    // server's catalogue there.
    void openCatalogueSettings();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar(QWidget* parent);
    QWidget* buildCardPage();
    QWidget* buildContestPanel();
    QWidget* buildListPage();
    QWidget* buildBottomPanel();
    void connectHandlers();
    void FormCreate();
    void showCatalogueNotice();
    void showFoldingChoice();
    void cxCheckBoxYuragiClick(bool checked);

    void cxDBLookupComboThemePropertiesChange(const QString& theme);
    void LookupComboEditThemePropertiesChange(const QString& theme);
    void cxDBCheckBoxOubosakuhinClick(bool checked);
    void cxGridDBTPhotoCellClick(int record, const QString& caption);
    void cxButtonRotateClick(int direction);
    // Where the file to import comes from.
    enum class ImportSource
    {
        FileDialog,
        Dropped // SrcImageFilename
    };
    void importPhoto(ImportSource source);
    void BitBtnExifInfoClick();
    void BitBtnHistoryClick();
    void showLiveNotice(const QString& text);
    void reloadLists();
    void BitBtnSetteiClick();
    void reloadSelectionKeywords();
    void RadioSiteiClick();
    void RadioAllDataClick();
    void cxButtonSelectDataClick();
    void EditKensakuEnter();
    void EditKensakuEscape();
    void showSelectionCount(int count);
    SelectionInput selectionInput() const;

    TDTMPhotoDiary& m_dm;
    RecordCommands m_commands;
    ReportCommands m_reportCommands;
    SelectionCommands m_selection;
    PictureRotation m_rotation;
    std::unique_ptr<GazouSizeQuestion> m_sizeQuestion;
    FolderImportCommand* m_folderImport = nullptr;
    std::unique_ptr<PhotoImport> m_import;
    QuietRenewal* m_quietRenewal = nullptr;
    ContestCommands* m_contests = nullptr;
    BinCommands* m_bin = nullptr;
    TFormExifInfo* m_exifWindow = nullptr;
    ChangeHistoryWindow* m_historyWindow = nullptr;
    TFormSettei* m_settingsWindow = nullptr;
    OriginalFile::Opener m_fileOpener;
    int m_contestHeight = 0;
};
