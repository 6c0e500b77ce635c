#pragma once

#include "importing/ImportValues.h"

#include <QDialog>
#include <QStringList>

class Prompter;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "フォルダから読み込む": what to import (a folder, with or without its
// subfolders, or files chosen) and the values every new record gets.
class FolderImportDialog : public QDialog
{
    Q_OBJECT

public:
    struct Lists
    {
        QStringList themes;
        QStringList keywords;
        QStringList photographers;
    };

    FolderImportDialog(Prompter& prompter, const Lists& lists, int destWidth,
                       QWidget* parent = nullptr);

    // Starts with this folder chosen (a folder dropped on the window).
    void setFolder(const QString& folder);
    ImportValues values() const;
    // The files to import: the folder's pictures, or the files chosen.
    QStringList files() const;

    QRadioButton* RadioFolder = nullptr;
    QLineEdit* EditFolder = nullptr;
    QPushButton* BtnFolder = nullptr;
    QCheckBox* CheckSubfolders = nullptr;
    QRadioButton* RadioFiles = nullptr;
    QPushButton* BtnFiles = nullptr;
    QLabel* LabelFiles = nullptr;
    QComboBox* ComboTheme = nullptr;
    QComboBox* ComboKeyword = nullptr;
    QComboBox* ComboPhotographer = nullptr;
    QLineEdit* EditPlace = nullptr;
    QRadioButton* RadioResize = nullptr;
    QRadioButton* RadioOriginalSize = nullptr;
    QRadioButton* RadioSimilarImport = nullptr;
    QRadioButton* RadioSimilarSkip = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

private:
    void chooseFolder();
    void chooseFiles();
    void updateInterface();

    Prompter& m_prompter;
    int m_destWidth;
    QStringList m_chosenFiles;
};
