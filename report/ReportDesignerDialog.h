#pragma once

#include "report/DesignerDocument.h"

#include <QDialog>

class DesignerPageTabs;
class DesignerPropertyPanel;
class DesignerScene;
class DesignerView;
class FieldListWidget;
class Report;
class ReportData;
class Prompter;
class QToolBar;

// The modal report designer. It edits the report's template in place; open,
// save and save-as work on template files, and save uses the report's file
// name (asking for one when it has no folder, as "untitled.fr3").
class ReportDesignerDialog : public QDialog
{
    Q_OBJECT
public:
    ReportDesignerDialog(Report& report, ReportData* data, Prompter& prompter,
                         QWidget* parent = nullptr);
    ~ReportDesignerDialog() override;

    DesignerDocument& document() { return FDocument; }
    DesignerScene& scene() { return *FScene; }
    DesignerView& view() { return *FView; }
    FieldListWidget& fieldList() { return *FFields; }

    void newReport();
    void openTemplate();
    bool save();
    bool saveAs();
    void preview();
    QString insertObject(ObjectKind kind);
    QString addBand(BandKind kind);
    void removeCurrentBand();
    // A page after the one shown, like it in paper and font, then shown.
    void addPage();
    // Removes the page shown; the last page of a template stays.
    void removeCurrentPage();
    // Copies the selected objects inside the designer; paste puts them,
    // a little moved, into the current band.
    void copySelection();
    void paste();
    // Paper, orientation, margins and columns of the page shown.
    void pageSetup();
    // Height and printing of the current band.
    void bandSettings();
    void align(DesignerDocument::Alignment alignment);
    void sameSize(DesignerDocument::Extent extent);

protected:
    // Closes unless the user keeps the designer open at the unsaved-edits question.
    void done(int result) override;

private:
    // Asks about unsaved edits: 保存 / 保存しない / キャンセル; true when the
    // template may be left (saved, or its edits given up).
    bool mayLeaveTemplate();
    void buildUi();
    // First row: file, undo, preview, pages and bands, zoom.
    QToolBar* buildDocumentBar();
    // Second row: inserting, clipboard, stacking and alignment of objects.
    QToolBar* buildObjectBar();
    void updateTitle();
    // After a new or opened template.
    void showFirstPage();

    Report& FReport;
    ReportData* FData;
    Prompter& FPrompter;
    DesignerDocument FDocument;
    // What the report holds again when edits are given up at 保存しない.
    ReportTemplate FSavedTemplate;
    DesignerScene* FScene = nullptr;
    DesignerView* FView = nullptr;
    QList<ReportObject> FCopied;
    FieldListWidget* FFields = nullptr;
    DesignerPageTabs* FPageTabs = nullptr;
    DesignerPropertyPanel* FProperties = nullptr;
};
