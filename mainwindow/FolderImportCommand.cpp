/*
 * Runs a folder import from the main window. run stores the typed record, reads the theme, keyword
 * and photographer lists for the dialog, asks what to import, and starts a FolderImport with a
 * progress window. When the import finishes, importFinished closes the progress window, refreshes
 * the records if any were made, and opens a report window whose showImported selects them. Only
 * one import runs at a time.
 */
#include "mainwindow/FolderImportCommand.h"

#include "catalogue/TDTMPhotoDiary.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "importing/FolderImport.h"
#include "importing/FolderImportDialog.h"
#include "importing/FolderImportProgress.h"
#include "importing/ImportReportWindow.h"
#include "mainwindow/RecordCommands.h"
#include "mainwindow/SelectionCommands.h"
#include "prompt/Prompter.h"

#include <QScopeGuard>
#include <QWidget>

namespace {

QStringList columnTexts(Database& db, Transaction& tr, const QString& sql)
{
    SqlStatement st(db, tr);
    st.setSql(sql);
    // The statement is closed on return, and also when execute or next throws.
    const auto closer = qScopeGuard([&st] { st.close(); });
    st.execute();
    QStringList out;
    while (st.next())
        out << st.field(0).toString();
    return out;
}

FolderImportDialog::Lists readLists(Database& db)
{
    // The three reads share one transaction, committed once all have read.
    Transaction tr(db);
    FolderImportDialog::Lists lists;
    lists.themes =
        columnTexts(db, tr, QStringLiteral("select THEME from THEME order by DISPORDER"));
    lists.keywords = columnTexts(
        db, tr,
        QStringLiteral("select KEYWORD from KEYWORD group by KEYWORD order by min(DISPORDER)"));
    lists.photographers =
        columnTexts(db, tr, QStringLiteral("select SATUEISHA from SATUEISHA order by DISPORDER"));
    tr.commit();
    return lists;
}

} // namespace

FolderImportCommand::FolderImportCommand(TDTMPhotoDiary& dataModule, RecordCommands& commands,
                                         SelectionCommands& selection, QWidget* window)
    : QObject(window), m_dm(dataModule), m_commands(commands), m_selection(selection),
      m_window(window)
{
}

FolderImportCommand::~FolderImportCommand() = default;

FolderImportProgress* FolderImportCommand::progressWindow() const
{
    return m_progress;
}

ImportReportWindow* FolderImportCommand::reportWindow() const
{
    return m_report;
}

bool FolderImportCommand::isRunning() const
{
    return m_import && m_import->isRunning();
}

void FolderImportCommand::run(int destWidth, const QString& folder)
{
    // Returns without a word when an import is already running or the dataset isn't open.
    if (isRunning() || !m_dm.IBDataSetPhotoDiary.isActive())
        return;
    // The record on screen is stored first, as the single import does.
    if (!m_commands.postTypedRecord())
        return;
    FolderImportDialog dialog(m_dm.prompter(), readLists(m_dm.IBDbPhotoDiary), destWidth, m_window);
    if (!folder.isEmpty())
        dialog.setFolder(folder);
    if (m_dm.prompter().showModal(dialog) != QDialog::Accepted)
        return;
    const QStringList files = dialog.files();
    // For example, a folder with no picture names, or no files chosen.
    if (files.isEmpty()) {
        m_dm.prompter().information(QStringLiteral("読み込む写真がありません。"));
        return;
    }
    // An earlier report window is closed, and it deletes itself on close.
    if (m_report)
        m_report->close();
    m_report = nullptr;
    // This replaces and destroys the previous import, which the isRunning check above has shown to
    // be over.
    m_import = std::make_unique<FolderImport>(m_dm.IBDbPhotoDiary, dialog.values());
    // Connected before start, so no finished signal from this run goes unheard.
    connect(m_import.get(), &FolderImport::finished, this, &FolderImportCommand::importFinished);
    m_progress = new FolderImportProgress(*m_import, m_window);
    // The window deletes itself when closed; importFinished drops the pointer.
    m_progress->setAttribute(Qt::WA_DeleteOnClose);
    m_import->start(files);
    m_progress->show();
}

void FolderImportCommand::importFinished()
{
    if (m_progress) {
        // The import has ended, so closeEvent lets this close through.
        m_progress->close();
        m_progress = nullptr;
    }
    QString ending;
    // Only one ending is shown: a failure outranks a stop, and a stop outranks the note about an
    // old catalogue.
    if (!m_import->failure().isEmpty())
        ending = QStringLiteral("読み込みを途中で終えました。\n%1").arg(m_import->failure());
    else if (m_import->wasStopped())
        ending =
            QStringLiteral("読み込みを中止しました。もう一度読み込むと、続きから読み込みます。");
    else if (!m_import->checksCopies())
        ending =
            QStringLiteral("このカタログは古い形式のため、同じファイルかどうかは調べていません。");
    // The records made come into view.
    if (!m_import->report().importedIds().isEmpty())
        m_commands.refresh();
    // The window takes its own copy of the report.
    m_report = new ImportReportWindow(m_dm.prompter(), m_import->report(), ending, m_window);
    m_report->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_report, &ImportReportWindow::showImported, this,
            [this](const QList<int>& ids) { m_selection.showKeys(ids); });
    m_report->show();
    // Emitted only after the report window is shown.
    emit finished();
}
