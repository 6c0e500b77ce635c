#pragma once

#include <QListWidget>

class ReportData;

// The fields of the report's data set, in its order, to drag onto bands.
class FieldListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit FieldListWidget(ReportData* data, QWidget* parent = nullptr);

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
};
