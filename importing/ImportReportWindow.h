#pragma once

#include "importing/ImportReport.h"

#include <QDialog>

class Prompter;
class QLabel;
class QPushButton;
class QTableWidget;

// The end of a folder import: what happened to each file, savable as CSV,
// and a button that shows the records it made.
class ImportReportWindow : public QDialog
{
    Q_OBJECT

public:
    ImportReportWindow(Prompter& prompter, const ImportReport& report, const QString& ending,
                       QWidget* parent = nullptr);

    QLabel* LabelSummary = nullptr;
    QTableWidget* GridReport = nullptr;
    QPushButton* BtnSaveCsv = nullptr;
    QPushButton* BtnShowImported = nullptr;
    QPushButton* BtnClose = nullptr;

signals:
    // The user asked to see the records this import made.
    void showImported(const QList<int>& ids);

private:
    void saveCsv();

    Prompter& m_prompter;
    ImportReport m_report;
};
