#pragma once

#include "controls/FieldLink.h"
#include "controls/PictureLoader.h"

#include <QImage>
#include <QWidget>

class DataSource;

// Shows a JPEG picture held in a blob field, scaled to fit and keeping its
// aspect ratio, centred. The picture is decoded when it is first painted, at
// the DCT scale that fits the control, and kept until the record, the field
// or a larger size asks for another. A large picture (a camera's whole file)
// is decoded off the UI thread; the picture shown before stays as a
// placeholder until it is ready, and a decode the user has moved past is
// dropped.
class TDBImage : public QWidget
{
    Q_OBJECT

public:
    explicit TDBImage(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }
    FieldLink& link() { return m_link; }

    // The picture on display for the current record (decodes or asks for a
    // decode if needed); the placeholder while a large one is on its way.
    const QImage& picture();
    // Whether a large picture is still being decoded.
    bool loading() const { return m_waitingFor != 0; }
    PictureLoader& loader() { return m_loader; }
    // Pictures decoded so far.
    int decodeCount() const { return m_decodes; }
    // Where the picture is drawn for the current size.
    QRect pictureRect();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void invalidate();
    void pictureReady(const QVariant& key, const QImage& image);
    QSize box() const;

    FieldLink m_link;
    PictureLoader m_loader;
    QImage m_picture;
    QSize m_decodedFor;
    bool m_decoded = false;
    quint64 m_generation = 0;
    quint64 m_waitingFor = 0;
    int m_decodes = 0;
};
