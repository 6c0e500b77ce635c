#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class FolderImport;
class FolderImportProgress;
class ImportReportWindow;
class RecordCommands;
class SelectionCommands;
class TDTMPhotoDiary;
class QWidget;

// "フォルダから読み込む": the values dialog through the prompter, then the
// import with its progress window (the UI thread only writes the photos the
// workers made ready), and at its end the report window; its button shows
// the records made. A second run while one goes on is not started.
class FolderImportCommand : public QObject
{
    Q_OBJECT

public:
    FolderImportCommand(TDTMPhotoDiary& dataModule, RecordCommands& commands,
                        SelectionCommands& selection, QWidget* window);
    ~FolderImportCommand() override;

    // folder: the one dropped on the window, or empty to choose in the dialog.
    void run(int destWidth, const QString& folder = {});

    bool isRunning() const;
    FolderImport* import() const { return m_import.get(); }
    FolderImportProgress* progressWindow() const;
    ImportReportWindow* reportWindow() const;

signals:
    // The report window is shown (or the run ended without one).
    void finished();

private:
    void importFinished();

    TDTMPhotoDiary& m_dm;
    RecordCommands& m_commands;
    SelectionCommands& m_selection;
    QWidget* m_window;
    std::unique_ptr<FolderImport> m_import;
    QPointer<FolderImportProgress> m_progress;
    QPointer<ImportReportWindow> m_report;
};
