/*
 * Holds the template being designed and sends each edit through apply(). apply() runs the edit on
 * a copy and, when the copy differs, pushes a TemplateSnapshotCommand holding both the before and
 * after templates. apply() itself never assigns FTemplate; the command is given *this and reaches
 * it through replaceTemplate, which emits changed. Objects are found by ObjectRef (page index,
 * band name, object name), so names have to be unique. uniqueName adds the lowest free number to a
 * base, checked against every page, band and object name. An edit that matches nothing leaves the
 * copy equal and records no undo step.
 */
#include "report/DesignerDocument.h"

#include "report/ReportUnits.h"
#include "report/TemplateSnapshotCommand.h"

#include <QSet>

#include <algorithm>

DesignerDocument::DesignerDocument(const ReportTemplate& tpl, QObject* parent)
    : QObject(parent), FTemplate(tpl)
{
}

void DesignerDocument::reset(const ReportTemplate& tpl)
{
    // The stack is cleared first, so no undo step can restore a snapshot of the template being
    // left.
    FUndo.clear();
    replaceTemplate(tpl);
}

void DesignerDocument::replaceTemplate(const ReportTemplate& tpl)
{
    FTemplate = tpl;
    emit changed();
}

void DesignerDocument::apply(const QString& text, const std::function<void(ReportTemplate&)>& edit)
{
    ReportTemplate after = FTemplate;
    edit(after);
    // Edits that change nothing, such as an empty ref list or a missing band, leave no undo entry.
    if (after == FTemplate)
        return;
    FUndo.push(new TemplateSnapshotCommand(*this, FTemplate, after, text));
}

ReportObject* DesignerDocument::find(ReportTemplate& tpl, const ObjectRef& ref)
{
    // Returns the first object of that name in the first matching band, or null for a bad page or
    // a name not found.
    if (ref.page < 0 || ref.page >= tpl.pages.size())
        return nullptr;
    for (auto& band : tpl.pages[ref.page].bands)
        if (band.name == ref.band)
            for (auto& o : band.objects)
                if (o.name == ref.object)
                    return &o;
    return nullptr;
}

const ReportObject* DesignerDocument::object(const ObjectRef& ref) const
{
    return find(const_cast<ReportTemplate&>(FTemplate), ref);
}

const ReportBand* DesignerDocument::band(int page, const QString& bandName) const
{
    if (page < 0 || page >= FTemplate.pages.size())
        return nullptr;
    return FTemplate.pages[page].findBand(bandName);
}

namespace {
// Pages, bands and objects share one namespace, so a new band cannot take an object's name.
QSet<QString> usedNames(const ReportTemplate& tpl)
{
    QSet<QString> used;
    for (const auto& page : tpl.pages) {
        used.insert(page.name);
        for (const auto& band : page.bands) {
            used.insert(band.name);
            for (const auto& o : band.objects)
                used.insert(o.name);
        }
    }
    return used;
}
} // namespace

QString DesignerDocument::uniqueName(const ReportTemplate& tpl, const QString& base)
{
    const QSet<QString> used = usedNames(tpl);
    // A number is always added, e.g. base "Memo" with Memo1 and Memo2 taken gives Memo3, and gives
    // Memo1 even if plain "Memo" is free.
    for (int i = 1;; ++i) {
        const QString name = base + QString::number(i);
        if (!used.contains(name))
            return name;
    }
}

ReportBand DesignerDocument::newBand(const ReportTemplate& tpl, BandKind kind,
                                     const QString& dataSet)
{
    ReportBand band;
    band.kind = kind;
    band.name = uniqueName(tpl, ReportEnumNames::name(kind));
    // New master-data bands start 20 mm high, all others 10 mm.
    band.height = ReportUnits::mmToPx(kind == BandKind::MasterData ? 20 : 10);
    if (kind == BandKind::MasterData)
        band.dataSet = dataSet;
    return band;
}

void DesignerDocument::moveObjects(const QList<ObjectRef>& refs, const QPointF& deltaPx)
{
    apply(QStringLiteral("移動"), [&](ReportTemplate& t) {
        for (const auto& ref : refs)
            if (ReportObject* o = find(t, ref))
                o->rect.translate(deltaPx);
    });
}

void DesignerDocument::resizeObjects(const QList<ObjectRef>& refs, const QSizeF& deltaPx)
{
    apply(QStringLiteral("大きさの変更"), [&](ReportTemplate& t) {
        for (const auto& ref : refs)
            if (ReportObject* o = find(t, ref)) {
                // Width never falls below 1 px and height never below 0, however far a resize
                // shrinks it.
                o->rect.setWidth(std::max(1.0, o->rect.width() + deltaPx.width()));
                o->rect.setHeight(std::max(0.0, o->rect.height() + deltaPx.height()));
            }
    });
}

void DesignerDocument::setObjectRects(const QList<ObjectRef>& refs, const QList<QRectF>& rectsPx)
{
    apply(QStringLiteral("配置"), [&](ReportTemplate& t) {
        // Refs and rects are paired by index up to the shorter list.
        for (int i = 0; i < refs.size() && i < rectsPx.size(); ++i)
            if (ReportObject* o = find(t, refs[i]))
                o->rect = rectsPx[i];
    });
}

void DesignerDocument::align(const QList<ObjectRef>& refs, Alignment alignment)
{
    // The first object is the anchor, so aligning needs at least one other.
    if (refs.size() < 2)
        return;
    const ReportObject* first = object(refs.first());
    if (!first)
        return;
    // The anchor's rect is read before the edit and the first object itself is never moved.
    const QRectF anchor = first->rect;
    apply(QStringLiteral("整列"), [&](ReportTemplate& t) {
        for (const auto& ref : refs.mid(1)) {
            ReportObject* o = find(t, ref);
            if (!o)
                continue;
            QRectF& r = o->rect;
            switch (alignment) {
            case Alignment::Left:
                r.moveLeft(anchor.left());
                break;
            case Alignment::Right:
                r.moveRight(anchor.right());
                break;
            case Alignment::Top:
                r.moveTop(anchor.top());
                break;
            case Alignment::Bottom:
                r.moveBottom(anchor.bottom());
                break;
            case Alignment::CenterH:
                // Horizontal centring moves only x; each object keeps its own vertical centre.
                r.moveCenter(QPointF(anchor.center().x(), r.center().y()));
                break;
            case Alignment::CenterV:
                r.moveCenter(QPointF(r.center().x(), anchor.center().y()));
                break;
            }
        }
    });
}

void DesignerDocument::sameSize(const QList<ObjectRef>& refs, Extent extent)
{
    if (refs.size() < 2)
        return;
    const ReportObject* first = object(refs.first());
    if (!first)
        return;
    const QSizeF size = first->rect.size();
    apply(QStringLiteral("同じ大きさ"), [&](ReportTemplate& t) {
        for (const auto& ref : refs.mid(1))
            if (ReportObject* o = find(t, ref)) {
                // Extent::Both fails neither test, so both width and height are taken over.
                if (extent != Extent::Height)
                    o->rect.setWidth(size.width());
                if (extent != Extent::Width)
                    o->rect.setHeight(size.height());
            }
    });
}

void DesignerDocument::editObjects(const QList<ObjectRef>& refs, const QString& text,
                                   const std::function<void(ReportObject&)>& edit)
{
    apply(text, [&](ReportTemplate& t) {
        for (const auto& ref : refs)
            if (ReportObject* o = find(t, ref))
                edit(*o);
    });
}

void DesignerDocument::removeObjects(const QList<ObjectRef>& refs)
{
    apply(QStringLiteral("削除"), [&](ReportTemplate& t) {
        for (const auto& ref : refs) {
            if (ref.page < 0 || ref.page >= t.pages.size())
                continue;
            for (auto& band : t.pages[ref.page].bands)
                if (band.name == ref.band)
                    band.objects.removeIf(
                        [&](const ReportObject& o) { return o.name == ref.object; });
        }
    });
}

QString DesignerDocument::addObject(int page, const QString& bandName, ReportObject object)
{
    if (!band(page, bandName))
        return {};
    // An empty or already used name is replaced, e.g. a taken "Memo1" becomes "Memo11" if that is
    // free; an empty name uses the object kind's name as its base.
    if (object.name.isEmpty() || usedNames(FTemplate).contains(object.name))
        object.name = uniqueName(
            FTemplate, object.name.isEmpty() ? ReportEnumNames::name(object.kind) : object.name);
    const QString name = object.name;
    apply(QStringLiteral("追加"), [&](ReportTemplate& t) {
        for (auto& b : t.pages[page].bands)
            if (b.name == bandName)
                b.objects.append(object);
    });
    // The name actually given, or empty when the band does not exist.
    return name;
}

QString DesignerDocument::dropField(int page, const QString& bandName, const QString& dataSet,
                                    const QString& field, bool picture, const QPointF& posPx)
{
    using ReportUnits::mmToPx;
    if (page < 0 || page >= FTemplate.pages.size())
        return {};
    ReportObject o;
    if (picture) {
        o = ReportObject::picture({}, QRectF(posPx, QSizeF(mmToPx(30), mmToPx(25))), dataSet,
                                  field);
    } else {
        o = ReportObject::memo({}, QRectF(posPx, QSizeF(mmToPx(40), mmToPx(5))),
                               QStringLiteral("[%1.\"%2\"]").arg(dataSet, field),
                               FTemplate.pages[page].font);
    }
    // The base joins the data set and field names, e.g. dataSet "D" and field "TITLE" give
    // "DTITLE1", which addObject then keeps as it is.
    o.name = uniqueName(FTemplate, dataSet + field);
    return addObject(page, bandName, o);
}

void DesignerDocument::setBandHeight(int page, const QString& bandName, double heightPx)
{
    apply(QStringLiteral("バンドの高さ"), [&](ReportTemplate& t) {
        if (page < 0 || page >= t.pages.size())
            return;
        for (auto& b : t.pages[page].bands)
            if (b.name == bandName)
                b.height = std::max(0.0, heightPx);
    });
}

QString DesignerDocument::addBand(int page, BandKind kind, const QString& dataSet)
{
    if (page < 0 || page >= FTemplate.pages.size())
        return {};
    const ReportPage& p = FTemplate.pages[page];
    // Non-master-data kinds are refused when the page already has one; master-data bands may
    // repeat.
    if (kind != BandKind::MasterData && p.findBand(kind))
        return {};
    const ReportBand band = newBand(FTemplate, kind, dataSet);
    const QString name = band.name;
    apply(QStringLiteral("バンドの追加"), [&](ReportTemplate& t) {
        auto& bands = t.pages[page].bands;
        // Keep the bands in the order they print.
        auto at = std::find_if(bands.begin(), bands.end(), [&](const ReportBand& b) {
            return static_cast<int>(b.kind) > static_cast<int>(kind);
        });
        bands.insert(at, band);
    });
    return name;
}

void DesignerDocument::removeBand(int page, const QString& bandName)
{
    apply(QStringLiteral("バンドの削除"), [&](ReportTemplate& t) {
        if (page >= 0 && page < t.pages.size())
            t.pages[page].bands.removeIf([&](const ReportBand& b) { return b.name == bandName; });
    });
}

int DesignerDocument::addPage(int after, const QString& dataSet)
{
    const auto& pages = FTemplate.pages;
    if (after < 0 || after >= pages.size())
        return -1;
    const ReportPage& like = pages[after];
    ReportPage page;
    // Only paper, margins, columns and font are copied; the new page's bands start with a single
    // master-data band.
    page.setup = like.setup;
    page.columnPositions = like.columnPositions;
    page.font = like.font;
    // E.g. with Page1 used, the new page is Page2.
    page.name = uniqueName(FTemplate, QStringLiteral("Page"));
    page.bands.append(newBand(FTemplate, BandKind::MasterData, dataSet));
    const int index = after + 1;
    apply(QStringLiteral("ページの追加"), [&](ReportTemplate& t) { t.pages.insert(index, page); });
    return index;
}

bool DesignerDocument::removePage(int page)
{
    // Refused for a bad index or when only one page is left.
    if (FTemplate.pages.size() <= 1 || page < 0 || page >= FTemplate.pages.size())
        return false;
    apply(QStringLiteral("ページの削除"), [&](ReportTemplate& t) { t.pages.removeAt(page); });
    return true;
}

void DesignerDocument::editBand(int page, const QString& bandName, const QString& text,
                                const std::function<void(ReportBand&)>& edit)
{
    apply(text, [&](ReportTemplate& tpl) {
        if (page < 0 || page >= tpl.pages.size())
            return;
        for (ReportBand& b : tpl.pages[page].bands)
            if (b.name == bandName)
                edit(b);
    });
}

void DesignerDocument::setPageSetup(int page, const PageSetup& setup)
{
    apply(QStringLiteral("ページ設定"), [&](ReportTemplate& tpl) {
        if (page >= 0 && page < tpl.pages.size())
            tpl.pages[page].setSetup(setup);
    });
}

QList<ObjectRef> DesignerDocument::pasteObjects(int page, const QString& bandName,
                                                const QList<ReportObject>& objects,
                                                const QPointF& offsetPx, const QString& text)
{
    QList<ObjectRef> pasted;
    if (!band(page, bandName) || objects.isEmpty())
        return pasted;
    apply(text, [&](ReportTemplate& t) {
        for (auto& b : t.pages[page].bands) {
            if (b.name != bandName)
                continue;
            for (ReportObject o : objects) {
                // "Memo12" copied becomes the next free "MemoN".
                QString base = o.name;
                // Trailing digits are stripped, then uniqueName numbers the base again.
                while (!base.isEmpty() && base.back().isDigit())
                    base.chop(1);
                // Names are checked against t, which already holds the copies pasted before this
                // one, so several pasted objects never get the same name.
                o.name = uniqueName(t, base.isEmpty() ? ReportEnumNames::name(o.kind) : base);
                o.rect.translate(offsetPx);
                b.objects.append(o);
                // apply() runs this lambda once, before returning, so pasted is filled by the time
                // it is returned.
                pasted.append({page, bandName, o.name});
            }
        }
    });
    return pasted;
}

QList<ObjectRef> DesignerDocument::duplicateObjects(const QList<ObjectRef>& refs,
                                                    const QPointF& offsetPx)
{
    QList<ObjectRef> copies;
    apply(QStringLiteral("複製"), [&](ReportTemplate& t) {
        for (const ObjectRef& ref : refs) {
            const ReportObject* original = find(t, ref);
            if (!original)
                continue;
            // The object is copied before anything is appended, because appending may reallocate
            // the list that original points into.
            ReportObject o = *original;
            QString base = o.name;
            while (!base.isEmpty() && base.back().isDigit())
                base.chop(1);
            o.name = uniqueName(t, base.isEmpty() ? ReportEnumNames::name(o.kind) : base);
            o.rect.translate(offsetPx);
            // The copy goes to the end of its band, so it is drawn over the others.
            for (auto& b : t.pages[ref.page].bands)
                if (b.name == ref.band)
                    b.objects.append(o);
            copies.append({ref.page, ref.band, o.name});
        }
    });
    return copies;
}

void DesignerDocument::restack(const QList<ObjectRef>& refs, Stacking to)
{
    apply(to == Stacking::Front ? QStringLiteral("最前面へ") : QStringLiteral("最背面へ"),
          [&](ReportTemplate& t) {
              for (const ObjectRef& ref : refs) {
                  if (ref.page < 0 || ref.page >= t.pages.size())
                      continue;
                  for (auto& b : t.pages[ref.page].bands) {
                      if (b.name != ref.band)
                          continue;
                      const auto it =
                          std::find_if(b.objects.begin(), b.objects.end(),
                                       [&](const ReportObject& o) { return o.name == ref.object; });
                      if (it == b.objects.end())
                          continue;
                      // Copied before erase, since the iterator is invalid afterwards.
                      const ReportObject moved = *it;
                      b.objects.erase(it);
                      // Front appends so the object is drawn last; Back prepends so it is drawn
                      // first.
                      if (to == Stacking::Front)
                          b.objects.append(moved);
                      else
                          b.objects.prepend(moved);
                  }
              }
          });
}
