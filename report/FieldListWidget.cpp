/*
 * Lists the data set's field names in a drag-only list. Dragging one puts its name, as UTF-8,
 * under DesignerView's field MIME type, which DesignerView's drop handlers read back.
 */
#include "report/FieldListWidget.h"

#include "report/DesignerView.h"
#include "report/ReportData.h"

#include <QMimeData>

FieldListWidget::FieldListWidget(ReportData* data, QWidget* parent) : QListWidget(parent)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Without a data set the list stays empty.
    if (data)
        addItems(data->fieldNames());
}

QStringList FieldListWidget::mimeTypes() const
{
    return {DesignerView::fieldMimeType()};
}

QMimeData* FieldListWidget::mimeData(const QList<QListWidgetItem*>& items) const
{
    auto* mime = new QMimeData;
    // Single selection means at most one item is dragged; only the first is used.
    if (!items.isEmpty())
        mime->setData(DesignerView::fieldMimeType(), items.first()->text().toUtf8());
    return mime;
}
