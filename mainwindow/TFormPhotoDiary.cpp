/*
 * Builds the catalogue's main window and ties its widgets to the command objects it owns or
 * creates: record, report, selection and rotation commands as members, and the quiet renewal,
 * contest, bin and folder-import commands made in the constructor. The constructor lays out the
 * widgets first, then creates the helper commands, connects the handlers, runs FormCreate, and
 * last registers the window as the rules' view; the destructor takes that registration back. The
 * selection panel's radio buttons, select button and search box all go through SelectionCommands,
 * and an enabled PanelBottomRight means a selection by conditions is in force. The image-size,
 * settings and Exif windows are handed in later through setters, and their commands do nothing
 * until then. Drops on the card and list pages come in through eventFilter and end in the photo or
 * folder import.
 */
#include "mainwindow/TFormPhotoDiary.h"

#include "catalogue/AbstractSettingsStore.h"
#include "catalogue/PhotoDiaryRules.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "contests/ContestCommands.h"
#include "controls/BandedGrid.h"
#include "controls/TDBCheckBox.h"
#include "controls/TDBDateEdit.h"
#include "controls/TDBHyperLinkEdit.h"
#include "controls/TDBImage.h"
#include "controls/TDBLookupCombo.h"
#include "controls/TDBReturnEdit.h"
#include "controls/TReturnEdit.h"
#include "data/AbortOperation.h"
#include "exifview/ExifDetailReport.h"
#include "history/ChangeHistoryWindow.h"
#include "mainwindow/FolderImportCommand.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/PhotoImport.h"
#include "mainwindow/VersionBox.h"
#include "prompt/Prompter.h"
#include "recyclebin/BinCommands.h"
#include "settings/GazouSizeQuestion.h"
#include "settings/TFormGazouSize.h"
#include "settings/TFormSettei.h"
#include "ui/LocalFile.h"
#include "ui/LuxApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A command started by a button or a drop: a command stopped on purpose has said what it
// had to; any other failure is shown in the program's error box, and the window goes on.
template <typename Command> void showFailures(Prompter& prompter, Command&& command)
{
    // Only AbortOperation and std::exception are caught, so any other thrown type still leaves the
    // handler.
    try {
        command();
    } catch (const AbortOperation&) {
    } catch (const std::exception& error) {
        LuxApplication::showException(error, prompter);
    }
}

} // namespace

// m_selection is given m_commands, which works because m_commands is declared before m_selection
// and so is constructed first; reordering those members would hand it an unbuilt object.
TFormPhotoDiary::TFormPhotoDiary(TDTMPhotoDiary& dataModule, QWidget* parent)
    : QMainWindow(parent), m_dm(dataModule), m_commands(dataModule, this),
      m_reportCommands(dataModule, this), m_selection(dataModule, m_commands),
      m_rotation(dataModule),
      m_fileOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    // The family list gives a fallback font when the first family is not installed.
    QFont font(QStringLiteral("Meiryo UI"));
    font.setFamilies({QStringLiteral("Meiryo UI"), QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(13);
    setFont(font);
    // The window background takes the palette's tooltip colour; setAutoFillBackground is what
    // makes the widget actually paint that Window colour.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(5, 5, 5, 5);
    auto* toolbar = new QWidget(central);
    buildToolbar(toolbar);
    column->addWidget(toolbar);
    // The tab widget gets stretch 1 in the column, so it takes all the height the toolbar and
    // bottom panel leave over.
    cxPageControl = new QTabWidget(central);
    cxTabSheetCard = buildCardPage();
    cxTabSheetList = buildListPage();
    cxPageControl->addTab(cxTabSheetCard, QStringLiteral("カード形式"));
    cxPageControl->addTab(cxTabSheetList, QStringLiteral("一覧表"));
    column->addWidget(cxPageControl, 1);
    column->addWidget(buildBottomPanel());
    setCentralWidget(central);
    LabelCatalogueNotice = new QLabel(this);
    statusBar()->addWidget(LabelCatalogueNotice, 1);

    setMinimumSize(1024, 728);
    resize(1006, 687);
    // With no primary screen the window is not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setAcceptDrops(true);

    // Parented to the window, so it is destroyed with it; renewal asks m_commands whether the
    // moment is quiet.
    m_quietRenewal = new QuietRenewal(
        m_dm.IBDataSetPhotoDiary, m_dm.IBTranPhotoDiary,
        [this] { return m_commands.renewWhenQuiet(); }, this);
    m_contests = new ContestCommands(m_dm, *this);
    m_bin = new BinCommands(m_dm, *this);
    m_folderImport = new FolderImportCommand(m_dm, m_commands, m_selection, this);
    // This runs after every build function, because the connections use the widget pointers those
    // functions fill in and that are null before.
    connectHandlers();
    FormCreate();
    HelpCommands::install(*this);
    // From here on the rules can call back into this window; the destructor sets the view back to
    // null so they never reach a destroyed window.
    m_dm.rules().setView(this);
}

TFormPhotoDiary::~TFormPhotoDiary()
{
    m_dm.rules().setView(nullptr);
}

void TFormPhotoDiary::FormCreate()
{
    {
        // The braces close the settings session before the rest of the start-up runs.
        auto session = m_dm.settings().open();
        DestWidth = session->readInteger(SettingsKeys::destWidth());
    }
    cxPageControl->setCurrentWidget(cxTabSheetCard);
    // completeBaseName drops only the last suffix and the folder, so "C:/Apps/diary.exe" gives the
    // title "ルクスノート - diary".
    const QString exeName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    setWindowTitle(QStringLiteral("ルクスノート - ") + exeName);
    // The data module is connected before the window exists.
    showCatalogueNotice();
    showFoldingChoice();
}

// Also runs on every reconnection of the data module, so a notice from an earlier catalogue is
// replaced or hidden. An empty notice hides the whole status bar.
void TFormPhotoDiary::showCatalogueNotice()
{
    // Told once per connection, in the status line rather than a box: it is
    // advice to the administrator, not something to answer.
    const QString notice = m_dm.upgradeNotice();
    LabelCatalogueNotice->setText(notice);
    statusBar()->setVisible(!notice.isEmpty());
}

// The box is enabled only when the catalogue keeps search forms, and ticked only when it is kept
// and also wanted. Because the setting is written only from a user click, and a disabled box
// cannot be clicked, the stored wish survives a catalogue that lacks the forms.
void TFormPhotoDiary::showFoldingChoice()
{
    const bool kept = m_dm.keepsSearchForms();
    bool wanted = false;
    {
        auto session = m_dm.settings().open();
        wanted = session->readBool(SettingsKeys::foldSearch());
    }
    const QSignalBlocker blocker(cxCheckBoxYuragi);
    cxCheckBoxYuragi->setEnabled(kept);
    cxCheckBoxYuragi->setChecked(kept && wanted);
}

// Runs on each user click, so the settings always hold the last choice.
void TFormPhotoDiary::cxCheckBoxYuragiClick(bool checked)
{
    auto session = m_dm.settings().open();
    session->writeBool(SettingsKeys::foldSearch(), checked);
}

void TFormPhotoDiary::setRecordCounter(const QString& caption)
{
    LabelRecNo->setText(caption);
}

void TFormPhotoDiary::setRegistrant(const QString& caption)
{
    LabelRegistrant->setText(caption);
}

void TFormPhotoDiary::setContestPanelVisible(bool visible)
{
    PanelOubosaki->setVisible(visible);
}

void TFormPhotoDiary::setCommandsEnabled(const EnabledCommands& commands)
{
    SpBtnAppend->setEnabled(commands.append);
    SpBtnDelete->setEnabled(commands.remove);
    SpBtnPost->setEnabled(commands.post);
    SpBtnCancel->setEnabled(commands.cancel);
    SpBtnDBRefresh->setEnabled(commands.refresh);
    // A drop is taken while the import button is enabled (see eventFilter).
    BtnLoadImageFile->setEnabled(commands.pictures);
    BtnLoadFolder->setEnabled(commands.pictures);
    cxButtonRotate90->setEnabled(commands.pictures);
    cxButtonRotate270->setEnabled(commands.pictures);
}

int TFormPhotoDiary::contestPanelHeight() const
{
    return m_contestHeight;
}

// Any positive height lifts the limit and zero or less collapses the panel: 0 gives a maximum of
// 0, 120 gives no maximum. The stored number is only handed back by contestPanelHeight.
void TFormPhotoDiary::setContestPanelHeight(int height)
{
    m_contestHeight = height;
    PanelOubosaki->setMaximumHeight(height > 0 ? QWIDGETSIZE_MAX : 0);
}

// Each lambda uses this window as its context object, so its connection ends when the window is
// destroyed.
void TFormPhotoDiary::connectHandlers()
{
    connect(SpBtnAppend, &QToolButton::clicked, this, [this] { m_commands.append(); });
    connect(SpBtnDelete, &QToolButton::clicked, this, [this] { m_commands.remove(); });
    connect(SpBtnPost, &QToolButton::clicked, this, [this] { m_commands.post(); });
    connect(SpBtnCancel, &QToolButton::clicked, this, [this] { m_commands.cancel(); });
    connect(SpBtnDBRefresh, &QToolButton::clicked, this, [this] { m_commands.refresh(); });
    connect(BitBtnFreeInsatu, &QPushButton::clicked, this,
            [this] { m_reportCommands.BitBtnFreeInsatuClick(); });
    connect(BitBtnFreeDesign, &QPushButton::clicked, this,
            [this] { m_reportCommands.BitBtnFreeDesignClick(); });
    connect(BitBtnOubo, &QPushButton::clicked, m_contests, &ContestCommands::openBoard);
    // A field reached by Return or Tab below the scrolled card column comes into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && CardFieldsScroll->widget()->isAncestorOf(now))
            CardFieldsScroll->ensureWidgetVisible(now);
    });
    connect(m_contests, &ContestCommands::recordChosen, this, &TFormPhotoDiary::goToRecord);
    connect(BitBtnGomibako, &QPushButton::clicked, m_bin, &BinCommands::openBin);
    connect(m_bin, &BinCommands::restored, this, &TFormPhotoDiary::showRestored);
    // Closing goes through closeEvent, so the record commands can still refuse it.
    connect(BitBtnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(SButtonVersion, &QToolButton::clicked, this,
            [this] { m_dm.prompter().information(VersionBox::text()); });
    connect(BitBtnOpenPhotoFile, &QPushButton::clicked, this, [this] {
        // As the card shows them, unposted changes included.
        OriginalFile::open(cxDBHyperLinkEditDir->text(), DBEditFilename->text(), m_fileOpener,
                           m_dm.prompter());
    });
    connect(BitBtnExifInfo, &QPushButton::clicked, this, &TFormPhotoDiary::BitBtnExifInfoClick);
    connect(BitBtnHistory, &QPushButton::clicked, this, &TFormPhotoDiary::BitBtnHistoryClick);
    connect(&m_dm.liveChanges, &LiveChanges::pendingRecordChanged, this,
            [this] { showLiveNotice(pendingChangedNotice()); });
    connect(&m_dm.liveChanges, &LiveChanges::currentRecordGone, this,
            [this] { showLiveNotice(currentGoneNotice()); });
    connect(&m_dm.liveChanges, &LiveChanges::listsRefreshed, this, &TFormPhotoDiary::reloadLists);
    // The note holds until the user moves on, posts or cancels.
    connect(&m_dm.IBDataSetPhotoDiary, &DataSet::stateChanged, LabelLiveNotice, &QWidget::hide);
    connect(&m_dm.IBDataSetPhotoDiary, &DataSet::scrolled, LabelLiveNotice, &QWidget::hide);
    connect(BitBtnSettei, &QPushButton::clicked, this, &TFormPhotoDiary::BitBtnSetteiClick);
    connect(BtnLoadImageFile, &QPushButton::clicked, this, &TFormPhotoDiary::BtnLoadImageFileClick);
    // The lambda calls with no folder, unlike a drop, which passes the dropped folder's path.
    connect(BtnLoadFolder, &QPushButton::clicked, this, [this] { BtnLoadFolderClick(); });
    connect(cxButtonRotate90, &QToolButton::clicked, this, [this] { cxButtonRotateClick(0); });
    connect(cxButtonRotate270, &QToolButton::clicked, this, [this] { cxButtonRotateClick(2); });
    connect(RadioSitei, &QRadioButton::clicked, this, &TFormPhotoDiary::RadioSiteiClick);
    connect(RadioAllData, &QRadioButton::clicked, this, &TFormPhotoDiary::RadioAllDataClick);
    connect(cxButtonSelectData, &QPushButton::clicked, this,
            &TFormPhotoDiary::cxButtonSelectDataClick);
    connect(cxDBLookupComboTheme, &TDBLookupCombo::valueTextChanged, this,
            &TFormPhotoDiary::cxDBLookupComboThemePropertiesChange);
    connect(LookupComboEditTheme, &QComboBox::currentTextChanged, this,
            &TFormPhotoDiary::LookupComboEditThemePropertiesChange);
    connect(cxDBCheckBoxOubosakuhin, &TDBCheckBox::userToggled, this,
            &TFormPhotoDiary::cxDBCheckBoxOubosakuhinClick);
    connect(cxGridDBTPhoto, &BandedGrid::cellClicked, this,
            &TFormPhotoDiary::cxGridDBTPhotoCellClick);
    connect(&m_dm, &TDTMPhotoDiary::connected, this, &TFormPhotoDiary::showCatalogueNotice);
    connect(&m_dm, &TDTMPhotoDiary::connected, this, &TFormPhotoDiary::showFoldingChoice);
    connect(cxCheckBoxYuragi, &QCheckBox::clicked, this, &TFormPhotoDiary::cxCheckBoxYuragiClick);
    connect(EditKensaku, &QLineEdit::returnPressed, this, &TFormPhotoDiary::EditKensakuEnter);
    // A widget shortcut: Esc clears the search only while the search box has focus.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), EditKensaku, nullptr, nullptr,
                          Qt::WidgetShortcut),
            &QShortcut::activated, this, &TFormPhotoDiary::EditKensakuEscape);
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        EditKensaku->setFocus(Qt::ShortcutFocusReason);
        EditKensaku->selectAll();
    });
    // The typed text is kept across the refill. Without the blocker, clearing the box would emit
    // currentTextChanged and filter the selection keywords by an empty theme. An inactive theme
    // table leaves the list empty.
    connect(&m_dm.IBTableTheme, &DataSet::recordChanged, this, [this] {
        // The selection panel's theme box offers the theme list.
        const QString current = LookupComboEditTheme->currentText();
        QStringList themes;
        if (m_dm.IBTableTheme.isActive())
            themes = cxDBLookupComboTheme->listTexts();
        const QSignalBlocker block(LookupComboEditTheme);
        LookupComboEditTheme->clear();
        LookupComboEditTheme->addItems(themes);
        LookupComboEditTheme->setEditText(current);
    });
    reloadSelectionKeywords();
}

// The card's keyword box and the selection panel's keyword box read two separate tables, so
// filtering one by theme does not change the other.
void TFormPhotoDiary::cxDBLookupComboThemePropertiesChange(const QString& theme)
{
    Table& keywords = m_dm.IBTableKeyword;
    keywords.setFilter(QStringLiteral("THEME"), theme);
    keywords.setFiltered(true);
    cxDBLookupComboKeyword->reloadList();
}

void TFormPhotoDiary::LookupComboEditThemePropertiesChange(const QString& theme)
{
    Table& keywords = m_dm.IBTableKeyword4SetteiSentaku;
    keywords.setFilter(QStringLiteral("THEME"), theme);
    keywords.setFiltered(true);
    reloadSelectionKeywords();
}

// The history window is created once and kept; each click reloads it before bringing it forward.
void TFormPhotoDiary::BitBtnHistoryClick()
{
    if (!m_historyWindow)
        m_historyWindow = new ChangeHistoryWindow(m_dm, this);
    m_historyWindow->reload();
    m_historyWindow->show();
    m_historyWindow->raise();
    m_historyWindow->activateWindow();
}

void TFormPhotoDiary::showLiveNotice(const QString& text)
{
    LabelLiveNotice->setText(text);
    LabelLiveNotice->show();
}

void TFormPhotoDiary::reloadLists()
{
    cxDBLookupComboTheme->reloadList();
    cxDBLookupComboKeyword->reloadList();
    cxDBLookupComboSatueisha->reloadList();
    reloadSelectionKeywords();
}

// The current edit text is put back after the refill, so a keyword the user typed is not lost.
void TFormPhotoDiary::reloadSelectionKeywords()
{
    const QStringList texts =
        m_dm.IBTableKeyword4SetteiSentaku.columnTexts(QStringLiteral("KEYWORD"));
    const QString current = LookupComboEditKeyword->currentText();
    LookupComboEditKeyword->clear();
    LookupComboEditKeyword->addItems(texts);
    LookupComboEditKeyword->setEditText(current);
}

// The refresh comes first so the restored record is in the dataset when goToRecord looks for it.
void TFormPhotoDiary::showRestored(int id)
{
    // Read again as 再読込 reads, so the record is there to go to.
    m_commands.refresh();
    goToRecord(id);
}

// Does nothing when the photos are closed or the record being typed cannot be posted.
void TFormPhotoDiary::goToRecord(int id)
{
    DataSet& photos = m_dm.IBDataSetPhotoDiary;
    if (!photos.isActive() || !m_commands.postTypedRecord())
        return;
    const QString key = QStringLiteral("TOUROKUID");
    if (!photos.locate(key, id)) {
        // An all-records radio with a disabled panel means nothing is filtered, so a failed locate
        // means the record no longer exists. After a search the radio says 指定, so a record missing
        // from the search result is looked for again among all records.
        if (RadioAllData->isChecked() && !PanelBottomRight->isEnabled())
            return; // every record is shown: it is gone
        RadioAllData->setChecked(true);
        RadioAllDataClick();
        if (!photos.locate(key, id))
            return;
    }
    cxPageControl->setCurrentWidget(cxTabSheetCard);
    raise();
    activateWindow();
}

void TFormPhotoDiary::RadioSiteiClick()
{
    // The records shown change only when the select button is pressed.
    PanelBottomRight->setEnabled(true);
}

void TFormPhotoDiary::RadioAllDataClick()
{
    // Read before showAll, because on success the panel is disabled and the earlier state would be
    // lost.
    const bool selectionWasOn = PanelBottomRight->isEnabled();
    if (!m_selection.showAll()) {
        // The record on screen could not be stored, so the records shown
        // stay as they were: so does the radio button that says which.
        if (selectionWasOn)
            RadioSitei->setChecked(true);
        return;
    }
    PanelBottomRight->setEnabled(false);
    LabelDataCount->setVisible(false);
}

void TFormPhotoDiary::cxButtonSelectDataClick()
{
    const std::optional<int> count = m_selection.select(selectionInput());
    // When the selection ended before reading, the previous count label stays as it was.
    if (count)
        showSelectionCount(*count);
}

void TFormPhotoDiary::showSelectionCount(int count)
{
    LabelDataCount->setText(QStringLiteral("件数：") + QString::number(count));
    LabelDataCount->setVisible(true);
}

void TFormPhotoDiary::EditKensakuEnter()
{
    // Text of spaces only acts like Esc and returns to all records.
    if (EditKensaku->text().trimmed().isEmpty()) {
        EditKensakuEscape();
        return;
    }
    const std::optional<int> count =
        m_selection.search(EditKensaku->text(), m_dm.keepsSearchForms());
    if (!count)
        return;
    showSelectionCount(*count);
    // A selection is in force: すべてのデータを表示する returns from it.
    const QSignalBlocker blocker(RadioSitei);
    RadioSitei->setChecked(true);
}

void TFormPhotoDiary::EditKensakuEscape()
{
    EditKensaku->clear();
    // After a search the radio says 指定, so Esc runs the return to all records; with all records
    // already shown it only clears the text.
    if (RadioAllData->isChecked())
        return;
    RadioAllData->setChecked(true);
    RadioAllDataClick();
}

SelectionInput TFormPhotoDiary::selectionInput() const
{
    auto text = [](const QCheckBox* box, const QString& value) {
        return SelectionInput::Text{box->isChecked(), value};
    };
    SelectionInput in;
    // A ticked box that has been disabled, on a catalogue without search forms, does not fold.
    in.folded = cxCheckBoxYuragi->isEnabled() && cxCheckBoxYuragi->isChecked();
    in.favourite = cxCheckBoxOkiniiri->isChecked();
    in.important = cxCheckBoxJuuyou->isChecked();
    in.contestEntry = cxCheckBoxOubosakuhin->isChecked();
    in.shot = {cxCheckBoxSatueibi->isChecked(), cxDateEditSatueibiFrom->text(),
               cxDateEditSatueibiTo->text(), cxDateEditSatueibiFrom->date(),
               cxDateEditSatueibiTo->date()};
    // Each text condition carries its box's state together with the text, so an unticked condition
    // still passes its text on and SelectionCommands decides whether to use it.
    in.place = text(cxCheckBoxSatueiti, EditSatueiti->text());
    in.theme = text(cxCheckBoxTheme, LookupComboEditTheme->currentText());
    in.keyword = text(cxCheckBoxKeyword, LookupComboEditKeyword->currentText());
    in.title = text(cxCheckBoxTitle, EditTitle->text());
    in.notes = text(cxCheckBoxYousi, EditYousi->text());
    in.contest = text(cxCheckBoxOubosaki, EditOubosaki->text());
    in.contestTheme = text(cxCheckBoxOuboTheme, EditOuboTheme->text());
    in.contestTitle = text(cxCheckBoxOuboTitle, EditOuboTitle->text());
    return in;
}

// The zero-delay timer runs after the event loop has laid out the panel, when its position in the
// scroll area is known.
void TFormPhotoDiary::cxDBCheckBoxOubosakuhinClick(bool checked)
{
    PanelOubosaki->setVisible(checked);
    // Ticked on a low screen, the fields that appear are scrolled into view
    // once the column has laid them out.
    if (checked)
        QTimer::singleShot(0, this,
                           [this] { CardFieldsScroll->ensureWidgetVisible(PanelOubosaki); });
}

// Only a click in the column captioned 画像 switches to the card; the record number is not used.
void TFormPhotoDiary::cxGridDBTPhotoCellClick(int record, const QString& caption)
{
    Q_UNUSED(record)
    if (caption == QStringLiteral("画像"))
        cxPageControl->setCurrentWidget(cxTabSheetCard);
}

void TFormPhotoDiary::LMDFMDropImagePhotoFMDragDrop(const QList<QUrl>& urls)
{
    // Two files dropped together give the warning and nothing is imported.
    if (urls.size() != 1) {
        m_dm.prompter().warning(QStringLiteral("ドロップするファイルは１個にしてください。"));
        return;
    }
    // Only a file on this machine is ever read; a web address dragged from a
    // browser, or a file address naming another machine, is not a JPG file
    // to us.
    const QString path = LocalFile::pathOf(urls.constFirst());
    // A folder dropped on the window starts a folder import of that folder.
    if (!path.isEmpty() && QFileInfo(path).isDir()) {
        BtnLoadFolderClick(path);
        return;
    }
    // The suffix is compared in upper case: "a.jpg" gives ".JPG" and is taken, "a.jpeg" gives
    // ".JPEG" and "a" gives "." and both are refused.
    if (path.isEmpty() ||
        QLatin1Char('.') + QFileInfo(path).suffix().toUpper() != QLatin1String(".JPG")) {
        m_dm.prompter().warning(QStringLiteral("JPGファイルではありません。"));
        return;
    }
    // importPhoto reads the dropped path from this field when the source is Dropped.
    SrcImageFilename = path;
    importPhoto(ImportSource::Dropped);
}

void TFormPhotoDiary::setImageSizeWindow(TFormGazouSize& window)
{
    // The old import holds a reference to the old size question, so it is destroyed before the
    // question it refers to is replaced.
    m_import.reset();
    m_sizeQuestion = std::make_unique<GazouSizeQuestion>(window, m_dm.prompter());
    m_import = std::make_unique<PhotoImport>(m_dm, m_commands, *m_sizeQuestion);
}

void TFormPhotoDiary::BtnLoadImageFileClick()
{
    importPhoto(ImportSource::FileDialog);
}

void TFormPhotoDiary::BtnLoadFolderClick(const QString& folder)
{
    showFailures(m_dm.prompter(), [&] { m_folderImport->run(DestWidth, folder); });
}

void TFormPhotoDiary::importPhoto(ImportSource source)
{
    // Until setImageSizeWindow has been called there is no import, and the click does nothing.
    if (!m_import)
        return;
    showFailures(m_dm.prompter(), [&] {
        // true makes the import ask for a file in the dialog; false makes it use SrcImageFilename.
        if (m_import->run(source == ImportSource::FileDialog, SrcImageFilename) ==
            PhotoImport::Outcome::ShotDateMissing) {
            m_dm.prompter().information(PhotoImport::shotDateMissingNote());
            // With no shot date, the user is taken to the card and the date field is focused to
            // fill it in.
            cxPageControl->setCurrentWidget(cxTabSheetCard);
            cxDBDateEdit1->setFocus();
        }
    });
}

void TFormPhotoDiary::setSettingsWindow(TFormSettei& window)
{
    m_settingsWindow = &window;
    // The selection panel keeps its own copy of the keyword list.
    connect(&window, &TFormSettei::catalogueSwitched, this,
            &TFormPhotoDiary::reloadSelectionKeywords);
}

void TFormPhotoDiary::BitBtnSetteiClick()
{
    if (m_settingsWindow)
        m_dm.prompter().showModal(*m_settingsWindow);
}

// Picks the database-file page first, then shows the window exactly as the 設定 button does.
void TFormPhotoDiary::openCatalogueSettings()
{
    if (!m_settingsWindow)
        return;
    m_settingsWindow->cxPageControlSettei->setCurrentWidget(m_settingsWindow->cxTabSDatabaseFile);
    BitBtnSetteiClick();
}

void TFormPhotoDiary::BitBtnExifInfoClick()
{
    // Nothing happens until setExifInfoWindow has been called.
    if (!m_exifWindow)
        return;
    showFailures(m_dm.prompter(), [&] {
        // The texts as the card shows them, unposted edits included.
        ExifDetailReport(ExifInfo1, *m_exifWindow, m_dm.prompter())
            .run(cxDBHyperLinkEditDir->text(), DBEditFilename->text());
    });
}

void TFormPhotoDiary::cxButtonRotateClick(int direction)
{
    showFailures(m_dm.prompter(), [&] { m_rotation.cxButtonRotateClick(direction); });
}

bool TFormPhotoDiary::eventFilter(QObject* watched, QEvent* event)
{
    // The card and the list page are the two drop targets,
    // and only while there is a catalogue to import into.
    if ((watched == cxTabSheetCard || watched == cxTabSheetList) && BtnLoadImageFile->isEnabled()) {
        if (event->type() == QEvent::DragEnter) {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            // A drag without URLs is not accepted and goes on to the base class.
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QList<QUrl> urls = drop->mimeData()->urls();
            // The drop is accepted before it is judged, so a wrong file ends in this window's
            // warning rather than in a refused drop.
            drop->acceptProposedAction();
            LMDFMDropImagePhotoFMDragDrop(urls);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormPhotoDiary::closeEvent(QCloseEvent* event)
{
    // Two stages: the query may refuse, and the close itself may still fail; either way the event
    // is ignored and the window stays open.
    if (!m_commands.closeQuery()) {
        event->ignore();
        return;
    }
    if (!m_commands.close()) {
        event->ignore();
        return;
    }
    event->accept();
}
