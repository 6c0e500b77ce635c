#pragma once

#include "report/ReportTemplate.h"

#include <QUndoCommand>

class DesignerDocument;

// One designer edit as the template before and after it; templates are
// small, so a whole copy makes undo exact for every kind of edit.
class TemplateSnapshotCommand : public QUndoCommand
{
public:
    TemplateSnapshotCommand(DesignerDocument& document, ReportTemplate before, ReportTemplate after,
                            const QString& text);
    void undo() override;
    void redo() override;

private:
    DesignerDocument& FDocument;
    ReportTemplate FBefore;
    ReportTemplate FAfter;
};
