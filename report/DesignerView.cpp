/*
 * Turns input on the design page into document edits. Arrow keys, Delete and dropped fields call
 * DesignerDocument, and zoom is a uniform scale transform on the view. Moves and resizes go
 * straight to the document and leave the scene to follow it. A dropped field is placed in the band
 * under the drop point, and the scene is rebuilt at once so that the new object can be selected.
 */
#include "report/DesignerView.h"

#include "report/DesignerBandItem.h"
#include "report/DesignerDocument.h"
#include "report/DesignerScene.h"
#include "report/DesignerSnap.h"
#include "report/ReportData.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QWheelEvent>

#include <QMimeData>
#include <algorithm>
#include <cmath>

DesignerView::DesignerView(DesignerDocument& document, DesignerScene& scene, ReportData* data,
                           QWidget* parent)
    : QGraphicsView(&scene, parent), FDocument(document), FScene(scene), FData(data)
{
    setDragMode(QGraphicsView::RubberBandDrag);
    // The rubber band selects every item whose shape it touches, not only the items it fully
    // encloses.
    setRubberBandSelectionMode(Qt::IntersectsItemShape);
    setAcceptDrops(true);
    // This only takes effect when the scene is smaller than the view: the page is then centred
    // horizontally and kept at the top.
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
}

void DesignerView::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    ensureVisible(QRectF(0, 0, 1, 1)); // start at the page's top left corner
}

void DesignerView::keyPressEvent(QKeyEvent* event)
{
    const QList<ObjectRef> refs = FScene.selectedRefs();
    // With nothing selected, keys keep the view's default handling, such as scrolling.
    if (refs.isEmpty()) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    // Ctrl steps by one pixel, otherwise by the scene's grid. For example, with grid 5,
    // Shift+Right calls resizeObjects with a size of 5 by 0.
    const double step = (event->modifiers() & Qt::ControlModifier) ? 1.0 : FScene.grid();
    QPointF d;
    switch (event->key()) {
    case Qt::Key_Left:
        d = {-step, 0};
        break;
    case Qt::Key_Right:
        d = {step, 0};
        break;
    case Qt::Key_Up:
        d = {0, -step};
        break;
    case Qt::Key_Down:
        d = {0, step};
        break;
    case Qt::Key_Delete:
        FDocument.removeObjects(refs);
        return;
    default:
        QGraphicsView::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier)
        FDocument.resizeObjects(refs, QSizeF(d.x(), d.y()));
    else
        FDocument.moveObjects(refs, d);
    event->accept();
}

void DesignerView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(fieldMimeType()))
        event->acceptProposedAction();
    else
        QGraphicsView::dragEnterEvent(event);
}

void DesignerView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(fieldMimeType()))
        event->acceptProposedAction();
    else
        QGraphicsView::dragMoveEvent(event);
}

void DesignerView::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(fieldMimeType())) {
        QGraphicsView::dropEvent(event);
        return;
    }
    const QString field = QString::fromUtf8(event->mimeData()->data(fieldMimeType()));
    // position() is in view coordinates and is mapped into the scene, so the drop lands on the
    // same spot of the page at any zoom or scroll.
    if (dropFieldAt(field, mapToScene(event->position().toPoint())))
        event->acceptProposedAction();
}

bool DesignerView::dropFieldAt(const QString& field, const QPointF& scenePos)
{
    DesignerBandItem* band = FScene.bandAt(scenePos);
    if (!band || !FData)
        return false;
    // The band item goes away with the rebuild below; keep what it names.
    const int page = band->page();
    const QString bandName = band->bandName();
    const QPointF inBand = scenePos - band->origin();
    // A point left of or above the band's origin is clamped to 0 before grid snapping, so the
    // object starts inside the band.
    const QPointF pos(DesignerSnap::toGrid(std::max(0.0, inBand.x()), FScene.grid()),
                      DesignerSnap::toGrid(std::max(0.0, inBand.y()), FScene.grid()));
    const QString name = FDocument.dropField(page, bandName, FData->name(), field,
                                             FData->isPictureField(field), pos);
    // An empty name from the document means nothing was added, so the drop is refused.
    if (name.isEmpty())
        return false;
    // The rebuild must come first, because the new object's item exists only after it.
    FScene.rebuild();
    FScene.selectRefs({{page, bandName, name}});
    return true;
}

void DesignerView::setZoom(double zoom)
{
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    // Clamping first means a request beyond a limit while already at that limit changes nothing
    // and emits no zoomChanged.
    if (qFuzzyCompare(zoom, FZoom))
        return;
    FZoom = zoom;
    setTransform(QTransform::fromScale(zoom, zoom));
    emit zoomChanged(zoom);
}

void DesignerView::wheelEvent(QWheelEvent* event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // One notch (120) zooms by a quarter, about the point under the mouse.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    // The mouse anchor is used only for this zoom step; afterwards the view centre is restored for
    // every other transform change.
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setZoom(FZoom * std::pow(1.25, notches));
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    event->accept();
}
