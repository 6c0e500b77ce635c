#pragma once

#include "importing/FolderImport.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress of a folder import: how many of how many, the file just
// stored with its picture, the time left, and 中止. It only shows what the
// import tells; the work is done off the UI thread and by its event loop.
class FolderImportProgress : public QDialog
{
    Q_OBJECT

public:
    explicit FolderImportProgress(FolderImport& import, QWidget* parent = nullptr);

    QLabel* LabelCount = nullptr;
    QLabel* LabelFile = nullptr;
    QLabel* LabelThumbnail = nullptr;
    QLabel* LabelTimeLeft = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* BtnStop = nullptr;

    static QString timeLeftText(int seconds);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showStep(const FolderImport::Step& step);
    void stop();

    FolderImport& m_import;
};
