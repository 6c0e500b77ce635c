#pragma once

#include <QDialog>
#include <QVariantMap>

class ListGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class Table;
class TDTMPhotoDiary;
class ThemeChoiceBox;

// The settings window: the picture width of imports, the catalogue file with
// its connection test, and the lists of themes, keywords per theme and
// photographers, and the spellings a search counts as one. OK saves the page on display only; a
// page with unsaved edits cannot be left but through OK or Cancel. Every showing loads all pages
// again from the settings store and the catalogue.
//
// Created once by the start sequence after the image-size window, with the
// main window's DestWidth, and shown by the main window's "設定" button with
// prompter.showModal(window); the result is not used.
//
// After a successful connection test the program works on the tested
// catalogue: the data module's datasets are open again and the card follows
// them by itself. catalogueSwitched() is emitted then, for what keeps a
// copy of a list (the selection panel's keyword box). A keyword save reads
// the card's keyword list again itself.
class TFormSettei : public QDialog
{
    Q_OBJECT

public:
    TFormSettei(TDTMPhotoDiary& dataModule, int& destWidth, QWidget* parent = nullptr);
    ~TFormSettei() override;

    // The page on display holds edits not saved yet.
    bool IsChanged = false;

    QTabWidget* cxPageControlSettei = nullptr;
    QWidget* cxTabSGazouSize = nullptr;
    QWidget* cxTabSDatabaseFile = nullptr;
    QWidget* cxTabSTheme = nullptr;
    QWidget* cxTabSKeyword = nullptr;
    QWidget* cxTabSSatueisha = nullptr;
    QWidget* cxTabSSynonym = nullptr;

    QRadioButton* RadioButtonResize = nullptr;
    QRadioButton* RadioButtonOriginalSize = nullptr;
    QSpinBox* SpinEditDestWidth = nullptr;
    // How many days before a contest closes its entries count as due.
    QSpinBox* SpinEditNoticeDays = nullptr;

    QLineEdit* LMDFileOpenDBFile = nullptr;
    QToolButton* LMDFileOpenDBFileBrowse = nullptr;
    QPushButton* BitBtnConnectTest = nullptr;
    // How many days the catalogue keeps its change log and its bin: the
    // catalogue's own setting, which only SYSDBA changes.
    QSpinBox* SpinEditLogDays = nullptr;
    QSpinBox* SpinEditBinDays = nullptr;
    QLabel* LabelKeepDaysNote = nullptr;

    ListGrid* StringGridTheme = nullptr;
    QPushButton* BitBtnThemeUp = nullptr;
    QPushButton* BitBtnThemeDown = nullptr;
    QPushButton* BitBtnThemeAppend = nullptr;
    QPushButton* BitBtnThemeDelete = nullptr;

    ThemeChoiceBox* cxDBLookupComboThemeSettei = nullptr;
    ListGrid* StringGridKeyword = nullptr;
    QPushButton* BitBtnKeywordUp = nullptr;
    QPushButton* BitBtnKeywordDown = nullptr;
    QPushButton* BitBtnKeywordAppend = nullptr;
    QPushButton* BitBtnKeywordDelete = nullptr;

    ListGrid* StringGridSatueisha = nullptr;
    QPushButton* BitBtnUpSatueisha = nullptr;
    QPushButton* BitBtnDownSatueisha = nullptr;
    QPushButton* BitBtnAppendSatueisha = nullptr;
    QPushButton* BitBtnDeleteSatueisha = nullptr;

    ListGrid* StringGridSynonym = nullptr;
    QPushButton* BitBtnUpSynonym = nullptr;
    QPushButton* BitBtnDownSynonym = nullptr;
    QPushButton* BitBtnAppendSynonym = nullptr;
    QPushButton* BitBtnDeleteSynonym = nullptr;
    // Says what the page holds, or why it is closed on this catalogue.
    QLabel* LabelSynonymNote = nullptr;

    QPushButton* BitBtnOK = nullptr;
    QPushButton* BitBtnCancel = nullptr;

    // Fill a grid from its list; a closed list leaves the grid as it is.
    void ListupTheme();
    void ListupSatueisha();
    // Filters the settings keyword list to the theme in the box, then fills
    // the keyword grid from it.
    void ListupKeyword();
    // Reads the search synonyms again; on a catalogue without them the page is closed.
    void ListupSynonym();

    // Esc is Cancel.
    void reject() override;

    static QString pageSwitchRefusal();
    static QString continueQuestion() { return QStringLiteral("他の項目の設定を続けますか？"); }
    static QString sysdbaOnly() { return QStringLiteral("SYSDBA以外は編集できません。"); }
    // First line of the error box when a list could not be saved.
    static QString listSaveFailure();
    static QString synonymNote();
    static QString synonymsNotKept();
    static QString keepDaysNote(bool administrator);

signals:
    // The connection test switched the program to another catalogue.
    void catalogueSwitched();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildImageSizePage();
    QWidget* buildDatabasePage();
    QWidget* buildSynonymPage();
    QWidget* buildListPage(const QString& heading, ListGrid*& grid, QPushButton*& up,
                           QPushButton*& down, QPushButton*& append, QPushButton*& remove,
                           QWidget* above = nullptr, QWidget* below = nullptr);
    void connectHandlers();
    void connectListButtons(ListGrid* grid, bool sysdbaOnly, QPushButton* up, QPushButton* down,
                            QPushButton* append, QPushButton* remove);

    void FormCreate();
    void SetSetteiStatus();
    void SetIsChangedTrue();
    bool cxPageControlSetteiPageChanging();
    void BitBtnOKClick();
    void BitBtnCancelClick();
    void LMDFileOpenDBFileChange();
    void LMDFileOpenDBFileBrowseClick();
    void BitBtnConnectTestClick();
    bool OnlySysdbaCan();
    void cxDBLookupComboThemeSetteiEnter();

    // The save step of a page; false, after the message, when it failed
    // and the edits are still to be saved.
    bool savePage(QWidget* page);
    void saveImageSize();
    void saveDatabaseFile();
    // Reads the kept days; the boxes are open to SYSDBA on a catalogue that keeps them.
    void ListupKeepDays();
    bool saveKeepDays();
    bool saveList(ListGrid* grid, Table& table, const QString& column,
                  const QVariantMap& fixed = {});
    bool SaveKeywords();
    bool SaveSynonyms();

    TDTMPhotoDiary& m_dm;
    int& m_destWidth;
    // The kept days as read, to store only a change.
    int m_logDays = 0;
    int m_binDays = 0;
};
