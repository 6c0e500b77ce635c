/*
 * Shows a running FolderImport without doing any of its work: the constructor lays out a thumbnail
 * beside the count, file name, bar and time left, then follows the import's progressed signal so
 * each step repaints them. Stopping, by the button or by closing the window, only asks the import
 * to stop. The window stays open until the import is no longer running.
 */
#include "importing/FolderImportProgress.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

FolderImportProgress::FolderImportProgress(FolderImport& import, QWidget* parent)
    : QDialog(parent), m_import(import)
{
    setWindowTitle(QStringLiteral("フォルダから読み込み中"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QHBoxLayout(this);
    LabelThumbnail = new QLabel(this);
    LabelThumbnail->setFixedSize(PreparedPhoto::kThumbnail, PreparedPhoto::kThumbnail);
    LabelThumbnail->setAlignment(Qt::AlignCenter);
    layout->addWidget(LabelThumbnail);
    auto* right = new QVBoxLayout;
    LabelCount = new QLabel(QStringLiteral("写真を調べています..."), this);
    LabelFile = new QLabel(this);
    LabelFile->setMinimumWidth(360);
    // Plain text, so a path is shown exactly as it is and never read as markup.
    LabelFile->setTextFormat(Qt::PlainText);
    LabelTimeLeft = new QLabel(this);
    ProgressBar = new QProgressBar(this);
    // A 0..0 range shows a busy bar until the first step gives a total.
    ProgressBar->setRange(0, 0);
    BtnStop = new QPushButton(QStringLiteral("中止"), this);
    right->addWidget(LabelCount);
    right->addWidget(LabelFile);
    right->addWidget(ProgressBar);
    right->addWidget(LabelTimeLeft);
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnStop);
    right->addLayout(buttons);
    layout->addLayout(right, 1);

    connect(&m_import, &FolderImport::progressed, this, &FolderImportProgress::showStep);
    connect(BtnStop, &QPushButton::clicked, this, &FolderImportProgress::stop);
}

QString FolderImportProgress::timeLeftText(int seconds)
{
    // A negative count means there is no estimate, and the label is emptied.
    if (seconds < 0)
        return {};
    if (seconds < 60)
        return QStringLiteral("残り約 %1 秒").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("残り約 %1 分").arg((seconds + 59) / 60);
    // Both parts truncate: 3725 s gives 1 時間 2 分.
    return QStringLiteral("残り約 %1 時間 %2 分").arg(seconds / 3600).arg(seconds % 3600 / 60);
}

void FolderImportProgress::showStep(const FolderImport::Step& step)
{
    // The range is set on every step, so the first step takes the bar out of busy mode.
    ProgressBar->setRange(0, step.total);
    ProgressBar->setValue(step.done);
    LabelCount->setText(QStringLiteral("%1 / %2 枚").arg(step.done).arg(step.total));
    LabelFile->setText(QDir::toNativeSeparators(step.path));
    // A step without a picture keeps the previous thumbnail instead of blanking it.
    if (!step.thumbnail.isNull())
        LabelThumbnail->setPixmap(QPixmap::fromImage(step.thumbnail));
    LabelTimeLeft->setText(timeLeftText(step.secondsLeft));
}

void FolderImportProgress::stop()
{
    // Disabled so a second click can't call stop again; the text stays until the import ends and
    // the window is closed.
    BtnStop->setEnabled(false);
    BtnStop->setText(QStringLiteral("中止しています..."));
    m_import.stop();
}

void FolderImportProgress::closeEvent(QCloseEvent* event)
{
    // Closing the window is 中止; it goes once the import has ended.
    if (m_import.isRunning()) {
        stop();
        // The close is refused while running; importFinished closes the window once the import has
        // ended.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
