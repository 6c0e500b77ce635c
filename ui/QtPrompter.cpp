/*
 * Implements the prompter with modal Qt widgets. Each box or dialog is built on the stack,
 * parented to parentWindow(), run with exec() and read once it returns. Message and choice boxes
 * show their text as plain text after displayText() has normalised the line breaks. File dialogs
 * pass each filter through qtNameFilter(). Progress windows are QProgressDialogs wrapped in
 * QtProgress and owned by the caller.
 */
#include "ui/QtPrompter.h"

#include "ui/LoginDialog.h"
#include "ui/PicturePreview.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>

namespace {
// A modal QProgressDialog; being modal, it handles pending events in setValue().
class QtProgress : public Progress
{
public:
    // A maximum of 0 gives a busy bar with no steps, so values told afterwards are ignored.
    QtProgress(const ProgressRequest& request, QWidget* parent)
        : m_dialog(request.label,
                   request.cancelText.isEmpty() ? QStringLiteral("キャンセル") : request.cancelText,
                   0, request.maximum, parent),
          m_busy(request.maximum == 0)
    {
        m_dialog.setWindowTitle(request.title);
        m_dialog.setWindowModality(Qt::ApplicationModal);
        // The dialog appears only if the work is still running after delayMs milliseconds.
        m_dialog.setMinimumDuration(request.delayMs);
        m_dialog.setValue(0); // starts the delay after which it shows
    }

    void setValue(int value) override
    {
        if (!m_busy)
            m_dialog.setValue(value);
    }
    void setLabelText(const QString& text) override { m_dialog.setLabelText(text); }
    bool wasCancelled() const override { return m_dialog.wasCanceled(); }

private:
    QProgressDialog m_dialog;
    bool m_busy;
};

// Confirmation, like any kind not listed, gets the question icon.
QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        break;
    }
    return QMessageBox::Question;
}
} // namespace

QWidget* QtPrompter::parentWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // At start-up only the splash is up, and it stays on top: a box owned by
    // it stays above it instead of opening underneath.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return w;
    return nullptr;
}

QString QtPrompter::displayText(const QString& text)
{
    QString result = text;
    // CR LF is replaced first, because replacing lone CRs first would turn each CR LF into two
    // line feeds; for example "a\r\nb\rc" becomes "a\nb\nc".
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

MessageResult QtPrompter::message(MessageKind kind, const QString& title, const QString& text,
                                  MessageButtons buttons)
{
    QMessageBox box(iconOf(kind), title.isEmpty() ? defaultTitle(kind) : title, displayText(text),
                    QMessageBox::NoButton, parentWindow());
    // The text is plain, so characters such as < or & show as written instead of being read as
    // markup.
    box.setTextFormat(Qt::PlainText);
    // An OK box answers Ok however it was closed.
    if (buttons == MessageButtons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return MessageResult::Ok;
    }
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // Any result other than Yes counts as No.
    return box.exec() == QMessageBox::Yes ? MessageResult::Yes : MessageResult::No;
}

int QtPrompter::choose(MessageKind kind, const QString& title, const QString& text,
                       const QStringList& choices)
{
    QMessageBox box(iconOf(kind), title.isEmpty() ? defaultTitle(kind) : title, displayText(text),
                    QMessageBox::NoButton, parentWindow());
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices)
        buttons << box.addButton(choice, QMessageBox::ActionRole);
    // Escape and the window's close button answer "no choice".
    box.setEscapeButton(box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole));
    box.exec();
    // The キャンセル button is not in buttons, so clicking it or pressing Escape gives -1; with choices
    // "A" and "B", clicking "B" gives 1.
    return int(buttons.indexOf(box.clickedButton()));
}

QString QtPrompter::qtNameFilter(const FileFilter& filter)
{
    QString description = filter.description.trimmed();
    // Drop a trailing "(…)" that merely repeats patterns; Qt shows its own.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\*[^()]*\\)$"));
    // For example "Pictures (*.jpg)" becomes "Pictures", while "Text (UTF-8)" is kept because its
    // brackets hold no asterisk.
    description.remove(trailingPatterns);
    QStringList patterns = filter.patterns.split(u';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns)
        pattern = pattern.trimmed();
    // Patterns "*.jpg; *.png" with that description give "Pictures (*.jpg *.png)".
    return description + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

std::optional<QString> QtPrompter::fileName(const FileDialogOptions& options, bool save)
{
    QFileDialog dialog(parentWindow(), options.title, options.folder);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Only an open dialog whose options require it insists on an existing file; save dialogs
    // accept new names.
    dialog.setFileMode(save || !options.mustExist ? QFileDialog::AnyFile
                                                  : QFileDialog::ExistingFile);
    QStringList filters;
    for (const FileFilter& filter : options.filters)
        filters << qtNameFilter(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!options.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(options.defaultExtension);
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
    // The preview is added only to open dialogs, and attachTo() may decline, in which case the
    // dialog runs without one.
    if (options.picturePreview && !save)
        PicturePreview::attachTo(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtPrompter::openFileName(const FileDialogOptions& options)
{
    return fileName(options, false);
}

std::optional<QStringList> QtPrompter::openFileNames(const FileDialogOptions& options)
{
    QFileDialog dialog(parentWindow(), options.title, options.folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    QStringList filters;
    for (const FileFilter& filter : options.filters)
        filters << qtNameFilter(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // Unlike fileName(), this dialog sets no default suffix or preselected file.
    if (options.picturePreview)
        PicturePreview::attachTo(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles();
}

std::optional<QString> QtPrompter::saveFileName(const FileDialogOptions& options)
{
    return fileName(options, true);
}

std::optional<QString> QtPrompter::folderName(const FileDialogOptions& options)
{
    QFileDialog dialog(parentWindow(), options.title, options.folder);
    dialog.setFileMode(QFileDialog::Directory);
    // Only folders are shown; the options' filters and file name play no part here.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<LoginAnswer> QtPrompter::login(const LoginRequest& request)
{
    LoginDialog dialog(parentWindow());
    dialog.setDatabaseName(request.databaseName);
    dialog.setUserName(request.userName);
    dialog.setPassword(request.password);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Both fields are read before the password is wiped, whichever way the dialog ended.
    LoginAnswer answer{dialog.userName(), dialog.password()};
    dialog.setPassword({}); // the dialog keeps no copy of the password
    if (!accepted)
        return std::nullopt;
    return answer;
}

int QtPrompter::showModal(QDialog& dialog)
{
    // The caller's dialog runs as it was built, with no reparenting.
    return dialog.exec();
}

std::unique_ptr<Progress> QtPrompter::progress(const ProgressRequest& request)
{
    // The dialog is parented to the current window when it is created; the caller owns the
    // returned object, and the dialog goes with it.
    return std::make_unique<QtProgress>(request, parentWindow());
}
