#pragma once

#include <QString>

class QWidget;
class TDTMPhotoDiary;

// The main window's two printing commands over the data module's report:
// print (preview of the records of the current selection) and report design.
// Both first let the user pick a template file; the last template loaded is
// remembered in the settings store under "FreePrint"/"fr3Filename".
class ReportCommands
{
public:
    explicit ReportCommands(TDTMPhotoDiary& dataModule, QWidget* parent = nullptr);

    // "印刷": posts a pending edit, refuses an empty selection, lets the user
    // pick a template and shows the print preview.
    void BitBtnFreeInsatuClick();
    // "印刷\r自由設計": lets the user pick a template and opens the designer;
    // after a cancelled pick it saves under "untitled.fr3".
    void BitBtnFreeDesignClick();

    enum class TemplateChoice
    {
        Chosen,    // loaded, or a name that does not exist (the report keeps its template)
        Cancelled, // the user cancelled the dialog
        Unreadable // the file could not be read; the user has been told
    };
    // Picks the template and loads it when the file exists.
    TemplateChoice chooseTemplate();

    static QString noDataMessage() { return QStringLiteral("表示するデータがありません。"); }
    static QString untitledFileName() { return QStringLiteral("untitled.fr3"); }

private:
    TDTMPhotoDiary& m_dm;
    QWidget* m_parent;
};
