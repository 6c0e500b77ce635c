// The window's controls and their wiring; the handlers are in TFormWardenix.cpp.
#include "useradmin/FileOpenEdit.h"
#include "useradmin/NewUserGrants.h"
#include "useradmin/TDTMWardenix.h"
#include "useradmin/TFormWardenix.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by the add and change pages. Its CR breaks become LF in note() before display.
const QString PasswordNote =
    QStringLiteral("最大31文字\r(先頭から8文字が有効\r 大文字小文字の区別あり)");

// Captions break onto a second line with a lone CR; a label wants LF.
QLabel* note(const QString& text, QWidget* parent)
{
    // The replace works on a copy, because the text is const. Word wrap is off, so the only line
    // breaks are those LFs.
    auto* label = new QLabel(QString(text).replace(u'\r', u'\n'), parent);
    label->setWordWrap(false);
    return label;
}

// A maxLength of 0 (the default) leaves Qt's own limit in place. The object name lets tests find
// the box by name.
QLineEdit* edit(const QString& name, QWidget* parent, bool masked, int maxLength = 0)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    if (masked)
        box->setEchoMode(QLineEdit::Password);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// One row of a page: the label, the box and, when given, a note beside it.
void addRow(QGridLayout* grid, int row, const QString& label, QLineEdit* box,
            const QString& noteText, QWidget* parent)
{
    // Column 0 holds the right-aligned caption, column 1 the box and column 2 the note. With an
    // empty noteText, column 2 stays empty on that row.
    grid->addWidget(new QLabel(label, parent), row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(box, row, 1);
    if (!noteText.isEmpty())
        grid->addWidget(note(noteText, parent), row, 2);
}

} // namespace

QWidget* TFormWardenix::createAddPage()
{
    // Made without a parent: addTab in createLayout reparents the page to the tab widget.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetAdd"));
    // Both password boxes are capped at the name limit too. The change page's password boxes have
    // no such cap.
    const int max = NewUserGrants::MaxNameLength;
    EditAddUsername = edit(QStringLiteral("EditAddUsername"), page, false, max);
    EditAddPassword = edit(QStringLiteral("EditAddPassword"), page, true, max);
    EditAddPasswordConfirm = edit(QStringLiteral("EditAddPasswordConfirm"), page, true, max);
    BitBtnUserAppend =
        button(QStringLiteral("BitBtnUserAppend"), QStringLiteral("ユーザーの追加"), page);
    // It stays disabled until NyuuryokuCheck, wired to all three boxes in connectControls, decides
    // otherwise.
    BitBtnUserAppend->setEnabled(false);

    auto* grid = new QGridLayout;
    addRow(grid, 0, QStringLiteral("ユーザー名:"), EditAddUsername,
           QStringLiteral("最大31文字まで\r(大文字小文字の区別なし)"), page);
    addRow(grid, 1, QStringLiteral("パスワード:"), EditAddPassword, PasswordNote, page);
    addRow(grid, 2, QStringLiteral("パスワード確認:"), EditAddPasswordConfirm, {}, page);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(BitBtnUserAppend, 0, Qt::AlignHCenter);
    layout->addWidget(note(
        QStringLiteral("(SYSDBA権限を有するユーザーのみが新しいユーザーを正常に追加できます。)"),
        page));
    layout->addStretch();
    return page;
}

QWidget* TFormWardenix::createPassChangePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetPassChange"));
    EditChangePassUsername = edit(QStringLiteral("EditChangePassUsername"), page, false);
    // The user cannot type here; code fills it. textChanged still fires on such a setText, so
    // PassNyuuryokuCheck reruns on every fill.
    EditChangePassUsername->setReadOnly(true);
    EditAChangePassword = edit(QStringLiteral("EditAChangePassword"), page, true);
    EditChangePasswordConfirm = edit(QStringLiteral("EditChangePasswordConfirm"), page, true);
    BitBtnPassChange =
        button(QStringLiteral("BitBtnPassChange"), QStringLiteral("パスワードを変更する"), page);
    BitBtnPassChange->setEnabled(false);

    auto* grid = new QGridLayout;
    addRow(grid, 0, QStringLiteral("ユーザー名:"), EditChangePassUsername, {}, page);
    addRow(grid, 1, QStringLiteral("パスワード:"), EditAChangePassword, PasswordNote, page);
    addRow(grid, 2, QStringLiteral("パスワード確認:"), EditChangePasswordConfirm, {}, page);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(BitBtnPassChange, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

QWidget* TFormWardenix::createDeletePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetDelete"));
    EditDeleteUsername = edit(QStringLiteral("EditDeleteUsername"), page, false);
    // Filled by code, like the change page's name box; each fill runs EditDeleteUsernameChange
    // through textChanged.
    EditDeleteUsername->setReadOnly(true);
    BitBtnDeleteUser =
        button(QStringLiteral("BitBtnDeleteUser"), QStringLiteral("ユーザーの削除"), page);
    BitBtnDeleteUser->setEnabled(false);

    auto* grid = new QGridLayout;
    addRow(grid, 0, QStringLiteral("ユーザー名:"), EditDeleteUsername, {}, page);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(BitBtnDeleteUser, 0, Qt::AlignHCenter);
    layout->addWidget(note(
        QStringLiteral("(SYSDBA権限を有するユーザーのみが既存のユーザーを削除できます。)"), page));
    layout->addStretch();
    return page;
}

QWidget* TFormWardenix::createDatabasePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetDatabase"));
    // The file box is handed the data module's prompter. Its textChanged drives
    // LMDFileOpenDBFileChange.
    LMDFileOpenDBFile = new FileOpenEdit(m_dataModule.prompter(), page);
    LMDFileOpenDBFile->setObjectName(QStringLiteral("LMDFileOpenDBFile"));
    BitBtnConnectTest =
        button(QStringLiteral("BitBtnConnectTest"), QStringLiteral("接続テスト"), page);
    // It starts disabled; whether it is enabled after the file box changes is left to
    // LMDFileOpenDBFileChange.
    BitBtnConnectTest->setEnabled(false);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("データベースファイルを選択してください。"), page));
    layout->addWidget(LMDFileOpenDBFile);
    layout->addWidget(BitBtnConnectTest, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

// Sets every control pointer. connectControls dereferences them, so it can only run after this.
void TFormWardenix::createLayout()
{
    setWindowTitle(QStringLiteral("ルクスノート - ユーザー管理"));
    setFixedSize(805, 395);
    QFont font(QStringLiteral("Meiryo UI"));
    font.setPixelSize(15);
    setFont(font);
    QPalette colours = palette();
    // The window background takes the palette's tooltip-base colour. setAutoFillBackground makes
    // the widget actually paint that Window colour.
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    setPalette(colours);
    setAutoFillBackground(true);

    PageControlUserAdmin = new QTabWidget(this);
    PageControlUserAdmin->setObjectName(QStringLiteral("PageControlUserAdmin"));
    // With no scroll buttons and no eliding, the four captions always show whole. Together with
    // the narrow padding below, this is why they fit beside the list.
    PageControlUserAdmin->setUsesScrollButtons(false);
    PageControlUserAdmin->setElideMode(Qt::ElideNone);
    // Narrow tab padding, so the four captions fit beside the list in full.
    PageControlUserAdmin->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { padding: 4px 5px; }"));
    // The pages are built before addTab. The order of the addTab calls fixes the tab indexes: 0
    // add, 1 password change, 2 delete, 3 catalogue.
    TabSheetAdd = createAddPage();
    TabSheetPassChange = createPassChangePage();
    TabSheetDelete = createDeletePage();
    TabSheetDatabase = createDatabasePage();
    PageControlUserAdmin->addTab(TabSheetAdd, QStringLiteral("ユーザー追加"));
    PageControlUserAdmin->addTab(TabSheetPassChange, QStringLiteral("パスワード変更"));
    PageControlUserAdmin->addTab(TabSheetDelete, QStringLiteral("ユーザー削除"));
    PageControlUserAdmin->addTab(TabSheetDatabase, QStringLiteral("データベースファイルの指定"));

    BitBtnUserNameCopy = new QToolButton(this);
    BitBtnUserNameCopy->setObjectName(QStringLiteral("BitBtnUserNameCopy"));
    BitBtnUserNameCopy->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    BitBtnUserNameCopy->setIconSize(QSize(24, 24));
    BitBtnUserNameCopy->setToolTip(QStringLiteral("選択したユーザー名を転記する"));
    // The list keeps its place while the button comes and goes with the page.
    QSizePolicy keepPlace = BitBtnUserNameCopy->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    BitBtnUserNameCopy->setSizePolicy(keepPlace);
    BitBtnUserNameCopy->setVisible(false);
    BitBtnUserNameCopy->setEnabled(false);

    BitBtnDispUser = button(QStringLiteral("BitBtnDispUser"),
                            QStringLiteral("登録済みユーザーを再表示する"), this);
    ListBoxUserName = new QListWidget(this);
    ListBoxUserName->setObjectName(QStringLiteral("ListBoxUserName"));
    // With sorting on, entries are kept in sorted order whatever order they are added in, so a row
    // index does not match the insertion order.
    ListBoxUserName->setSortingEnabled(true);
    // The list and the refresh button share the 218-pixel width, so they line up as one column.
    ListBoxUserName->setFixedWidth(218);
    BitBtnDispUser->setFixedWidth(218);

    // The ampersand makes Alt+E the button's shortcut.
    BitBtnClose = button(QStringLiteral("BitBtnClose"), QStringLiteral("終了(&E)"), this);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));

    BitBtnBackup = button(QStringLiteral("BitBtnBackup"), QStringLiteral("バックアップ"), this);
    BitBtnBackup->setToolTip(
        QStringLiteral("カタログのバックアップを作り、読み戻して確かめます（使用中でも行えます）"));
    LabelLastBackup = new QLabel(this);
    LabelLastBackup->setObjectName(QStringLiteral("LabelLastBackup"));

    // The top row is the tab widget, which stretches, then the copy button between it and the
    // refresh-button-over-list column. The bottom row is the info button, the backup button and
    // its label, then a stretch that pushes the close button to the right edge.
    auto* right = new QVBoxLayout;
    right->addWidget(BitBtnDispUser);
    right->addWidget(ListBoxUserName, 1);
    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(PageControlUserAdmin, 1);
    top->addWidget(BitBtnUserNameCopy, 0, Qt::AlignVCenter);
    top->addLayout(right);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(SpeedButton1);
    bottom->addWidget(BitBtnBackup);
    bottom->addWidget(LabelLastBackup);
    bottom->addStretch();
    bottom->addWidget(BitBtnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    // The top row takes all extra height, so the bottom row keeps its natural height.
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
}

void TFormWardenix::connectControls()
{
    connect(LMDFileOpenDBFile, &FileOpenEdit::textChanged, this,
            &TFormWardenix::LMDFileOpenDBFileChange);
    connect(BitBtnConnectTest, &QPushButton::clicked, this, &TFormWardenix::BitBtnConnectTestClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &TFormWardenix::BitBtnCloseClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormWardenix::SpeedButton1Click);
    connect(BitBtnDispUser, &QPushButton::clicked, this, &TFormWardenix::BitBtnDispUserClick);
    // itemSelectionChanged, not a click signal, so keyboard moves and selections made by code also
    // run ListBoxUserNameClick.
    connect(ListBoxUserName, &QListWidget::itemSelectionChanged, this,
            &TFormWardenix::ListBoxUserNameClick);
    // currentChanged fires on any change of page, including one made by setCurrentIndex, so
    // PageControlUserAdminClick runs then as well.
    connect(PageControlUserAdmin, &QTabWidget::currentChanged, this,
            &TFormWardenix::PageControlUserAdminClick);
    connect(BitBtnUserNameCopy, &QToolButton::clicked, this,
            &TFormWardenix::BitBtnUserNameCopyClick);
    // A change in any of the three add boxes reruns NyuuryokuCheck, so the append button's state
    // follows every keystroke.
    for (QLineEdit* box : {EditAddUsername, EditAddPassword, EditAddPasswordConfirm})
        connect(box, &QLineEdit::textChanged, this, &TFormWardenix::NyuuryokuCheck);
    // The read-only name box is included, so filling it by code reruns PassNyuuryokuCheck just as
    // typing a password does.
    for (QLineEdit* box : {EditChangePassUsername, EditAChangePassword, EditChangePasswordConfirm})
        connect(box, &QLineEdit::textChanged, this, &TFormWardenix::PassNyuuryokuCheck);
    connect(EditDeleteUsername, &QLineEdit::textChanged, this,
            &TFormWardenix::EditDeleteUsernameChange);
    connect(BitBtnUserAppend, &QPushButton::clicked, this, &TFormWardenix::BitBtnUserAppendClick);
    connect(BitBtnPassChange, &QPushButton::clicked, this, &TFormWardenix::BitBtnPassChangeClick);
    connect(BitBtnDeleteUser, &QPushButton::clicked, this, &TFormWardenix::BitBtnDeleteUserClick);
    connect(BitBtnBackup, &QPushButton::clicked, this, &TFormWardenix::BitBtnBackupClick);
}
