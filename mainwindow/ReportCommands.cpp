#include "mainwindow/ReportCommands.h"

#include "catalogue/AbstractSettingsStore.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "mainwindow/ReportPrompterAdapter.h"
#include "report/ReportDesignerDialog.h"
#include "report/ReportError.h"
#include "report/ReportPreviewDialog.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

ReportCommands::ReportCommands(TDTMPhotoDiary& dataModule, QWidget* parent)
    : m_dm(dataModule), m_parent(parent)
{
}

bool ReportCommands::chooseTemplate()
{
    const SettingsKey key = SettingsKeys::fr3Filename(m_dm.DocumentsFolder);
    auto session = m_dm.settings().open();
    const QString remembered = session->readString(key);

    FileDialogOptions options = m_dm.OpenDialogFr3;
    options.folder =
        remembered.isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(remembered).path());
    options.fileName = remembered;
    const std::optional<QString> chosen = Prompter::instance().openFileName(options);
    if (!chosen) {
        session->close();
        return false;
    }
    // A typed name that does not exist loads nothing and is not remembered.
    if (QFileInfo(*chosen).isFile()) {
        try {
            m_dm.frxRepFreeInsatu.loadFromFile(*chosen);
            session->writeString(key, QDir::toNativeSeparators(*chosen));
        } catch (const ReportError& e) {
            // The report keeps the template it held; the command goes on with it.
            Prompter::instance().error(e.message());
        }
    }
    session->close();
    return true;
}

void ReportCommands::BitBtnFreeInsatuClick()
{
    DataSet& photos = m_dm.IBDataSetPhotoDiary;
    if (photos.state() == DataSet::State::Edit || photos.state() == DataSet::State::Insert)
        photos.post();
    if (photos.isEmpty()) {
        Prompter::instance().information(noDataMessage());
        return;
    }
    if (!chooseTemplate())
        return;

    ReportPrompterAdapter prompter(Prompter::instance());
    // The report walks the photo dataset; the window's controls must not follow.
    photos.disableControls();
    const auto restore = qScopeGuard([&photos] { photos.enableControls(); });
    ReportPreviewDialog preview(m_dm.frxRepFreeInsatu.reportTemplate(), &m_dm.frxDBDsPhotoLibrary,
                                prompter, m_parent);
    Prompter::instance().showModal(preview);
}

void ReportCommands::BitBtnFreeDesignClick()
{
    if (!chooseTemplate())
        m_dm.frxRepFreeInsatu.setFileName(untitledFileName());

    ReportPrompterAdapter prompter(Prompter::instance());
    DataSet& photos = m_dm.IBDataSetPhotoDiary;
    photos.disableControls();
    const auto restore = qScopeGuard([&photos] { photos.enableControls(); });
    ReportDesignerDialog designer(m_dm.frxRepFreeInsatu, &m_dm.frxDBDsPhotoLibrary, prompter,
                                  m_parent);
    Prompter::instance().showModal(designer);
}
