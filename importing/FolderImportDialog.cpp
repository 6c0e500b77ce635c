/*
 * Builds the dialog that gathers what a folder import needs: the source, which is a folder
 * (optionally with subfolders) or a list of chosen files, plus the texts each new record gets,
 * whether pictures are reduced to a fixed width, and what to do with pictures near stored ones.
 * The widgets are made in the constructor and kept as members. updateInterface enables the
 * controls of the chosen source and allows OK only when that source is usable. After acceptance,
 * values and files read the choices, and files scans the folder at that moment.
 */
#include "importing/FolderImportDialog.h"

#include "importing/FolderScan.h"
#include "prompt/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The photo table's text columns take 80 characters.
constexpr int kTextLength = 80;

// Editable, so text outside the list can be typed. The empty first item makes blank the initial
// choice, and the length limit matches the text columns.
QComboBox* listCombo(const QStringList& items, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->addItem(QString());
    combo->addItems(items);
    combo->lineEdit()->setMaxLength(kTextLength);
    return combo;
}

} // namespace

FolderImportDialog::FolderImportDialog(Prompter& prompter, const Lists& lists, int destWidth,
                                       QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_destWidth(destWidth)
{
    setWindowTitle(QStringLiteral("フォルダから読み込む"));
    auto* layout = new QVBoxLayout(this);

    auto* source = new QGroupBox(QStringLiteral("読み込む写真"), this);
    auto* sourceLayout = new QVBoxLayout(source);
    // RadioFolder and RadioFiles share the source box as parent, so Qt's auto-exclusive radio
    // buttons make them a single choice; the size and similarity pairs work the same way in their
    // own boxes.
    RadioFolder = new QRadioButton(QStringLiteral("フォルダ内のJPEGファイル"), source);
    EditFolder = new QLineEdit(source);
    BtnFolder = new QPushButton(QStringLiteral("参照..."), source);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(EditFolder, 1);
    folderRow->addWidget(BtnFolder);
    CheckSubfolders = new QCheckBox(QStringLiteral("サブフォルダも読み込む"), source);
    CheckSubfolders->setChecked(true);
    RadioFiles = new QRadioButton(QStringLiteral("選んだファイル"), source);
    BtnFiles = new QPushButton(QStringLiteral("ファイルを選ぶ..."), source);
    LabelFiles = new QLabel(source);
    auto* filesRow = new QHBoxLayout;
    filesRow->addWidget(BtnFiles);
    filesRow->addWidget(LabelFiles, 1);
    sourceLayout->addWidget(RadioFolder);
    sourceLayout->addLayout(folderRow);
    sourceLayout->addWidget(CheckSubfolders);
    sourceLayout->addWidget(RadioFiles);
    sourceLayout->addLayout(filesRow);
    RadioFolder->setChecked(true);
    layout->addWidget(source);

    auto* valuesBox = new QGroupBox(QStringLiteral("新しい写真に入れる内容"), this);
    auto* form = new QFormLayout(valuesBox);
    // The lists only fill the drop-downs; the place is a plain line edit with the same length
    // limit.
    ComboTheme = listCombo(lists.themes, valuesBox);
    ComboKeyword = listCombo(lists.keywords, valuesBox);
    ComboPhotographer = listCombo(lists.photographers, valuesBox);
    EditPlace = new QLineEdit(valuesBox);
    EditPlace->setMaxLength(kTextLength);
    form->addRow(QStringLiteral("テーマ:"), ComboTheme);
    form->addRow(QStringLiteral("キーワード:"), ComboKeyword);
    form->addRow(QStringLiteral("撮影者:"), ComboPhotographer);
    form->addRow(QStringLiteral("撮影地:"), EditPlace);
    layout->addWidget(valuesBox);

    auto* sizeBox = new QGroupBox(QStringLiteral("画像の大きさ"), this);
    auto* sizeLayout = new QVBoxLayout(sizeBox);
    // The same width shown in this label is copied into ImportValues by values.
    RadioResize = new QRadioButton(
        QStringLiteral("幅 %1 ピクセルに縮小して保存する").arg(m_destWidth), sizeBox);
    RadioOriginalSize = new QRadioButton(
        QStringLiteral("元の大きさで保存する（縦長の写真は縦に直します）"), sizeBox);
    RadioResize->setChecked(true);
    sizeLayout->addWidget(RadioResize);
    sizeLayout->addWidget(RadioOriginalSize);
    layout->addWidget(sizeBox);

    auto* similarBox = new QGroupBox(QStringLiteral("登録済みの写真に似た写真"), this);
    auto* similarLayout = new QVBoxLayout(similarBox);
    RadioSimilarImport =
        new QRadioButton(QStringLiteral("読み込んで、一覧に「似た写真あり」と示す"), similarBox);
    RadioSimilarSkip = new QRadioButton(QStringLiteral("読み込まない"), similarBox);
    RadioSimilarImport->setChecked(true);
    similarLayout->addWidget(RadioSimilarImport);
    similarLayout->addWidget(RadioSimilarSkip);
    // Copies of files already stored are never offered as a choice; this label only tells the user
    // so.
    auto* sameNote = new QLabel(
        QStringLiteral("同じファイルがすでに登録されている写真は、読み込みません。"), similarBox);
    similarLayout->addWidget(sameNote);
    layout->addWidget(similarBox);

    BtnOK = new QPushButton(QStringLiteral("読み込む"), this);
    BtnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    BtnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);

    connect(BtnFolder, &QPushButton::clicked, this, &FolderImportDialog::chooseFolder);
    connect(BtnFiles, &QPushButton::clicked, this, &FolderImportDialog::chooseFiles);
    // Only RadioFolder's toggle is watched; since the two radios are exclusive, switching to
    // RadioFiles toggles it too.
    connect(RadioFolder, &QRadioButton::toggled, this, &FolderImportDialog::updateInterface);
    connect(EditFolder, &QLineEdit::textChanged, this, &FolderImportDialog::updateInterface);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Run once so the starting states match the folder choice with an empty path, which leaves OK
    // disabled.
    updateInterface();
}

void FolderImportDialog::setFolder(const QString& folder)
{
    RadioFolder->setChecked(true);
    // Shown with native separators; files converts them back before scanning.
    EditFolder->setText(QDir::toNativeSeparators(folder));
}

void FolderImportDialog::chooseFolder()
{
    FileDialogOptions options;
    options.title = QStringLiteral("読み込むフォルダ");
    options.folder = EditFolder->text();
    // Nothing changes unless a folder comes back.
    if (const auto folder = m_prompter.folderName(options)) {
        setFolder(*folder);
        RadioFolder->setChecked(true);
    }
}

void FolderImportDialog::chooseFiles()
{
    FileDialogOptions options;
    options.title = QStringLiteral("読み込む写真");
    options.filters = {
        {QStringLiteral("JPEG イメージファイル (*.jpg;*.jpeg)"), QStringLiteral("*.jpg;*.jpeg")},
        {QStringLiteral("すべて (*.*)"), QStringLiteral("*.*")}};
    options.picturePreview = true;
    // A new choice replaces the earlier list; a cancelled one keeps both the list and the selected
    // source.
    if (const auto files = m_prompter.openFileNames(options)) {
        m_chosenFiles = *files;
        RadioFiles->setChecked(true);
    }
    // Called directly, because a new list while RadioFiles is already checked fires no watched
    // signal, yet the count label must change.
    updateInterface();
}

void FolderImportDialog::updateInterface()
{
    const bool folder = RadioFolder->isChecked();
    EditFolder->setEnabled(folder);
    BtnFolder->setEnabled(folder);
    CheckSubfolders->setEnabled(folder);
    LabelFiles->setText(m_chosenFiles.isEmpty()
                            ? QString()
                            : QStringLiteral("%1 個のファイル").arg(m_chosenFiles.size()));
    // QDir of an empty string refers to the current directory, which exists, so an empty path is
    // rejected explicitly.
    BtnOK->setEnabled(folder ? QDir(EditFolder->text()).exists() && !EditFolder->text().isEmpty()
                             : !m_chosenFiles.isEmpty());
}

ImportValues FolderImportDialog::values() const
{
    ImportValues v;
    // Trimming turns a value of only spaces into an empty string, which the writer stores as NULL.
    v.theme = ComboTheme->currentText().trimmed();
    v.keyword = ComboKeyword->currentText().trimmed();
    v.photographer = ComboPhotographer->currentText().trimmed();
    v.place = EditPlace->text().trimmed();
    v.resize = RadioResize->isChecked();
    v.destWidth = m_destWidth;
    v.importSimilar = RadioSimilarImport->isChecked();
    return v;
}

QStringList FolderImportDialog::files() const
{
    if (RadioFiles->isChecked())
        return m_chosenFiles;
    // The folder is scanned on every call, so two calls can return different lists if the folder
    // changes in between.
    return FolderScan::files(QDir::fromNativeSeparators(EditFolder->text()),
                             CheckSubfolders->isChecked());
}
