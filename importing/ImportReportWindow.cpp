/*
 * Shows an ImportReport as a read-only table under its summary, with buttons to save it as CSV and
 * to ask for the imported records. The window keeps its own copy of the report in m_report, so it
 * stays valid after the import that made it is gone. showImported only emits the ids; showing them
 * is left to whatever is connected.
 */
#include "importing/ImportReportWindow.h"

#include "prompt/Prompter.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

ImportReportWindow::ImportReportWindow(Prompter& prompter, const ImportReport& report,
                                       const QString& ending, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_report(report)
{
    setWindowTitle(QStringLiteral("読み込みの結果"));
    resize(820, 480);
    auto* layout = new QVBoxLayout(this);
    LabelSummary =
        new QLabel(ending.isEmpty() ? report.summary() : ending + u'\n' + report.summary(), this);
    LabelSummary->setTextFormat(Qt::PlainText);
    layout->addWidget(LabelSummary);

    const QStringList headers = ImportReport::headers();
    // One table row per report row and one column per header, so cells() must give as many cells
    // as headers() has.
    GridReport = new QTableWidget(int(report.rows().size()), int(headers.size()), this);
    GridReport->setHorizontalHeaderLabels(headers);
    GridReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < report.rows().size(); ++r) {
        QStringList cells = ImportReport::cells(report.rows().at(r));
        // Only the path column is converted to the platform's separators; the CSV keeps the path
        // as it was stored.
        cells[0] = QDir::toNativeSeparators(cells[0]);
        for (int c = 0; c < cells.size(); ++c)
            GridReport->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    // The path column takes the spare width; the other columns fit their contents.
    GridReport->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    GridReport->resizeColumnsToContents();
    layout->addWidget(GridReport, 1);

    BtnSaveCsv = new QPushButton(QStringLiteral("CSVで保存..."), this);
    BtnShowImported = new QPushButton(QStringLiteral("読み込んだ写真を表示"), this);
    // Disabled when no record was made, for example when every file was already stored or was
    // refused.
    BtnShowImported->setEnabled(!report.importedIds().isEmpty());
    BtnClose = new QPushButton(QStringLiteral("閉じる"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnSaveCsv);
    buttons->addWidget(BtnShowImported);
    buttons->addStretch(1);
    buttons->addWidget(BtnClose);
    layout->addLayout(buttons);

    connect(BtnSaveCsv, &QPushButton::clicked, this, &ImportReportWindow::saveCsv);
    connect(BtnShowImported, &QPushButton::clicked, this,
            [this] { emit showImported(m_report.importedIds()); });
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void ImportReportWindow::saveCsv()
{
    FileDialogOptions options;
    options.title = QStringLiteral("読み込みの結果を保存");
    // Beside the user's other documents, not wherever the program was started.
    options.folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    options.fileName = QStringLiteral("読み込み結果.csv");
    options.filters = {{QStringLiteral("CSVファイル (*.csv)"), QStringLiteral("*.csv")}};
    options.defaultExtension = QStringLiteral("csv");
    const auto path = m_prompter.saveFileName(options);
    // A cancelled dialog writes nothing and shows no message.
    if (!path)
        return;
    QSaveFile file(*path);
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier file of
    // that name untouched; the chain stops at the first failing step, and errorString gives its
    // reason.
    if (!file.open(QIODevice::WriteOnly) || file.write(m_report.toCsv()) < 0 || !file.commit())
        m_prompter.error(
            QStringLiteral("ファイルを保存できません。\n%1\n%2").arg(*path, file.errorString()));
}
