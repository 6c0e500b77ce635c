#pragma once

#include <QDialog>

class QPushButton;
class ReportMemo;

// The Exif information window: the detail report in an editable text box, a button that
// copies the selected part to the clipboard and closes, and a close button. Created once,
// hidden, and shown modally through the prompter by the report; it keeps its text between
// showings.
class TFormExifInfo : public QDialog
{
    Q_OBJECT

public:
    explicit TFormExifInfo(QWidget* parent = nullptr);

    // For the report: the text box's lines.
    void ClearLines();
    void AppendLine(const QString& Line);
    QStringList Lines() const;

    ReportMemo* EditorExifInfo;
    QWidget* Panel1;
    QPushButton* BitBtnClose;
    QPushButton* cxButtonCopyAndClose;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void connectControls();
    void BitBtnCloseClick();
    void cxButtonCopyAndCloseClick();
    // The copy button is enabled exactly while some text is selected.
    void EditorExifInfoChange();
};
