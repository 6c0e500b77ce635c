/*
 * Wraps a line edit and a browse button into one widget whose text, focus and change signal are
 * those of the edit; the button picks a file through the prompter.
 */
#include "useradmin/FileOpenEdit.h"

#include "prompt/Prompter.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

FileOpenEdit::FileOpenEdit(Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_prompter(prompter), m_edit(new QLineEdit(this)),
      m_browse(new QToolButton(this))
{
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(QStringLiteral("ファイルを選択する"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_browse);
    // Focus given to the widget goes on to the edit, and the edit's textChanged is passed on as
    // this widget's own signal.
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, &FileOpenEdit::textChanged);
    connect(m_browse, &QToolButton::clicked, this, &FileOpenEdit::browse);
}

QString FileOpenEdit::text() const
{
    return m_edit->text();
}

void FileOpenEdit::setText(const QString& text)
{
    m_edit->setText(text);
}

void FileOpenEdit::browse()
{
    FileDialogOptions options;
    options.title = QStringLiteral("データベースファイルを選択してください。");
    options.filters = {{QStringLiteral("データベースファイル"), QStringLiteral("*.fdb")},
                       {QStringLiteral("すべてのファイル"), QStringLiteral("*.*")}};
    // A cancelled dialog leaves the text as it was; a chosen path is made absolute, and setting it
    // emits textChanged just as typing would.
    if (const std::optional<QString> path = m_prompter.openFileName(options))
        m_edit->setText(QFileInfo(*path).absoluteFilePath());
}
