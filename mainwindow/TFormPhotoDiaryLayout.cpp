// The main window's controls and their places: toolbar, card page, contest
// panel, list page and bottom panel.

#include "catalogue/TDTMPhotoDiary.h"
#include "controls/BandedGrid.h"
#include "controls/MainWindowNavigator.h"
#include "controls/TCaptionDBNavi.h"
#include "controls/TDBCheckBox.h"
#include "controls/TDBDateEdit.h"
#include "controls/TDBHyperLinkEdit.h"
#include "controls/TDBImage.h"
#include "controls/TDBLookupCombo.h"
#include "controls/TDBMemo.h"
#include "controls/TDBReturnEdit.h"
#include "controls/TReturnEdit.h"
#include "mainwindow/TFormPhotoDiary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The parent must not be null, because its style supplies the icon. The 52-pixel minimum keeps
// buttons with very short captions at a common width.
QToolButton* toolButton(QWidget* parent, const QString& caption, const QString& hint,
                        QStyle::StandardPixmap picture)
{
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumWidth(52);
    return b;
}

// A push button of the toolbar may narrow to its text on a small window,
// below the style's usual 80 pixels, so that nothing there overlaps.
void narrowable(QPushButton* b)
{
    // Only the widest line counts. For example, a two-line caption whose lines measure 40 and 70
    // pixels gets a minimum of 70 + 16 = 86.
    int text = 0;
    for (const QString& line : b->text().split(u'\n'))
        text = std::max(text, b->fontMetrics().horizontalAdvance(line));
    b->setMinimumWidth(text + 16);
    // Only the horizontal policy changes. The vertical one is read back, so the button's height
    // keeps its former behaviour.
    b->setSizePolicy(QSizePolicy::Preferred, b->sizePolicy().verticalPolicy());
}

// Sets the data source, then the field, on any data-aware control and returns the same pointer, so
// creating, binding and storing a control fit in one expression. The field name goes through
// Latin-1, so it should be plain ASCII.
template <class Control> Control* bound(Control* c, DataSource& source, const char* field)
{
    c->setDataSource(&source);
    c->setDataField(QString::fromLatin1(field));
    return c;
}

} // namespace

// Fills the parent with one margin-free row in this order: the navigator over the photo library,
// five record tool buttons, the print and contest buttons, the trash button, a stretch, the search
// box, and then settings, version and help.
void TFormPhotoDiary::buildToolbar(QWidget* parent)
{
    auto* row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    DBNaviPhotoDiary = new TCaptionDBNavi(parent);
    configureMainWindowNavigator(*DBNaviPhotoDiary, m_dm.DsrPhotoLibrary);
    row->addWidget(DBNaviPhotoDiary);
    SpBtnAppend = toolButton(parent, QStringLiteral("追加"), QStringLiteral("データ追加"),
                             QStyle::SP_FileDialogNewFolder);
    SpBtnDelete = toolButton(parent, QStringLiteral("削除"), QStringLiteral("データ削除"),
                             QStyle::SP_TrashIcon);
    SpBtnPost = toolButton(parent, QStringLiteral("登録"), QStringLiteral("データ登録"),
                           QStyle::SP_DialogApplyButton);
    SpBtnCancel = toolButton(parent, QStringLiteral("取消"), QStringLiteral("変更の取消"),
                             QStyle::SP_DialogCancelButton);
    SpBtnDBRefresh = toolButton(parent, QStringLiteral("再読込"), QStringLiteral("データ再読込"),
                                QStyle::SP_BrowserReload);
    // Post and Cancel start disabled. Nothing in this file enables them.
    SpBtnPost->setEnabled(false);
    SpBtnCancel->setEnabled(false);
    for (QToolButton* b : {SpBtnAppend, SpBtnDelete, SpBtnPost, SpBtnCancel, SpBtnDBRefresh})
        row->addWidget(b);
    BitBtnFreeInsatu = new QPushButton(QStringLiteral("印刷"), parent);
    BitBtnFreeDesign = new QPushButton(QStringLiteral("印刷\n自由設計"), parent);
    BitBtnOubo = new QPushButton(QStringLiteral("応募管理"), parent);
    BitBtnOubo->setToolTip(QStringLiteral("コンテストへの応募作品と締切の一覧"));
    row->addWidget(BitBtnFreeInsatu);
    row->addWidget(BitBtnFreeDesign);
    row->addWidget(BitBtnOubo);
    BitBtnGomibako = new QPushButton(QStringLiteral("ごみ箱"), parent);
    BitBtnGomibako->setToolTip(QStringLiteral("削除したレコードの一覧（元に戻す・完全に削除）"));
    row->addWidget(BitBtnGomibako);
    // The stretch takes all spare width, so the search box and the last three buttons stay at the
    // right edge.
    row->addStretch(1);
    EditKensaku = new QLineEdit(parent);
    EditKensaku->setPlaceholderText(QStringLiteral("検索"));
    EditKensaku->setToolTip(
        QStringLiteral("空白で区切った語をすべて含む写真を選びます（Ctrl+F、Enterで選択、Escで"
                       "すべてのデータ）"));
    EditKensaku->setClearButtonEnabled(true);
    EditKensaku->setMinimumWidth(120);
    row->addWidget(EditKensaku);
    BitBtnSettei = new QPushButton(QStringLiteral("設定"), parent);
    SButtonVersion = new QToolButton(parent);
    SButtonVersion->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    SButtonVersion->setAutoRaise(true);
    SBHelp = new QToolButton(parent);
    SBHelp->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    SBHelp->setAutoRaise(true);
    // This must run after each caption is set, because the width is measured from the text. The
    // tool buttons and the trash button keep their own minimums.
    for (QPushButton* b : {BitBtnFreeInsatu, BitBtnFreeDesign, BitBtnOubo, BitBtnSettei})
        narrowable(b);
    row->addWidget(BitBtnSettei);
    row->addWidget(SButtonVersion);
    row->addWidget(SBHelp);
}

// Builds the record card as two columns: the picture with its rotate buttons, navigator and labels
// on the left, and a scrolling column of bound fields, buttons, notes and the hidden contest panel
// on the right. Every bound control reads and writes the photo library source.
QWidget* TFormPhotoDiary::buildCardPage()
{
    auto* page = new QWidget;
    // The form's event filter receives this page's events, including the drag-and-drop events that
    // setAcceptDrops allows.
    page->installEventFilter(this);
    page->setAcceptDrops(true);
    DataSource& photos = m_dm.DsrPhotoLibrary;
    auto* columns = new QHBoxLayout(page);

    auto* left = new QVBoxLayout;
    // Stretch 1 gives the picture all the column height that the strip and the notice label do not
    // need.
    cxDBImagePhoto = bound(new TDBImage(page), photos, "GAZOU");
    left->addWidget(cxDBImagePhoto, 1);
    auto* strip = new QHBoxLayout;
    cxButtonRotate270 = new QToolButton(page);
    cxButtonRotate270->setText(QStringLiteral("↺"));
    cxButtonRotate270->setToolTip(PictureRotation::counterClockwiseHint());
    cxButtonRotate90 = new QToolButton(page);
    cxButtonRotate90->setText(QStringLiteral("↻"));
    cxButtonRotate90->setToolTip(PictureRotation::clockwiseHint());
    CaptionDBNavi1 = new TCaptionDBNavi(page);
    configureMainWindowNavigator(*CaptionDBNavi1, photos);
    LabelRecNo = new QLabel(QStringLiteral("1 / 1"), page);
    LabelRegistrant = new QLabel(QStringLiteral("登録者："), page);
    strip->addWidget(cxButtonRotate270);
    strip->addWidget(cxButtonRotate90);
    strip->addWidget(CaptionDBNavi1);
    strip->addWidget(LabelRecNo);
    strip->addStretch(1);
    strip->addWidget(LabelRegistrant);
    left->addLayout(strip);
    LabelLiveNotice = new QLabel(page);
    LabelLiveNotice->setStyleSheet(QStringLiteral("color: #a04000;"));
    // A hidden label takes no room in the layout until it is shown.
    LabelLiveNotice->hide();
    left->addWidget(LabelLiveNotice);
    // The columns stretch 3 to 2, so of 1000 spare pixels about 600 go to the picture and 400 to
    // the fields, subject to minimum sizes.
    columns->addLayout(left, 3);

    // On a low screen the fields keep their height and the column scrolls,
    // rather than every row being squeezed when the contest fields show.
    CardFieldsScroll = new QScrollArea(page);
    CardFieldsScroll->setFrameShape(QFrame::NoFrame);
    // The pane follows the viewport's width. With the horizontal bar off, the fields fit that
    // width and only the vertical direction scrolls.
    CardFieldsScroll->setWidgetResizable(true);
    CardFieldsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The pane's parent is the scroll area only until setWidget, which moves the pane into the
    // viewport and gives it to the scroll area.
    auto* pane = new QWidget(CardFieldsScroll);
    auto* right = new QVBoxLayout(pane);
    right->setContentsMargins(0, 0, 0, 0);
    auto* marks = new QHBoxLayout;
    cxDBCheckBoxOkiniiri =
        bound(new TDBCheckBox(QStringLiteral("お気に入り"), pane), photos, "OKINIIRI");
    cxDBCheckBoxJuuyou = bound(new TDBCheckBox(QStringLiteral("重要"), pane), photos, "JUUYOU");
    cxDBCheckBoxOubosakuhin =
        bound(new TDBCheckBox(QStringLiteral("応募作品"), pane), photos, "OUBOSAKUHINKA");
    marks->addWidget(cxDBCheckBoxOkiniiri);
    marks->addWidget(cxDBCheckBoxJuuyou);
    marks->addWidget(cxDBCheckBoxOubosakuhin);
    marks->addStretch(1);
    right->addLayout(marks);

    auto* form = new QFormLayout;
    // Each lookup combo stores its value in the photo record's field and takes its choices from
    // the named field of a separate list source: themes, keywords and photographers.
    cxDBLookupComboTheme = bound(new TDBLookupCombo(pane), photos, "THEME");
    cxDBLookupComboTheme->setListSource(&m_dm.DsrTheme, QStringLiteral("THEME"));
    cxDBLookupComboKeyword = bound(new TDBLookupCombo(pane), photos, "KEYWORD");
    cxDBLookupComboKeyword->setListSource(&m_dm.DsrKeyword, QStringLiteral("KEYWORD"));
    DBEdit4 = bound(new TDBReturnEdit(pane), photos, "TITLE");
    // The shooting date uses the DateTime kind, while the contest and range editors use Date. The
    // date and folder editors get setReturnNext(true) explicitly, unlike the TDBReturnEdit fields.
    cxDBDateEdit1 = bound(new TDBDateEdit(m_dm.prompter(), TDBDateEdit::Kind::DateTime, pane),
                          photos, "SATUEIBI");
    cxDBDateEdit1->setReturnNext(true);
    cxDBLookupComboSatueisha = bound(new TDBLookupCombo(pane), photos, "SATUEISHA");
    cxDBLookupComboSatueisha->setListSource(&m_dm.DsrSatueisha, QStringLiteral("SATUEISHA"));
    DBEdit6 = bound(new TDBReturnEdit(pane), photos, "MAKER");
    DBEdit1 = bound(new TDBReturnEdit(pane), photos, "SATUEITI");
    DBEdit7 = bound(new TDBReturnEdit(pane), photos, "CAMERA");
    cxDBHyperLinkEditDir = bound(new TDBHyperLinkEdit(m_dm.prompter(), pane), photos, "DIRNAME");
    cxDBHyperLinkEditDir->setToolTip(QStringLiteral("ダブルクリックでフォルダを開く"));
    cxDBHyperLinkEditDir->setReturnNext(true);
    DBEditFilename = bound(new TDBReturnEdit(pane), photos, "FILENAME");
    // Rows appear in the order they are added, which also fixes the on-screen order of the fields.
    form->addRow(QStringLiteral("テーマ:"), cxDBLookupComboTheme);
    form->addRow(QStringLiteral("キーワード:"), cxDBLookupComboKeyword);
    form->addRow(QStringLiteral("タイトル:"), DBEdit4);
    form->addRow(QStringLiteral("撮影日:"), cxDBDateEdit1);
    form->addRow(QStringLiteral("撮影者:"), cxDBLookupComboSatueisha);
    form->addRow(QStringLiteral("メーカー:"), DBEdit6);
    form->addRow(QStringLiteral("撮影地:"), DBEdit1);
    form->addRow(QStringLiteral("カメラ名:"), DBEdit7);
    form->addRow(QStringLiteral("保存先:"), cxDBHyperLinkEditDir);
    form->addRow(QStringLiteral("ファイル名:"), DBEditFilename);
    right->addLayout(form);

    auto* buttons = new QHBoxLayout;
    BitBtnExifInfo = new QPushButton(QStringLiteral("詳細情報"), pane);
    BitBtnExifInfo->setToolTip(QStringLiteral("Exifデータを\n写真ファイルから読み出す"));
    BitBtnOpenPhotoFile = new QPushButton(QStringLiteral("元データ"), pane);
    BitBtnOpenPhotoFile->setToolTip(QStringLiteral("JPEGファイルを\n既定のプログラムで開く"));
    BtnLoadImageFile = new QPushButton(QStringLiteral("写真を読み込む"), pane);
    BtnLoadImageFile->setToolTip(QStringLiteral("写真をエクスプローラーから\n読み込む"));
    BitBtnHistory = new QPushButton(QStringLiteral("変更履歴"), pane);
    BitBtnHistory->setToolTip(QStringLiteral("このレコードを誰がいつ変更したかを表示する"));
    BtnLoadFolder = new QPushButton(QStringLiteral("フォルダから読み込む"), pane);
    BtnLoadFolder->setToolTip(
        QStringLiteral("フォルダ内の写真を\nまとめて読み込む（同じファイルは読み込みません）"));
    // Two rows, so that the column keeps its width: the record's own, then
    // the imports.
    buttons->addWidget(BitBtnExifInfo);
    // The history button is created fourth but placed second, because position follows the order
    // of addWidget.
    buttons->addWidget(BitBtnHistory);
    buttons->addWidget(BitBtnOpenPhotoFile);
    right->addLayout(buttons);
    auto* imports = new QHBoxLayout;
    imports->addWidget(BtnLoadImageFile);
    imports->addWidget(BtnLoadFolder);
    right->addLayout(imports);

    auto* notes = new QFormLayout;
    DBMemo1 = bound(new TDBMemo(pane), photos, "SATUEIYOUSI");
    notes->addRow(QStringLiteral("撮影要旨:"), DBMemo1);
    // Stretch 1 lets the memo absorb the pane's spare height, while the contest panel below it
    // keeps its own height.
    right->addLayout(notes, 1);
    // The contest panel comes back hidden and sits at the bottom of the scrolling column.
    PanelOubosaki = buildContestPanel();
    right->addWidget(PanelOubosaki);
    // The scroll area gets the pane only after everything is inside it, so it sizes the pane from
    // the complete layout.
    CardFieldsScroll->setWidget(pane);
    columns->addWidget(CardFieldsScroll, 2);
    return page;
}

// Builds the six contest fields, all bound to the photo library, in a margin-free form. The
// panel's height is recorded while all six rows are present, and then the panel is hidden.
QWidget* TFormPhotoDiary::buildContestPanel()
{
    auto* panel = new QWidget;
    DataSource& photos = m_dm.DsrPhotoLibrary;
    auto* form = new QFormLayout(panel);
    form->setContentsMargins(0, 0, 0, 0);
    DBEdit5 = bound(new TDBReturnEdit(panel), photos, "OUBOSAKI");
    DBEdit8 = bound(new TDBReturnEdit(panel), photos, "OUBOTHEME");
    DBEdit9 = bound(new TDBReturnEdit(panel), photos, "OUBOTITLE");
    cxDBDateEdit2 = bound(new TDBDateEdit(m_dm.prompter(), TDBDateEdit::Kind::Date, panel), photos,
                          "SIMEKIRIBI");
    cxDBDateEdit3 =
        bound(new TDBDateEdit(m_dm.prompter(), TDBDateEdit::Kind::Date, panel), photos, "OUBOBI");
    cxDBDateEdit2->setReturnNext(true);
    cxDBDateEdit3->setReturnNext(true);
    DBMemo2 = bound(new TDBMemo(panel), photos, "BIKOU");
    // With the bar always on, the memo's text width stays the same whether or not its text
    // overflows.
    DBMemo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    form->addRow(QStringLiteral("応募先:"), DBEdit5);
    form->addRow(QStringLiteral("応募テーマ:"), DBEdit8);
    form->addRow(QStringLiteral("応募ﾀｲﾄﾙ:"), DBEdit9);
    form->addRow(QStringLiteral("締切日:"), cxDBDateEdit2);
    form->addRow(QStringLiteral("応募日:"), cxDBDateEdit3);
    form->addRow(QStringLiteral("備考:"), DBMemo2);
    // Measured after the last row is added, so m_contestHeight covers all six rows.
    m_contestHeight = panel->sizeHint().height();
    panel->setVisible(false);
    return panel;
}

// Builds the list page as a banded grid over the photo library, with four rows per record and
// three bands: picture, photo data and contest data.
QWidget* TFormPhotoDiary::buildListPage()
{
    auto* page = new QWidget;
    page->installEventFilter(this);
    page->setAcceptDrops(true);
    auto* box = new QVBoxLayout(page);
    cxGridDBTPhoto = new BandedGrid(m_dm.prompter(), page);
    QFont gridFont = font();
    // The pixel size applies to the grid only and replaces the size taken from the form's font.
    gridFont.setPixelSize(15);
    cxGridDBTPhoto->setFont(gridFont);

    using Kind = GridColumn::Kind;
    GridLayout layout;
    layout.rowsPerRecord = 4;
    // In band 1 each of rows 0 to 2 adds up to 390: 20 + 20 + 197 + 153, 237 + 153 and 237 + 153.
    // In band 2, row 3 adds up to 301: 150 + 151. The picture's 281 fills band 0.
    layout.bands = {{QStringLiteral("画像"), 281},
                    {QStringLiteral("写真データ"), 390},
                    {QStringLiteral("応募データ"), 301}};
    // The field name is read as Latin-1 and the caption as UTF-8, because the captions are
    // Japanese text.
    auto column = [](const char* field, const char* caption, Kind kind, int band, int row,
                     int width) {
        GridColumn c;
        c.fieldName = QString::fromLatin1(field);
        c.caption = QString::fromUtf8(caption);
        c.kind = kind;
        c.band = band;
        c.row = row;
        c.width = width;
        return c;
    };
    GridColumn picture = column("GAZOU", "画像", Kind::Picture, 0, 0, 281);
    // The picture spans all four rows of the record, matching rowsPerRecord.
    picture.rowSpan = 4;
    picture.headerAlignment = Qt::AlignCenter;
    GridColumn heart = column("OKINIIRI", "❤", Kind::Mark, 1, 0, 20);
    heart.marks = {{QStringLiteral("1"), QStringLiteral("❤")}};
    GridColumn star = column("JUUYOU", "★", Kind::Mark, 1, 0, 20);
    star.marks = {{QStringLiteral("1"), QStringLiteral("★")}};
    // This unbound column with no field only fills out row 0 of band 1 to the band's 390.
    GridColumn empty = column("", "", Kind::Unbound, 1, 0, 197);
    // The three fixed columns are changed through pointers to these locals, before the locals go
    // into layout.columns.
    for (GridColumn* fixed : {&heart, &star, &empty}) {
        fixed->editable = false;
        fixed->headerAlignment = Qt::AlignCenter;
    }
    layout.columns = {
        picture,
        heart,
        star,
        empty,
        column("SATUEISHA", "撮影者", Kind::Text, 1, 0, 153),
        column("SATUEIBI", "撮影日", Kind::Date, 1, 1, 237),
        column("SATUEITI", "撮影地", Kind::Text, 1, 1, 153),
        column("THEME", "テーマ", Kind::Lookup, 1, 2, 237),
        column("KEYWORD", "キーワード", Kind::Text, 1, 2, 153),
        column("TITLE", "タイトル", Kind::Text, 1, 3, 153),
        column("OUBOSAKI", "応募先", Kind::Text, 2, 0, 0),
        column("OUBOTHEME", "応募テーマ", Kind::Text, 2, 1, 0),
        column("OUBOTITLE", "応募タイトル", Kind::Text, 2, 2, 0),
        column("SIMEKIRIBI", "締切日", Kind::Date, 2, 3, 150),
        column("OUBOBI", "応募日", Kind::Date, 2, 3, 151),
    };
    cxGridDBTPhoto->setGridLayout(layout);
    // THEME is the one Kind::Lookup column. Its list comes from the THEME field of the theme
    // source, like the card page's theme combo.
    cxGridDBTPhoto->setLookupList(QStringLiteral("THEME"), &m_dm.DsrTheme, QStringLiteral("THEME"));
    cxGridDBTPhoto->setDataSource(&m_dm.DsrPhotoLibrary);
    box->addWidget(cxGridDBTPhoto);
    return page;
}

// Builds the bottom strip: the data-selection radios and count label on the left, the filter grid
// in the middle taking the spare width, and the close button at the bottom right.
QWidget* TFormPhotoDiary::buildBottomPanel()
{
    auto* panel = new QWidget;
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);

    auto* modes = new QVBoxLayout;
    modes->addWidget(new QLabel(QStringLiteral("データの選択"), panel));
    RadioAllData = new QRadioButton(QStringLiteral("すべてのデータを表示する"), panel);
    RadioSitei = new QRadioButton(QStringLiteral("指定した範囲を表示する"), panel);
    // The all-data mode is checked at start, and the filter grid starts disabled to match.
    RadioAllData->setChecked(true);
    LabelDataCount = new QLabel(QStringLiteral("件数："), panel);
    // The count label starts hidden. Nothing in this file shows it.
    LabelDataCount->setVisible(false);
    modes->addWidget(RadioAllData);
    modes->addWidget(RadioSitei);
    modes->addWidget(LabelDataCount);
    row->addLayout(modes);

    PanelBottomRight = new QWidget(panel);
    auto* grid = new QGridLayout(PanelBottomRight);
    grid->setContentsMargins(0, 0, 0, 0);
    // Both helpers parent their widgets to PanelBottomRight, so they can be used only after
    // PanelBottomRight has been created.
    auto check = [this](const QString& caption) {
        return new QCheckBox(caption, PanelBottomRight);
    };
    auto edit = [this] { return new TReturnEdit(PanelBottomRight); };
    cxCheckBoxOkiniiri = check(QStringLiteral("❤お気に入り"));
    cxCheckBoxJuuyou = check(QStringLiteral("★重要"));
    cxCheckBoxOubosakuhin = check(QStringLiteral("応募作品"));
    cxCheckBoxTheme = check(QStringLiteral("テーマが"));
    LookupComboEditTheme = new QComboBox(PanelBottomRight);
    LookupComboEditTheme->setEditable(true);
    // The dropdown list shows at most 15 entries before it scrolls.
    LookupComboEditTheme->setMaxVisibleItems(15);
    cxCheckBoxTitle = check(QStringLiteral("タイトルが"));
    EditTitle = edit();
    cxCheckBoxYousi = check(QStringLiteral("撮影要旨が"));
    EditYousi = edit();
    cxCheckBoxSatueiti = check(QStringLiteral("撮影地が"));
    EditSatueiti = edit();
    cxCheckBoxSatueibi = check(QStringLiteral("撮影日が"));
    // Unbound date editors that may stay empty: a range open at either end.
    cxDateEditSatueibiFrom =
        new TDBDateEdit(m_dm.prompter(), TDBDateEdit::Kind::Date, PanelBottomRight);
    cxDateEditSatueibiTo =
        new TDBDateEdit(m_dm.prompter(), TDBDateEdit::Kind::Date, PanelBottomRight);
    // The plain line edits are TReturnEdit, while the date editors get setReturnNext(true) here.
    for (TDBDateEdit* d : {cxDateEditSatueibiFrom, cxDateEditSatueibiTo})
        d->setReturnNext(true);
    cxCheckBoxOubosaki = check(QStringLiteral("応募先が"));
    EditOubosaki = edit();
    cxCheckBoxOuboTheme = check(QStringLiteral("応募ﾃｰﾏが"));
    EditOuboTheme = edit();
    cxCheckBoxOuboTitle = check(QStringLiteral("応募ﾀｲﾄﾙが"));
    EditOuboTitle = edit();
    cxButtonSelectData = new QPushButton(QStringLiteral("選び\n出す"), PanelBottomRight);
    cxCheckBoxKeyword = check(QStringLiteral("キーワードが"));
    LookupComboEditKeyword = new QComboBox(PanelBottomRight);
    LookupComboEditKeyword->setEditable(true);
    LookupComboEditKeyword->setMaxVisibleItems(15);
    cxCheckBoxYuragi = check(QStringLiteral("ゆらぎを区別しない"));
    cxCheckBoxYuragi->setToolTip(
        QStringLiteral("ひらがなとカタカナ、全角と半角、大文字と小文字を同じ文字として探します"));

    // Grid columns: 0 to 2 hold the marks, theme and keyword; 3 and 4 hold title, summary and
    // place; 5 and 6 hold the contest fields; 7 holds the select button over all four rows. Row 3
    // carries the date range across columns 1 to 4 and the variant-matching box across 5 and 6.
    grid->addWidget(cxCheckBoxOkiniiri, 0, 0);
    grid->addWidget(cxCheckBoxJuuyou, 0, 1);
    grid->addWidget(cxCheckBoxOubosakuhin, 0, 2);
    grid->addWidget(cxCheckBoxTheme, 1, 0);
    grid->addWidget(LookupComboEditTheme, 1, 1, 1, 2);
    grid->addWidget(cxCheckBoxKeyword, 2, 0);
    grid->addWidget(LookupComboEditKeyword, 2, 1, 1, 2);
    grid->addWidget(cxCheckBoxTitle, 0, 3);
    grid->addWidget(EditTitle, 0, 4);
    grid->addWidget(cxCheckBoxYousi, 1, 3);
    grid->addWidget(EditYousi, 1, 4);
    grid->addWidget(cxCheckBoxSatueiti, 2, 3);
    grid->addWidget(EditSatueiti, 2, 4);
    auto* range = new QHBoxLayout;
    range->addWidget(cxDateEditSatueibiFrom);
    range->addWidget(new QLabel(QStringLiteral("～"), PanelBottomRight));
    range->addWidget(cxDateEditSatueibiTo);
    range->addWidget(new QLabel(QStringLiteral("まで"), PanelBottomRight));
    grid->addWidget(cxCheckBoxSatueibi, 3, 0);
    grid->addLayout(range, 3, 1, 1, 4);
    grid->addWidget(cxCheckBoxOubosaki, 0, 5);
    grid->addWidget(EditOubosaki, 0, 6);
    grid->addWidget(cxCheckBoxOuboTheme, 1, 5);
    grid->addWidget(EditOuboTheme, 1, 6);
    grid->addWidget(cxCheckBoxOuboTitle, 2, 5);
    grid->addWidget(EditOuboTitle, 2, 6);
    grid->addWidget(cxCheckBoxYuragi, 3, 5, 1, 2);
    grid->addWidget(cxButtonSelectData, 0, 7, 4, 1);
    // Disabling the panel disables every filter control inside it.
    PanelBottomRight->setEnabled(false);
    row->addWidget(PanelBottomRight, 1);

    BitBtnClose = new QPushButton(QStringLiteral("終了"), panel);
    // The close button has stretch 0 and keeps its own size in the corner, while PanelBottomRight,
    // with stretch 1, takes the spare width.
    row->addWidget(BitBtnClose, 0, Qt::AlignRight | Qt::AlignBottom);
    return panel;
}
