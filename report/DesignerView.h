#pragma once

#include <QGraphicsView>

class DesignerDocument;
class DesignerScene;
class ReportData;

// The designer's page view: rubber-band selection, arrow keys to move the
// selection (Shift+arrows to resize it), Delete to remove it, and fields
// dropped from the field list, Ctrl+wheel to zoom.
class DesignerView : public QGraphicsView
{
    Q_OBJECT
public:
    static QString fieldMimeType() { return QStringLiteral("application/x-luxnote-report-field"); }

    DesignerView(DesignerDocument& document, DesignerScene& scene, ReportData* data,
                 QWidget* parent = nullptr);

    // Drops a field at a point of the scene; false when no band is there.
    bool dropFieldAt(const QString& field, const QPointF& scenePos);

    static constexpr double MinZoom = 0.25;
    static constexpr double MaxZoom = 4.0;
    double zoom() const { return FZoom; }
    // Clamped to MinZoom..MaxZoom.
    void setZoom(double zoom);

signals:
    void zoomChanged(double zoom);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    DesignerDocument& FDocument;
    DesignerScene& FScene;
    ReportData* FData;
    double FZoom = 1.0;
};
