/*
 * Runs one verified catalogue backup from start to end: asks for a folder, remembers it, then
 * drives CatalogueBackup::run with a progress window whose bar and label follow the backup's
 * phases. The progress callback both updates the window and answers whether to go on. The run ends
 * as done, cancelled or failed, and the prompter tells each outcome except a cancelled folder
 * choice. The message texts are public statics that need no run state.
 */
#include "useradmin/CatalogueBackupRun.h"

#include "backup/CatalogueBackup.h"
#include "data/AbortOperation.h"
#include "prompt/Prompter.h"
#include "useradmin/TDTMWardenix.h"

#include <QDir>

const QString CatalogueBackupRun::FolderTitle =
    QStringLiteral("バックアップを保存するフォルダーを選んでください");
const QString CatalogueBackupRun::CancelledMessage =
    QStringLiteral("バックアップを中止しました。ファイルは作られていません。");

namespace {

const QString WritingLabel = QStringLiteral("カタログのバックアップを書き出しています…");
const QString VerifyingLabel =
    QStringLiteral("書き出したバックアップを読み戻して、欠けがないか確かめています…");

// The bar runs to half while writing and on to the end while reading back.
constexpr int kBarMaximum = 1000;

// Maps a phase's progress onto the 0..1000 bar: writing fills 0..500 and any other phase fills
// 500..1000. For example, done 3 of total 10 gives 150 while writing and 650 afterwards. A done
// beyond total is held at the top of its half, and a total of 0 gives the start of the half.
int barValue(CatalogueBackup::Phase phase, qint64 done, qint64 total)
{
    const int half = kBarMaximum / 2;
    const int part = total > 0 ? int(std::min<qint64>(half, done * half / total)) : 0;
    return phase == CatalogueBackup::Phase::Writing ? part : half + part;
}

} // namespace

QString CatalogueBackupRun::doneMessage(const QString& file, qint64 photos, bool recorded)
{
    QString text = QStringLiteral("バックアップが完了しました。\r\nファイル：%1\r\n"
                                  "読み戻して、欠けがないことを確かめました（写真 %2件）。")
                       .arg(QDir::toNativeSeparators(file))
                       .arg(photos);
    if (!recorded)
        text += QStringLiteral("\r\nカタログが古い形式のため、バックアップの日時は記録されません"
                               "（luxnote-catalogue --upgrade で更新できます）。");
    return text;
}

QString CatalogueBackupRun::failedMessage(const QString& reason)
{
    return QStringLiteral("バックアップできませんでした。\r\n") + reason;
}

CatalogueBackupRun::Outcome CatalogueBackupRun::run()
{
    Prompter& prompter = m_dm.prompter();
    const std::optional<QString> folder =
        prompter.folderName({.title = FolderTitle, .folder = m_dm.lastBackupFolder()});
    if (!folder)
        return Outcome::Cancelled;
    // The folder is remembered as soon as it is chosen, so it is offered again even if the backup
    // then fails or is cancelled.
    m_dm.setLastBackupFolder(*folder);
    try {
        const auto progress = prompter.progress({.title = QStringLiteral("バックアップ"),
                                                 .label = WritingLabel,
                                                 .maximum = kBarMaximum,
                                                 .delayMs = 0,
                                                 .cancelText = QStringLiteral("中止")});
        CatalogueBackup::Phase shown = CatalogueBackup::Phase::Writing;
        const CatalogueBackup::Result result =
            CatalogueBackup::run(m_dm.catalogueLogin(), *folder,
                                 [&](CatalogueBackup::Phase phase, qint64 done, qint64 total) {
                                     // The label changes only when the phase changes, not on every
                                     // callback; any phase other than writing shows the verifying
                                     // text.
                                     if (phase != shown) {
                                         shown = phase;
                                         progress->setLabelText(VerifyingLabel);
                                     }
                                     progress->setValue(barValue(phase, done, total));
                                     // The answer tells the backup whether to go on: false once
                                     // the window's cancel button has been pressed.
                                     return !progress->wasCancelled();
                                 });
        // Fills the bar even when the last callback reported less than the full amount.
        progress->setValue(kBarMaximum);
        prompter.information(doneMessage(result.file, result.counts.photos, result.recorded));
        return Outcome::Done;
    } catch (const AbortOperation&) {
        prompter.information(CancelledMessage);
        return Outcome::Cancelled;
    } catch (const std::exception& e) {
        // The server's message or the file's: said as it is, below the plain line.
        prompter.error(failedMessage(QString::fromUtf8(e.what())));
        return Outcome::Failed;
    }
}
