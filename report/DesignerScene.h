#pragma once

#include "report/ObjectRef.h"

#include <QGraphicsScene>

class DesignerBandItem;
class DesignerDocument;
class DesignerObjectItem;

// The design page of one template page: paper, margins, grid, column guides,
// band strips and objects, rebuilt from the document after every change.
class DesignerScene : public QGraphicsScene
{
    Q_OBJECT
public:
    static constexpr double BandGap = 6.0;

    explicit DesignerScene(DesignerDocument& document, QObject* parent = nullptr);
    ~DesignerScene() override;

    int page() const { return FPage; }
    // Shows another page of the template, with nothing selected.
    void setPage(int page);
    double grid() const { return FGrid; }
    void setGrid(double grid) { FGrid = grid; }

    QList<ObjectRef> selectedRefs() const;
    void selectRefs(const QList<ObjectRef>& refs);
    DesignerBandItem* bandAt(const QPointF& scenePos) const;
    DesignerObjectItem* itemFor(const ObjectRef& ref) const;
    // The band new objects go to: the last one clicked, else the first.
    QString currentBand() const;
    // Also shows the band's page.
    void setCurrentBand(int page, const QString& band);

    void commitMove(DesignerObjectItem* moved);
    void commitResize(const ObjectRef& ref, const QRectF& rectPx);
    void commitBandHeight(int page, const QString& band, double heightPx);

    void rebuild();

signals:
    void selectionRefsChanged();
    void pageChanged(int page);

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    void followDocument();
    // Nothing selected and no current band, without telling the panel: the
    // page they were taken on is gone or no longer shown.
    void forgetSelection();
    void scheduleRebuild();
    QList<QRectF> neighbours(const ObjectRef& ref, const QList<ObjectRef>& moving) const;

    DesignerDocument& FDocument;
    int FPage = 0;
    qsizetype FPageCount = 0;
    double FGrid;
    QString FCurrentBand;
    QRectF FPaper;
    bool FRebuildPending = false;
};
