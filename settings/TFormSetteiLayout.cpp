// The settings window's pages and their controls.
#include "catalogue/KeepDays.h"
#include "settings/ImageSizeControls.h"
#include "settings/ListGrid.h"
#include "settings/TFormSettei.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>

namespace {

// Creates a push button owned by the given page, with auto-default switched off.
QPushButton* button(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    // Return in a box must not press OK.
    b->setAutoDefault(false);
    return b;
}

// Makes a sunken, framed caption above a list. Its fixed 253 is the base that buildListPage widens
// by 24 for the grids.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setFixedWidth(253);
    label->setContentsMargins(4, 2, 4, 2);
    return label;
}

} // namespace

// Returns the page without a parent, as every builder here does. The radio buttons, the width box
// and its row come ready-made from ImageSizeControls, and only their placement and the member
// pointers are set here.
QWidget* TFormSettei::buildImageSizePage()
{
    auto* page = new QWidget;
    const ImageSizeControls size = ImageSizeControls::create(page);
    RadioButtonResize = size.resize;
    RadioButtonOriginalSize = size.originalSize;
    SpinEditDestWidth = size.width;
    QHBoxLayout* widthRow = size.widthRow;

    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(RadioButtonResize);
    column->addLayout(widthRow);
    column->addSpacing(8);
    column->addWidget(RadioButtonOriginalSize);
    column->addSpacing(24);
    // The notice period can be set from 0 to 365 days.
    SpinEditNoticeDays = new QSpinBox(page);
    SpinEditNoticeDays->setRange(0, 365);
    SpinEditNoticeDays->setSuffix(QStringLiteral(" 日前"));
    auto* noticeRow = new QHBoxLayout;
    noticeRow->addWidget(new QLabel(QStringLiteral("応募の締切を知らせる時期："), page));
    noticeRow->addWidget(SpinEditNoticeDays);
    noticeRow->addStretch();
    column->addLayout(noticeRow);
    column->addStretch();
    return page;
}

// Holds the catalogue path with its browse button and the connection test, and under them the two
// kept-days boxes and their note.
QWidget* TFormSettei::buildDatabasePage()
{
    auto* page = new QWidget;
    LMDFileOpenDBFile = new QLineEdit(page);
    LMDFileOpenDBFileBrowse = new QToolButton(page);
    LMDFileOpenDBFileBrowse->setText(QStringLiteral("…"));
    BitBtnConnectTest = button(QStringLiteral("接続テスト"), page);
    // The test button starts disabled, and this builder never enables it.
    BitBtnConnectTest->setEnabled(false);

    auto* fileRow = new QHBoxLayout;
    // Zero spacing puts the browse button flush against the path field.
    fileRow->setSpacing(0);
    fileRow->addWidget(LMDFileOpenDBFile, 1);
    fileRow->addWidget(LMDFileOpenDBFileBrowse);
    auto* testRow = new QHBoxLayout;
    testRow->addStretch();
    testRow->addWidget(BitBtnConnectTest);

    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(new QLabel(QStringLiteral("データベースファイルを選択してください。"), page));
    column->addLayout(fileRow);
    column->addSpacing(8);
    column->addLayout(testRow);
    column->addSpacing(24);
    // The box pointer is taken by reference so that the member itself is assigned. The range
    // starts at 1, so no period of zero days can be entered.
    const auto daysBox = [page](QSpinBox*& box) {
        box = new QSpinBox(page);
        box->setRange(1, KeepDays::kMaximum);
        box->setSuffix(QStringLiteral(" 日"));
    };
    daysBox(SpinEditLogDays);
    daysBox(SpinEditBinDays);
    auto* days = new QGridLayout;
    days->addWidget(new QLabel(QStringLiteral("変更履歴を残す期間："), page), 0, 0);
    days->addWidget(SpinEditLogDays, 0, 1);
    days->addWidget(new QLabel(QStringLiteral("ごみ箱に残す期間："), page), 1, 0);
    days->addWidget(SpinEditBinDays, 1, 1);
    // The empty third column takes all spare width, which keeps the labels and boxes at the left.
    days->setColumnStretch(2, 1);
    column->addLayout(days);
    LabelKeepDaysNote = new QLabel(page);
    LabelKeepDaysNote->setWordWrap(true);
    column->addWidget(LabelKeepDaysNote);
    column->addStretch();
    return page;
}

// The note label is made without a parent; buildListPage reparents it as the widget below the
// list.
QWidget* TFormSettei::buildSynonymPage()
{
    LabelSynonymNote = new QLabel;
    LabelSynonymNote->setWordWrap(true);
    QWidget* page = buildListPage(QStringLiteral("同義語"), StringGridSynonym, BitBtnUpSynonym,
                                  BitBtnDownSynonym, BitBtnAppendSynonym, BitBtnDeleteSynonym,
                                  nullptr, LabelSynonymNote);
    // A group of spellings is longer than a theme or a name.
    StringGridSynonym->setFixedWidth(380);
    return page;
}

// Fills the caller's grid and button pointers through the reference parameters. It stacks an
// optional widget above the list and an optional widget below the whole row. The grid is 24 pixels
// wider than the headings.
QWidget* TFormSettei::buildListPage(const QString& title, ListGrid*& grid, QPushButton*& up,
                                    QPushButton*& down, QPushButton*& append, QPushButton*& remove,
                                    QWidget* above, QWidget* below)
{
    auto* page = new QWidget;
    grid = new ListGrid(page);
    grid->setFixedWidth(253 + 24);
    up = button(QStringLiteral("上"), page);
    down = button(QStringLiteral("下"), page);
    append = button(QStringLiteral("追加"), page);
    remove = button(QStringLiteral("削除"), page);

    auto* buttons = new QVBoxLayout;
    // The buttons stand in the order Up, Down, Append, Delete from the top.
    for (QPushButton* b : {up, down, append, remove})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    // Whatever widget comes above always gets the heading "テーマ", whatever the page's own title.
    if (above) {
        above->setParent(page);
        left->addWidget(heading(QStringLiteral("テーマ"), page));
        left->addWidget(above);
        left->addSpacing(8);
    }
    left->addWidget(heading(title, page));
    // Stretch factor 1 gives the grid all the spare height of the left column.
    left->addWidget(grid, 1);

    auto* row = new QHBoxLayout;
    row->addLayout(left);
    row->addSpacing(12);
    row->addLayout(buttons);
    row->addStretch();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 12);
    column->addLayout(row, 1);
    // The widget below spans the full page width under both the list and its buttons.
    if (below) {
        below->setParent(page);
        column->addWidget(below);
    }
    return page;
}
