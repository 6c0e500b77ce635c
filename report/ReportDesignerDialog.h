#pragma once

#include "report/DesignerDocument.h"

#include <QDialog>

class DesignerPropertyPanel;
class DesignerScene;
class DesignerView;
class FieldListWidget;
class Report;
class ReportData;
class ReportPrompter;

// The modal report designer. It edits the report's template in place; open,
// save and save-as work on template files, and save uses the report's file
// name (asking for one when it has no folder, as "untitled.fr3").
class ReportDesignerDialog : public QDialog
{
    Q_OBJECT
public:
    ReportDesignerDialog(Report& report, ReportData* data, ReportPrompter& prompter,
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
    void align(DesignerDocument::Alignment alignment);
    void sameSize(bool width, bool height);

protected:
    void done(int result) override;

private:
    void buildUi();
    void updateTitle();

    Report& FReport;
    ReportData* FData;
    ReportPrompter& FPrompter;
    DesignerDocument FDocument;
    DesignerScene* FScene = nullptr;
    DesignerView* FView = nullptr;
    FieldListWidget* FFields = nullptr;
    DesignerPropertyPanel* FProperties = nullptr;
};
