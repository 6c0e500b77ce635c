/*
 * Shows the program's prompts with Qt's standard dialogs. The file choosers return the chosen
 * path, or an empty string when nothing is chosen. Message boxes carry the application name as
 * their title. The save chooser is a QFileDialog set up in code rather than the static helper.
 * choose builds its message box one button at a time, so a clicked button can be mapped back to
 * its choice.
 */
#include "report/QtReportPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

QString QtReportPrompter::openFileName(QWidget* parent, const QString& title,
                                       const QString& directory, const QString& filter)
{
    // QFileDialog returns an empty string when the user cancels.
    return QFileDialog::getOpenFileName(parent, title, directory, filter);
}

QString QtReportPrompter::saveFileName(QWidget* parent, const QString& title,
                                       const QString& fileName, const QString& filter,
                                       const QString& defaultExtension)
{
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's own dialog adds the suffix before it checks for an existing file.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(defaultExtension);
    dialog.selectFile(fileName);
    // A rejected dialog and an empty selection both give an empty string, the same as a cancelled
    // open.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void QtReportPrompter::information(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, QApplication::applicationName(), text);
}

void QtReportPrompter::error(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QApplication::applicationName(), text);
}

// Only Yes counts; No, or closing the box, gives false.
bool QtReportPrompter::confirm(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, QApplication::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

int QtReportPrompter::showModal(QDialog& dialog)
{
    return dialog.exec();
}

int QtReportPrompter::choose(QWidget* parent, const QString& text, const QStringList& choices)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                    QMessageBox::NoButton, parent);
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices)
        buttons << box.addButton(choice, QMessageBox::ActionRole);
    // Esc and the close button both click this cancel button, which is not in buttons.
    box.setEscapeButton(box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole));
    box.exec();
    // Maps the click back to its choice: with choices {"保存", "保存しない"}, the second button gives 1,
    // and cancel gives -1 because indexOf finds no match.
    return static_cast<int>(buttons.indexOf(box.clickedButton()));
}
