#pragma once

#include "report/ObjectRef.h"
#include "report/PageSetup.h"
#include "report/ReportTemplate.h"

#include <QObject>
#include <QUndoStack>
#include <functional>

// The template the designer edits. Every edit goes through the undo stack.
class DesignerDocument : public QObject
{
    Q_OBJECT
public:
    enum class Alignment
    {
        Left,
        Right,
        Top,
        Bottom,
        CenterH,
        CenterV
    };
    // What "the same size" as the first object takes over.
    enum class Extent
    {
        Width,
        Height,
        Both
    };

    explicit DesignerDocument(const ReportTemplate& tpl, QObject* parent = nullptr);

    const ReportTemplate& reportTemplate() const { return FTemplate; }
    QUndoStack* undoStack() { return &FUndo; }
    // Starts over with another template (new or opened): no undo across it.
    void reset(const ReportTemplate& tpl);

    const ReportObject* object(const ObjectRef& ref) const;
    const ReportBand* band(int page, const QString& bandName) const;

    void moveObjects(const QList<ObjectRef>& refs, const QPointF& deltaPx);
    void resizeObjects(const QList<ObjectRef>& refs, const QSizeF& deltaPx);
    void setObjectRects(const QList<ObjectRef>& refs, const QList<QRectF>& rectsPx);
    void align(const QList<ObjectRef>& refs, Alignment alignment);
    void sameSize(const QList<ObjectRef>& refs, Extent extent);
    void editObjects(const QList<ObjectRef>& refs, const QString& text,
                     const std::function<void(ReportObject&)>& edit);
    void removeObjects(const QList<ObjectRef>& refs);
    // Copies of the objects put into a band, moved by offsetPx and given
    // names of their own, as one undo step; the copies' refs.
    QList<ObjectRef> pasteObjects(int page, const QString& bandName,
                                  const QList<ReportObject>& objects, const QPointF& offsetPx,
                                  const QString& text);
    // Each object copied in its own band, moved by offsetPx, as one undo step.
    QList<ObjectRef> duplicateObjects(const QList<ObjectRef>& refs, const QPointF& offsetPx);
    enum class Stacking
    {
        Front, // drawn last, over the others of its band
        Back
    };
    void restack(const QList<ObjectRef>& refs, Stacking to);
    QString addObject(int page, const QString& bandName, ReportObject object);
    // A memo showing the field, or a picture for picture fields.
    QString dropField(int page, const QString& bandName, const QString& dataSet,
                      const QString& field, bool picture, const QPointF& posPx);

    void setBandHeight(int page, const QString& bandName, double heightPx);
    // Any change of one band (its flags, its height) as one undo step.
    void editBand(int page, const QString& bandName, const QString& text,
                  const std::function<void(ReportBand&)>& edit);
    void setPageSetup(int page, const PageSetup& setup);
    // Bands other than master data exist once per page; empty when refused.
    QString addBand(int page, BandKind kind, const QString& dataSet);
    void removeBand(int page, const QString& bandName);
    // A page after the given one, with its paper, margins, columns and font
    // and an empty master-data band on dataSet; the new page's index.
    int addPage(int after, const QString& dataSet);
    // A template keeps at least one page: false when asked for the last one.
    bool removePage(int page);

    // Used by the undo commands.
    void replaceTemplate(const ReportTemplate& tpl);

signals:
    void changed();

private:
    void apply(const QString& text, const std::function<void(ReportTemplate&)>& edit);
    static ReportObject* find(ReportTemplate& tpl, const ObjectRef& ref);
    static QString uniqueName(const ReportTemplate& tpl, const QString& base);
    static ReportBand newBand(const ReportTemplate& tpl, BandKind kind, const QString& dataSet);

    ReportTemplate FTemplate;
    QUndoStack FUndo;
};
