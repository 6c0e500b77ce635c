/*
 * Runs the label print: an empty list only gets a message. Otherwise the user picks a template
 * file, which replaces the built-in labels when it exists, and the preview is shown over the
 * entries.
 */
#include "contests/EntryLabelPrint.h"

#include "catalogue/TDTMPhotoDiary.h"
#include "contests/EntryLabels.h"
#include "contests/EntryReportData.h"
#include "prompt/Prompter.h"
#include "report/Report.h"
#include "report/ReportError.h"
#include "report/ReportPreviewDialog.h"

#include <QDir>
#include <QFileInfo>

namespace EntryLabelPrint {

void print(TDTMPhotoDiary& dm, const std::vector<const ContestEntry*>& entries, QWidget* parent)
{
    Prompter& prompter = dm.prompter();
    if (entries.empty()) {
        prompter.information(QStringLiteral("表示するデータがありません。"));
        return;
    }
    // The dialog opens on 応募票.fr3 in the documents folder, written there first when missing.
    FileDialogOptions options = dm.OpenDialogFr3;
    try {
        options.fileName = EntryLabels::ensureFile(dm.DocumentsFolder);
    } catch (const ReportError& e) {
        // The built-in labels still print; only the file to edit is missing.
        qWarning("The entry labels template could not be written: %s", e.what());
        options.fileName =
            QDir::toNativeSeparators(dm.DocumentsFolder + u'/' + EntryLabels::fileName());
    }
    options.folder = QDir::toNativeSeparators(dm.DocumentsFolder);
    const std::optional<QString> chosen = prompter.openFileName(options);
    if (!chosen)
        return;
    Report report;
    report.setTemplate(EntryLabels::create());
    // A chosen name with no file behind it prints the built-in labels; a file that fails to load
    // ends the print with its message.
    if (QFileInfo(*chosen).isFile()) {
        try {
            report.loadFromFile(*chosen);
        } catch (const ReportError& e) {
            prompter.error(e.message());
            return;
        }
    }
    // data and preview are both local, so the report data stays alive as long as the preview that
    // paints from it.
    EntryReportData data(entries);
    ReportPreviewDialog preview(report.reportTemplate(), &data, prompter, parent);
    preview.setDocumentName(QFileInfo(*chosen).completeBaseName());
    if (!preview.wasCancelled())
        prompter.showModal(preview);
}

} // namespace EntryLabelPrint
