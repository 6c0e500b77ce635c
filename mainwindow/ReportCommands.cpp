/*
 * Runs the print and design commands over the data module's report. chooseTemplate opens a
 * settings session, offers the remembered template file and loads the one chosen, and each command
 * acts on its result. Print posts a pending edit and refuses an empty photo dataset before it asks
 * for a template. Design goes on after a cancelled pick, under the untitled name. Both detach the
 * photo dataset's controls while the report dialog walks it, and a scope guard reattaches them
 * however the command ends.
 */
#include "mainwindow/ReportCommands.h"

#include "catalogue/AbstractSettingsStore.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "prompt/Prompter.h"
#include "report/ReportDesignerDialog.h"
#include "report/ReportError.h"
#include "report/ReportPreviewDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

ReportCommands::ReportCommands(TDTMPhotoDiary& dataModule, QWidget* parent)
    : m_dm(dataModule), m_parent(parent)
{
}

ReportCommands::TemplateChoice ReportCommands::chooseTemplate()
{
    // The key takes the documents folder; the same key is read here and written after a successful
    // load.
    const SettingsKey key = SettingsKeys::fr3Filename(m_dm.DocumentsFolder);
    auto session = m_dm.settings().open();
    const QString remembered = session->readString(key);

    FileDialogOptions options = m_dm.OpenDialogFr3;
    // With nothing remembered the folder is left empty; otherwise the dialog starts in the
    // remembered file's folder, in native separators.
    options.folder =
        remembered.isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(remembered).path());
    options.fileName = remembered;
    const std::optional<QString> chosen = m_dm.prompter().openFileName(options);
    // Each return path closes the session itself before it leaves.
    if (!chosen) {
        session->close();
        return TemplateChoice::Cancelled;
    }
    // A typed name that does not exist loads nothing and is not remembered.
    if (QFileInfo(*chosen).isFile()) {
        try {
            m_dm.frxRepFreeInsatu.loadFromFile(*chosen);
            // Written only after loadFromFile returns, so a file that fails to load is never
            // remembered.
            session->writeString(key, QDir::toNativeSeparators(*chosen));
        } catch (const ReportError& e) {
            // The user picked this file: going on with the template held
            // before would print or edit another one than asked for.
            session->close();
            m_dm.prompter().error(e.message());
            return TemplateChoice::Unreadable;
        }
    }
    session->close();
    return TemplateChoice::Chosen;
}

void ReportCommands::BitBtnFreeInsatuClick()
{
    DataSet& photos = m_dm.IBDataSetPhotoDiary;
    // Posted before the emptiness test and before the report reads the dataset.
    if (photos.hasPendingRecord())
        photos.post();
    if (photos.isEmpty()) {
        m_dm.prompter().information(noDataMessage());
        return;
    }
    if (chooseTemplate() != TemplateChoice::Chosen)
        return;

    // The report walks the photo dataset; the window's controls must not follow.
    photos.disableControls();
    const auto restore = qScopeGuard([&photos] { photos.enableControls(); });
    ReportPreviewDialog preview(m_dm.frxRepFreeInsatu.reportTemplate(), &m_dm.frxDBDsPhotoLibrary,
                                m_dm.prompter(), m_parent);
    // The built-in list goes by the name of the template file it stands for.
    QString templatePath = m_dm.frxRepFreeInsatu.fileName();
    // With no file loaded, the default text of the settings key names the built-in list.
    if (templatePath.isEmpty())
        templatePath = SettingsKeys::fr3Filename(QString()).defaultText;
    // For "C:/x/list.fr3" the document is named "list"; completeBaseName drops only the last
    // suffix, so "a.b.fr3" gives "a.b".
    preview.setDocumentName(QFileInfo(templatePath).completeBaseName());
    if (!preview.wasCancelled())
        m_dm.prompter().showModal(preview);
}

void ReportCommands::BitBtnFreeDesignClick()
{
    const TemplateChoice choice = chooseTemplate();
    if (choice == TemplateChoice::Unreadable)
        return;
    // A cancelled pick still opens the designer, but under the untitled name, so saving from it
    // does not write over the template loaded before.
    if (choice == TemplateChoice::Cancelled)
        m_dm.frxRepFreeInsatu.setFileName(untitledFileName());

    DataSet& photos = m_dm.IBDataSetPhotoDiary;
    photos.disableControls();
    const auto restore = qScopeGuard([&photos] { photos.enableControls(); });
    ReportDesignerDialog designer(m_dm.frxRepFreeInsatu, &m_dm.frxDBDsPhotoLibrary, m_dm.prompter(),
                                  m_parent);
    m_dm.prompter().showModal(designer);
}
