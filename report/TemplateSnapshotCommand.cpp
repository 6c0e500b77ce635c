/*
 * Undo and redo each hand the document a whole template copy, before or after, through
 * replaceTemplate; the referenced document must outlive the command.
 */
#include "report/TemplateSnapshotCommand.h"

#include "report/DesignerDocument.h"

#include <utility>

TemplateSnapshotCommand::TemplateSnapshotCommand(DesignerDocument& document, ReportTemplate before,
                                                 ReportTemplate after, const QString& text)
    : QUndoCommand(text), FDocument(document), FBefore(std::move(before)), FAfter(std::move(after))
{
}

void TemplateSnapshotCommand::undo()
{
    FDocument.replaceTemplate(FBefore);
}

void TemplateSnapshotCommand::redo()
{
    FDocument.replaceTemplate(FAfter);
}
