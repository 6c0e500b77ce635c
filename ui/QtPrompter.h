#pragma once

#include "prompt/Prompter.h"

class QWidget;

// The program's prompter: Qt message boxes, file dialogs and the login dialog,
// each parented to the window the user is working in.
class QtPrompter : public Prompter
{
public:
    MessageResult message(MessageKind kind, const QString& title, const QString& text,
                          MessageButtons buttons) override;
    int choose(MessageKind kind, const QString& title, const QString& text,
               const QStringList& choices) override;
    std::optional<QString> openFileName(const FileDialogOptions& options) override;
    std::optional<QStringList> openFileNames(const FileDialogOptions& options) override;
    std::optional<QString> saveFileName(const FileDialogOptions& options) override;
    std::optional<QString> folderName(const FileDialogOptions& options) override;
    std::optional<LoginAnswer> login(const LoginRequest& request) override;
    int showModal(QDialog& dialog) override;
    std::unique_ptr<Progress> progress(const ProgressRequest& request) override;

    // A filter entry in Qt's form "Description (*.a *.b)". A pattern list that
    // ends the description already is not repeated.
    static QString qtNameFilter(const FileFilter& filter);
    // Message texts keep CR LF line breaks; a label wants LF alone.
    static QString displayText(const QString& text);

    // The window a box belongs to: the modal or active window, else a
    // window that stays on top (the splash), so that nothing opens under it.
    static QWidget* parentWindow();

private:
    static std::optional<QString> fileName(const FileDialogOptions& options, bool save);
};
