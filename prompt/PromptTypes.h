#pragma once

#include <QString>
#include <vector>

// Value types that travel through the prompter.

// The four kinds of message box.
enum class MessageKind
{
    Warning,
    Error,
    Information,
    Confirmation
};

// The buttons a message box offers.
enum class MessageButtons
{
    Ok,
    YesNo
};

// The button that closed a message box.
enum class MessageResult
{
    Ok,
    Yes,
    No
};

// One entry of a file dialog's type list: a description shown to the user and
// its patterns separated by semicolons, e.g. {"fr3ファイル", "*.fr3"}.
struct FileFilter
{
    QString description;
    QString patterns;
};

// What a file dialog shows and where it starts.
struct FileDialogOptions
{
    QString title{};
    QString folder{};   // initial folder; empty for the dialog's own choice
    QString fileName{}; // initial file name, with or without folder
    std::vector<FileFilter> filters{};
    QString defaultExtension{};  // without the dot, e.g. "jpg"; added to a typed name without one
    bool mustExist = true;       // open dialogs only: the chosen file must exist
    bool picturePreview = false; // open dialogs only: show the picked picture beside the list
};

// What the login dialog shows: the database (or server) name and the user name
// and password it starts with.
struct LoginRequest
{
    QString databaseName;
    QString userName;
    QString password;
};

// What the user confirmed in the login dialog.
struct LoginAnswer
{
    QString userName;
    QString password;
};

// What a progress window shows: its title, the text above the bar, and the
// bar's maximum (0 for a busy bar that only says the work goes on).
struct ProgressRequest
{
    QString title{};
    QString label{};
    int maximum = 0;
    int delayMs = 0;      // how long the work runs before the window shows
    QString cancelText{}; // the stop button's caption; empty for "キャンセル"
};
