/*
 * Settings window with six pages, all loaded by SetSetteiStatus when it is shown and saved one
 * page at a time. Edits set the single IsChanged flag, and while it is set PageSwitchGuard refuses
 * to leave the page. OK therefore only has to save the page on display through savePage. Image
 * size and the database name go to the settings store, and the keep days go through KeepDays.
 * Themes, photographers, the keywords of the chosen theme and synonyms go through ListStore into
 * the data module's tables. A successful connection test raises catalogueSwitched.
 */
#include "settings/TFormSettei.h"

#include "catalogue/AbstractSettingsStore.h"
#include "catalogue/KeepDays.h"
#include "catalogue/SearchSynonymList.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "data/DatabaseError.h"
#include "prompt/Prompter.h"
#include "search/SearchSynonyms.h"
#include "settings/ConnectionTest.h"
#include "settings/ListGrid.h"
#include "settings/ListStore.h"
#include "settings/PageSwitchGuard.h"
#include "settings/SettingsLook.h"
#include "settings/ThemeChoiceBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTheme = QStringLiteral("THEME");
const QString kSatueisha = QStringLiteral("SATUEISHA");
const QString kKeyword = QStringLiteral("KEYWORD");

} // namespace

TFormSettei::TFormSettei(TDTMPhotoDiary& dataModule, int& destWidth, QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_destWidth(destWidth)
{
    setObjectName(QStringLiteral("FormSettei"));
    setWindowTitle(QStringLiteral("ルクスノート　設定"));
    SettingsLook::apply(*this);
    setFixedWidth(575);
    setMinimumHeight(420);
    // Fixed at 575 wide; only the height can grow from 420.
    resize(575, 420);

    cxPageControlSettei = new QTabWidget(this);
    cxTabSGazouSize = buildImageSizePage();
    cxTabSDatabaseFile = buildDatabasePage();
    cxTabSTheme = buildListPage(QStringLiteral("テーマ"), StringGridTheme, BitBtnThemeUp,
                                BitBtnThemeDown, BitBtnThemeAppend, BitBtnThemeDelete);
    // Its choices come from the themes table, and its current text decides which keywords are
    // shown and saved.
    cxDBLookupComboThemeSettei = new ThemeChoiceBox(m_dm.IBTableTheme, kTheme);
    cxDBLookupComboThemeSettei->setFixedWidth(253);
    cxTabSKeyword = buildListPage(QStringLiteral("キーワード"), StringGridKeyword, BitBtnKeywordUp,
                                  BitBtnKeywordDown, BitBtnKeywordAppend, BitBtnKeywordDelete,
                                  cxDBLookupComboThemeSettei);
    cxTabSSatueisha =
        buildListPage(QStringLiteral("撮影者"), StringGridSatueisha, BitBtnUpSatueisha,
                      BitBtnDownSatueisha, BitBtnAppendSatueisha, BitBtnDeleteSatueisha);
    // FormCreate shows the first page, image size, whenever the window is built.
    cxPageControlSettei->addTab(cxTabSGazouSize, QStringLiteral("画像の保存時のサイズ"));
    cxPageControlSettei->addTab(cxTabSDatabaseFile, QStringLiteral("データベースファイルの指定"));
    cxPageControlSettei->addTab(cxTabSTheme, QStringLiteral("テーマの設定"));
    cxPageControlSettei->addTab(cxTabSKeyword, QStringLiteral("キーワードの設定"));
    cxPageControlSettei->addTab(cxTabSSatueisha, QStringLiteral("撮影者の設定"));
    cxTabSSynonym = buildSynonymPage();
    cxPageControlSettei->addTab(cxTabSSynonym, QStringLiteral("同義語"));

    BitBtnOK = new QPushButton(QStringLiteral("OK"), this);
    BitBtnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    // Neither button is auto-default, so Return pressed in a cell or a box does not press OK.
    for (QPushButton* b : {BitBtnOK, BitBtnCancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(cxPageControlSettei, 1);
    column->addLayout(buttons);

    connectHandlers();
    // Clears IsChanged after everything is built and connected.
    FormCreate();
}

TFormSettei::~TFormSettei()
{
    // Hidden while still whole: hiding moves the focus, and the handlers
    // that this sets off (an open cell editor handing over its text) must
    // not reach a window that is half destroyed.
    hide();
}

QString TFormSettei::pageSwitchRefusal()
{
    return QStringLiteral("設定が変更されています。\r\n[OK] ボタンか [キャンセル] "
                          "ボタンをクリック後に\r\nタブを切り替えてください。");
}

QString TFormSettei::keepDaysNote(bool administrator)
{
    const QString what = QStringLiteral(
        "期間を過ぎた変更履歴とごみ箱のレコードは、luxnote-catalogue --prune で削除されます。");
    return administrator ? what : what + QStringLiteral("期間は SYSDBA だけが変更できます。");
}

QString TFormSettei::listSaveFailure()
{
    return QStringLiteral("一覧を保存できませんでした。保存前の一覧のままです。");
}

QString TFormSettei::synonymNote()
{
    return QStringLiteral("検索で同じとみなす書き方を「=」でつないで、1行に1組ずつ入力します"
                          "（例：由比ヶ浜=由比ガ浜）。\nひらがなとカタカナ、全角と半角、"
                          "大文字と小文字の違いは、登録しなくても同じとみなします。");
}

QString TFormSettei::synonymsNotKept()
{
    return QStringLiteral("このデータベースには同義語を保存できません。"
                          "管理者がデータベースを更新すると使えるようになります。");
}

void TFormSettei::connectHandlers()
{
    // Parented to the tab widget, so no pointer to it is kept; the target page does not matter,
    // only IsChanged does.
    new PageSwitchGuard(*cxPageControlSettei,
                        [this](int) { return cxPageControlSetteiPageChanging(); });
    connect(BitBtnOK, &QPushButton::clicked, this, &TFormSettei::BitBtnOKClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &TFormSettei::BitBtnCancelClick);

    connect(RadioButtonResize, &QRadioButton::clicked, this, &TFormSettei::SetIsChangedTrue);
    connect(RadioButtonOriginalSize, &QRadioButton::clicked, this, &TFormSettei::SetIsChangedTrue);
    // Typed, stepped or clicked: any new width is an edit to be saved.
    connect(SpinEditDestWidth, &QSpinBox::valueChanged, this, &TFormSettei::SetIsChangedTrue);
    // Mouse presses on the box and on its line edit mark an edit through eventFilter, even when
    // the value stays the same.
    SpinEditDestWidth->installEventFilter(this);
    connect(SpinEditNoticeDays, &QSpinBox::valueChanged, this, &TFormSettei::SetIsChangedTrue);
    connect(SpinEditLogDays, &QSpinBox::valueChanged, this, &TFormSettei::SetIsChangedTrue);
    connect(SpinEditBinDays, &QSpinBox::valueChanged, this, &TFormSettei::SetIsChangedTrue);
    for (QLineEdit* edit : SpinEditDestWidth->findChildren<QLineEdit*>())
        edit->installEventFilter(this);

    connect(LMDFileOpenDBFile, &QLineEdit::textChanged, this,
            &TFormSettei::LMDFileOpenDBFileChange);
    connect(LMDFileOpenDBFileBrowse, &QToolButton::clicked, this,
            &TFormSettei::LMDFileOpenDBFileBrowseClick);
    connect(BitBtnConnectTest, &QPushButton::clicked, this, &TFormSettei::BitBtnConnectTestClick);

    // The list buttons for themes, photographers and synonyms act only for SYSDBA, while the
    // keyword buttons act for any user; typing in a grid is not checked here.
    connectListButtons(StringGridTheme, true, BitBtnThemeUp, BitBtnThemeDown, BitBtnThemeAppend,
                       BitBtnThemeDelete);
    connectListButtons(StringGridKeyword, false, BitBtnKeywordUp, BitBtnKeywordDown,
                       BitBtnKeywordAppend, BitBtnKeywordDelete);
    connectListButtons(StringGridSatueisha, true, BitBtnUpSatueisha, BitBtnDownSatueisha,
                       BitBtnAppendSatueisha, BitBtnDeleteSatueisha);
    connectListButtons(StringGridSynonym, true, BitBtnUpSynonym, BitBtnDownSynonym,
                       BitBtnAppendSynonym, BitBtnDeleteSynonym);

    connect(cxDBLookupComboThemeSettei, &ThemeChoiceBox::entered, this,
            &TFormSettei::cxDBLookupComboThemeSetteiEnter);
    // The keyword grid is reloaded when the theme text changes, and again when the drop-down
    // closes.
    connect(cxDBLookupComboThemeSettei, &QComboBox::currentTextChanged, this,
            &TFormSettei::ListupKeyword);
    connect(cxDBLookupComboThemeSettei, &ThemeChoiceBox::closedUp, this,
            &TFormSettei::ListupKeyword);
}

void TFormSettei::connectListButtons(ListGrid* grid, bool sysdbaOnly, QPushButton* up,
                                     QPushButton* down, QPushButton* append, QPushButton* remove)
{
    connect(grid, &ListGrid::edited, this, &TFormSettei::SetIsChangedTrue);
    const std::pair<QPushButton*, void (ListGrid::*)()> commands[] = {
        {up, &ListGrid::moveUp},
        {down, &ListGrid::moveDown},
        {append, &ListGrid::appendRow},
        {remove, &ListGrid::deleteRow}};
    for (const auto& [button, command] : commands) {
        connect(button, &QPushButton::clicked, this, [this, grid, sysdbaOnly, command] {
            // Checked before IsChanged is set, so a refused command marks no edit.
            if (sysdbaOnly && !OnlySysdbaCan())
                return;
            // Marked before the command runs, so even a move that cannot happen counts as an edit.
            SetIsChangedTrue();
            (grid->*command)();
        });
    }
}

void TFormSettei::FormCreate()
{
    cxPageControlSettei->setCurrentWidget(cxTabSGazouSize);
    IsChanged = false;
}

void TFormSettei::showEvent(QShowEvent* event)
{
    SetSetteiStatus();
    QDialog::showEvent(event);
}

void TFormSettei::SetSetteiStatus()
{
    SpinEditDestWidth->setValue(m_destWidth);
    {
        auto session = m_dm.settings().open();
        const bool resize = session->readBool(SettingsKeys::siteiSize());
        RadioButtonResize->setChecked(resize);
        RadioButtonOriginalSize->setChecked(!resize);
        SpinEditNoticeDays->setValue(session->readInteger(SettingsKeys::contestNoticeDays()));
        LMDFileOpenDBFile->setText(session->readString(SettingsKeys::databaseName()));
        session->close();
    }
    ListupTheme();
    ListupSatueisha();
    ListupKeyword();
    ListupSynonym();
    // A list whose table is closed leaves its grid as it was.
    ListupKeepDays();
    // What was loaded is no edit, whatever change signals it raised.
    IsChanged = false;
}

void TFormSettei::SetIsChangedTrue()
{
    IsChanged = true;
}

// Installed only on the width box and its line edit; every event passes on after the check.
bool TFormSettei::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        SetIsChangedTrue(); // a click anywhere on the width box
    return QDialog::eventFilter(watched, event);
}

bool TFormSettei::cxPageControlSetteiPageChanging()
{
    // A page without edits can be left freely; with edits the user has to press OK or Cancel
    // first.
    if (!IsChanged)
        return true;
    m_dm.prompter().warning(pageSwitchRefusal());
    return false;
}

void TFormSettei::BitBtnOKClick()
{
    if (IsChanged) {
        // Only the page on display is saved, since the guard keeps edits from spanning pages.
        if (!savePage(cxPageControlSettei->currentWidget()))
            return; // the edits stay, to be saved again or abandoned
        IsChanged = false;
    }
    // When askYesNo returns true the window stays open; when it returns false the window is
    // accepted.
    if (!m_dm.prompter().askYesNo(MessageKind::Confirmation, continueQuestion()))
        accept();
}

void TFormSettei::BitBtnCancelClick()
{
    reject();
}

void TFormSettei::reject()
{
    // Nothing is saved; the next showing loads every page again.
    IsChanged = false;
    QDialog::reject();
}

bool TFormSettei::savePage(QWidget* page)
{
    if (page == cxTabSGazouSize) {
        saveImageSize();
    } else if (page == cxTabSDatabaseFile) {
        // Keep days are saved first; if they fail, the database name is not written either.
        if (!saveKeepDays())
            return false;
        saveDatabaseFile();
    } else if (page == cxTabSTheme) {
        if (!saveList(StringGridTheme, m_dm.IBTableTheme, kTheme))
            return false;
        // Reloaded so the grid shows the stored order, without blank or refused rows.
        ListupTheme();
    } else if (page == cxTabSSatueisha) {
        if (!saveList(StringGridSatueisha, m_dm.IBTableSatueisha, kSatueisha))
            return false;
        ListupSatueisha();
    } else if (page == cxTabSKeyword) {
        if (!SaveKeywords())
            return false;
        ListupKeyword();
    } else if (page == cxTabSSynonym) {
        if (!SaveSynonyms())
            return false;
        ListupSynonym();
    }
    return true;
}

void TFormSettei::saveImageSize()
{
    // Takes typed text that has not been confirmed yet.
    SpinEditDestWidth->interpretText();
    auto session = m_dm.settings().open();
    // DestWidth is written only when it changed, while the reduce choice and the notice days are
    // written each time.
    if (SpinEditDestWidth->value() != m_destWidth) {
        m_destWidth = SpinEditDestWidth->value();
        session->writeInteger(SettingsKeys::destWidth(), m_destWidth);
    }
    session->writeBool(SettingsKeys::siteiSize(), RadioButtonResize->isChecked());
    SpinEditNoticeDays->interpretText();
    session->writeInteger(SettingsKeys::contestNoticeDays(), SpinEditNoticeDays->value());
    session->close();
}

void TFormSettei::saveDatabaseFile()
{
    auto session = m_dm.settings().open();
    session->writeString(SettingsKeys::databaseName(), LMDFileOpenDBFile->text());
    session->close();
}

bool TFormSettei::saveList(ListGrid* grid, Table& table, const QString& column,
                           const QVariantMap& fixed)
{
    std::vector<ListStore::RefusedRow> refused;
    try {
        // texts() commits any open cell editor before the rows are read.
        refused = ListStore::save(table, column, grid->texts(), fixed);
    } catch (const DatabaseError& e) {
        m_dm.prompter().error(listSaveFailure() + QStringLiteral("\r\n") + e.message());
        return false;
    }
    // Refused rows only bring a warning; the page still counts as saved and is reloaded without
    // them.
    if (!refused.empty())
        m_dm.prompter().warning(ListStore::refusedMessage(refused));
    return true;
}

bool TFormSettei::SaveKeywords()
{
    const QString theme = cxDBLookupComboThemeSettei->currentText();
    Table& keywords = m_dm.IBTableKeyword4SetteiSentaku;
    // Filtered to the theme in the box, so only that theme's keywords are replaced, and each new
    // row gets that THEME through the fixed values.
    keywords.setFilter(kTheme, theme);
    keywords.setFiltered(true);
    if (!saveList(StringGridKeyword, keywords, kKeyword, {{kTheme, theme}}))
        return false;
    // The card's keyword list reads the stored keywords again, so that the
    // card offers them at once; it keeps its own theme filter.
    Table& cardKeywords = m_dm.IBTableKeyword;
    if (cardKeywords.isActive()) {
        cardKeywords.close();
        cardKeywords.open();
    }
    return true;
}

bool TFormSettei::SaveSynonyms()
{
    if (!m_dm.IBTableSynonym.isActive())
        return true; // a catalogue without the list: nothing could be edited
    const QStringList lines = StringGridSynonym->texts();
    // Every line is checked before anything is written; the first faulty line, counted from 1 in
    // the message, becomes current and nothing is saved.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString problem = SearchSynonyms::lineProblem(lines[i]);
        if (!problem.isEmpty()) {
            m_dm.prompter().warning(
                QStringLiteral("%1行目「%2」：%3").arg(i + 1).arg(lines[i].trimmed(), problem));
            StringGridSynonym->setCurrentCell(int(i), 0);
            return false;
        }
    }
    return saveList(StringGridSynonym, m_dm.IBTableSynonym,
                    QString::fromLatin1(SearchSynonymList::kColumn));
}

void TFormSettei::ListupKeepDays()
{
    // Keep days exist only while connected, and only from catalogue version kPhotoBin on.
    const bool kept =
        m_dm.IBDbPhotoDiary.isConnected() && m_dm.catalogueVersion() >= CatalogueVersion::kPhotoBin;
    // Compared exactly with SYSDBA; CatalogueSwitch sets the name in upper case from the login.
    const bool administrator = m_dm.CurrentUserName == QStringLiteral("SYSDBA");
    KeepDays::Days days;
    if (kept) {
        // A failed read is only logged, and the Days as default-constructed are shown.
        try {
            Transaction tr(m_dm.IBDbPhotoDiary);
            days = KeepDays::read(m_dm.IBDbPhotoDiary, tr);
            tr.commit();
        } catch (const DatabaseError& e) {
            qWarning("Reading the kept days failed: %s", e.what());
        }
    }
    // Remembered so that saveKeepDays writes only when a value differs.
    m_logDays = days.log;
    m_binDays = days.bin;
    {
        // Signals are blocked so that loading the days marks no edit.
        const QSignalBlocker logBlocker(SpinEditLogDays);
        const QSignalBlocker binBlocker(SpinEditBinDays);
        SpinEditLogDays->setValue(days.log);
        SpinEditBinDays->setValue(days.bin);
    }
    SpinEditLogDays->setEnabled(kept && administrator);
    SpinEditBinDays->setEnabled(kept && administrator);
    LabelKeepDaysNote->setText(kept ? keepDaysNote(administrator) : QString());
}

bool TFormSettei::saveKeepDays()
{
    SpinEditLogDays->interpretText();
    SpinEditBinDays->interpretText();
    const KeepDays::Days days{SpinEditLogDays->value(), SpinEditBinDays->value()};
    // Disabled boxes (no keep days, or not SYSDBA) and unchanged values write nothing; the log box
    // stands for both because they are enabled together.
    if (!SpinEditLogDays->isEnabled() || (days.log == m_logDays && days.bin == m_binDays))
        return true;
    try {
        Transaction tr(m_dm.IBDbPhotoDiary);
        KeepDays::write(m_dm.IBDbPhotoDiary, tr, days);
        tr.commit();
    } catch (const DatabaseError& e) {
        m_dm.prompter().error(QStringLiteral("保存期間を保存できませんでした。\r\n") + e.message());
        return false;
    }
    m_logDays = days.log;
    m_binDays = days.bin;
    return true;
}

void TFormSettei::ListupSynonym()
{
    Table& synonyms = m_dm.IBTableSynonym;
    const bool kept = m_dm.IBDbPhotoDiary.isConnected() && m_dm.keepsSynonyms();
    // Read afresh at every showing: the list is only needed here, and the
    // catalogue may have changed since.
    synonyms.close();
    // On a catalogue without the list the table stays closed, and SaveSynonyms then saves nothing.
    if (kept)
        synonyms.open();
    // Grid and buttons are enabled together, so no synonym edit can be made without the table.
    for (QWidget* w :
         std::initializer_list<QWidget*>{StringGridSynonym, BitBtnUpSynonym, BitBtnDownSynonym,
                                         BitBtnAppendSynonym, BitBtnDeleteSynonym})
        w->setEnabled(kept);
    LabelSynonymNote->setText(kept ? synonymNote() : synonymsNotKept());
    StringGridSynonym->setTexts(
        kept ? ListStore::load(synonyms, QString::fromLatin1(SearchSynonymList::kColumn))
             : QStringList());
}

void TFormSettei::ListupTheme()
{
    if (m_dm.IBTableTheme.isActive())
        StringGridTheme->setTexts(ListStore::load(m_dm.IBTableTheme, kTheme));
}

void TFormSettei::ListupSatueisha()
{
    if (m_dm.IBTableSatueisha.isActive())
        StringGridSatueisha->setTexts(ListStore::load(m_dm.IBTableSatueisha, kSatueisha));
}

void TFormSettei::ListupKeyword()
{
    Table& keywords = m_dm.IBTableKeyword4SetteiSentaku;
    // The filter follows the theme box on every call; the grid is reloaded only while the table is
    // open.
    keywords.setFilter(kTheme, cxDBLookupComboThemeSettei->currentText());
    keywords.setFiltered(true);
    if (keywords.isActive())
        StringGridKeyword->setTexts(ListStore::load(keywords, kKeyword));
}

void TFormSettei::cxDBLookupComboThemeSetteiEnter()
{
    // Edits of the theme still shown are stored, not lost, when the user
    // goes on to choose another theme.
    if (IsChanged && SaveKeywords())
        IsChanged = false;
}

bool TFormSettei::OnlySysdbaCan()
{
    // Compared with the upper-case name that CatalogueSwitch sets from the login.
    if (m_dm.CurrentUserName == QStringLiteral("SYSDBA"))
        return true;
    m_dm.prompter().warning(sysdbaOnly());
    return false;
}

void TFormSettei::LMDFileOpenDBFileChange()
{
    SetIsChangedTrue();
    // Any change of the name enables the connection test.
    BitBtnConnectTest->setEnabled(true);
}

void TFormSettei::LMDFileOpenDBFileBrowseClick()
{
    // Starts from the name in the box; a chosen file replaces it, and that change marks an edit
    // through textChanged.
    const auto chosen = m_dm.prompter().openFileName(
        {.title = QStringLiteral("データベースファイルの指定"),
         .fileName = LMDFileOpenDBFile->text(),
         .filters = {{QStringLiteral("Firebird データベース"), QStringLiteral("*.fdb")},
                     {QStringLiteral("すべてのファイル"), QStringLiteral("*.*")}}});
    if (chosen)
        LMDFileOpenDBFile->setText(*chosen);
}

void TFormSettei::BitBtnConnectTestClick()
{
    // On failure nothing here changes; ConnectionTest has already told the user.
    if (!ConnectionTest(m_dm).run(LMDFileOpenDBFile->text()))
        return;
    // Lets OK on this page write the tested name to the settings store.
    SetIsChangedTrue();
    // The theme and photographer grids show the new catalogue's lists; the keyword and synonym
    // grids are not reloaded here.
    ListupTheme();
    ListupSatueisha();
    emit catalogueSwitched();
}
