#pragma once

#include "controls/FieldLink.h"

#include <QImage>
#include <QWidget>

class DataSource;

// Shows a JPEG picture held in a blob field, scaled to fit and keeping its
// aspect ratio, centred. The picture is decoded once per record (when it is
// first painted) and kept until the record or the field changes.
class TDBImage : public QWidget
{
    Q_OBJECT

public:
    explicit TDBImage(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }
    FieldLink& link() { return m_link; }

    // The decoded picture of the current record (decodes if needed).
    const QImage& picture();
    // Pictures decoded so far.
    int decodeCount() const { return m_decodes; }
    // Where the picture is drawn for the current size.
    QRect pictureRect();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void invalidate();

    FieldLink m_link;
    QImage m_picture;
    bool m_decoded = false;
    int m_decodes = 0;
};
