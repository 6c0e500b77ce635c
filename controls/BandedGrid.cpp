/*
 * Draws a data set as records of several rows each, grouped in captioned bands across the width,
 * with a current-record arrow, in-place cell editors and pictures read on demand. GridRows
 * supplies counts, text and picture sources, fetching ahead as the grid asks. The vertical scroll
 * bar's value is the first visible record. Data-source signals drive refreshes, and the source's
 * update-record step writes an open editor's text before the record changes. Pictures are cached
 * by key: small ones are read on the UI thread within a time budget, large ones go to a
 * PictureLoader.
 */
#include "controls/BandedGrid.h"

#include "controls/GridCellEditor.h"
#include "controls/GridRows.h"
#include "data/AbortOperation.h"
#include "data/DataSource.h"
#include "data/DatabaseError.h"
#include "data/DateText.h"
#include "data/Field.h"
#include "prompt/Prompter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>

BandedGrid::BandedGrid(Prompter& prompter, QWidget* parent)
    : QAbstractScrollArea(parent), m_prompter(prompter), m_rows(new GridRows(this))
{
    connect(&m_loader, &PictureLoader::ready, this, &BandedGrid::pictureReady);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One scroll step is one record, since the bar's value is a record index.
    verticalScrollBar()->setSingleStep(1);
    connect(m_rows, &GridRows::rowsChanged, this, &BandedGrid::onRowsChanged);
}

BandedGrid::~BandedGrid() = default;

void BandedGrid::setDataSource(DataSource* source)
{
    // Only this grid's connections to the old source are dropped.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_rows->setDataSet(source ? source->dataSet() : nullptr);
    if (m_source) {
        // A signal naming a field is one changed value, so a repaint is enough; without a field
        // the rows and scroll position are refreshed too.
        connect(m_source, &DataSource::dataChanged, this, [this](Field* f) {
            if (f) {
                viewport()->update();
                return;
            }
            onDataChanged();
        });
        connect(m_source, &DataSource::stateChanged, this, &BandedGrid::onStateChanged);
        // Text typed in a cell reaches the record before anything leaves it.
        connect(m_source, &DataSource::updatingRecord, this,
                &BandedGrid::commitEditorBeforeLeaving);
    }
    // Brings rows and view in line with the new source at once, also when it is null.
    onStateChanged();
}

void BandedGrid::setGridLayout(const GridLayout& layout)
{
    m_layout = layout;
    updateScrollRange();
    viewport()->update();
}

void BandedGrid::setLookupList(const QString& fieldName, DataSource* listSource,
                               const QString& listField)
{
    m_lookups.insert(fieldName, Lookup{listSource, listField});
}

void BandedGrid::onRowsChanged(int row)
{
    // Pictures are kept by what they are, so a changed row needs nothing;
    // blob ids mean something else in another catalogue.
    if (row < 0)
        m_pictures.clear();
    updateScrollRange();
    viewport()->update();
}

void BandedGrid::onStateChanged()
{
    if (m_source && m_rows->dataSet() != m_source->dataSet())
        m_rows->setDataSet(m_source->dataSet());
    onDataChanged();
}

void BandedGrid::onDataChanged()
{
    m_current = m_rows->currentRow();
    // An editor never stays open over a record that is no longer current.
    if (m_editor && m_current != m_editRecord)
        closeEditor();
    updateScrollRange();
    followCurrent();
    viewport()->update();
}

int BandedGrid::rowHeight() const
{
    // Text height plus 6 pixels of padding: a 16-pixel font gives 22.
    return fontMetrics().height() + 6;
}

int BandedGrid::headerHeight() const
{
    // One row for band captions plus one per record row for column captions: with rowsPerRecord 2
    // and rows of 22, 66 pixels.
    return rowHeight() * (1 + m_layout.rowsPerRecord);
}

int BandedGrid::firstVisibleRecord() const
{
    return verticalScrollBar()->value();
}

int BandedGrid::visibleRecordCount() const
{
    const int h = viewport()->height() - headerHeight();
    // Rounds up so a partly shown record counts: 334 pixels below the header with 44-pixel records
    // give 8, though only 7 fit whole.
    return std::max(1, (h + recordHeight() - 1) / std::max(1, recordHeight()));
}

int BandedGrid::recordCount()
{
    return m_rows->count();
}

void BandedGrid::updateScrollRange()
{
    // Whole records only: the same 334 and 44 give 7, used as the page step.
    const int full =
        std::max(1, (viewport()->height() - headerHeight()) / std::max(1, recordHeight()));
    // Rows are fetched a screenful ahead of what is shown.
    const int known = m_rows->count(firstVisibleRecord() + 2 * visibleRecordCount() + 1);
    // Without the blocker, a value clamped by the new range would reach scrollContentsBy, which
    // calls this again and closes any editor.
    const QSignalBlocker blocker(verticalScrollBar());
    verticalScrollBar()->setPageStep(full);
    // The top stops where the last known record sits on the bottom line: 30 known and 7 full give
    // a maximum of 23.
    verticalScrollBar()->setRange(0, std::max(0, known - full));
}

void BandedGrid::followCurrent()
{
    if (m_current < 0)
        return;
    const int first = firstVisibleRecord();
    const int full =
        std::max(1, (viewport()->height() - headerHeight()) / std::max(1, recordHeight()));
    // A record above the view goes to the top, one below to the bottom line: first 10, 7 full and
    // current 20 scroll to 14.
    if (m_current < first)
        scrollToRecord(m_current);
    else if (m_current >= first + full)
        scrollToRecord(m_current - full + 1);
}

void BandedGrid::scrollToRecord(int record)
{
    // Rows are fetched past the target first, so the new range reaches it and setValue is not
    // clamped short.
    m_rows->count(record + 2 * visibleRecordCount() + 1);
    updateScrollRange();
    verticalScrollBar()->setValue(record);
    viewport()->update();
}

void BandedGrid::scrollContentsBy(int, int)
{
    // The editor was placed for the old scroll position, so it is closed rather than left over the
    // wrong cell.
    closeEditor();
    updateScrollRange();
    viewport()->update();
}

void BandedGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void BandedGrid::pictureReady(const QVariant& key, const QImage& image)
{
    m_pictures.insert(key, image);
    viewport()->update();
}

QRect BandedGrid::bandRect(int band) const
{
    int total = 0;
    for (const auto& b : m_layout.bands)
        total += b.width;
    // Band widths are design proportions of the width right of the indicator: bands 100 and 300
    // over 800 pixels give 0–200 and 200–800. Both edges come from running sums, so neighbouring
    // bands meet without a rounding gap. The height is left 0 for callers to set.
    const int available = viewport()->width() - indicatorWidth();
    int left = 0;
    for (int i = 0; i < band; ++i)
        left += m_layout.bands[i].width;
    const int x0 = indicatorWidth() + (total ? left * available / total : 0);
    const int x1 =
        indicatorWidth() + (total ? (left + m_layout.bands[band].width) * available / total : 0);
    return QRect(x0, 0, x1 - x0, 0);
}

QRect BandedGrid::cellRect(int record, int column) const
{
    if (column < 0 || column >= m_layout.columns.size())
        return {};
    const GridColumn& c = m_layout.columns[column];
    const QRect band = bandRect(c.band);
    // The columns starting in the same row share the band's width in
    // proportion to their widths; one of width 0 takes what is left.
    int designTotal = 0;
    int before = 0;
    int flexible = 0;
    for (int i = 0; i < m_layout.columns.size(); ++i) {
        const GridColumn& o = m_layout.columns[i];
        if (o.band != c.band || o.row != c.row)
            continue;
        designTotal += o.width;
        flexible += o.width == 0;
        if (i < column)
            before += o.width;
    }
    const int bandDesign = m_layout.bands[c.band].width;
    // With a width-0 column in the row, the scale is the band's design width; otherwise it is the
    // sum of the row's widths. Columns of 100 and 200 fill the band a third and two thirds.
    const int scaleTo = flexible ? bandDesign : std::max(1, designTotal);
    int x0 = band.left() + before * band.width() / scaleTo;
    int x1 = band.left() + (before + c.width) * band.width() / scaleTo;
    bool last = true;
    for (int i = column + 1; i < m_layout.columns.size(); ++i)
        if (m_layout.columns[i].band == c.band && m_layout.columns[i].row == c.row)
            last = false;
    // The last column in its row reaches the band's right edge, taking up rounding and any
    // leftover width.
    if (last)
        x1 = band.right() + 1;
    // A cell starts c.row row heights below its record's top; rowSpan sets how many rows it
    // covers.
    const int top =
        headerHeight() + (record - firstVisibleRecord()) * recordHeight() + c.row * rowHeight();
    return QRect(x0, top, x1 - x0, c.rowSpan * rowHeight());
}

std::pair<int, int> BandedGrid::cellAt(const QPoint& pos) const
{
    if (pos.y() < headerHeight())
        return {-1, -1};
    // The record may lie past the end of the data, so callers check it; a point in no cell, such
    // as on the indicator, gives column −1.
    const int record = firstVisibleRecord() + (pos.y() - headerHeight()) / recordHeight();
    for (int c = 0; c < m_layout.columns.size(); ++c)
        if (cellRect(record, c).contains(pos))
            return {record, c};
    return {record, -1};
}

QString BandedGrid::cellText(int record, int column)
{
    const GridColumn& c = m_layout.columns.value(column);
    switch (c.kind) {
    case GridColumn::Kind::Unbound:
    case GridColumn::Kind::Picture:
        return {};
    case GridColumn::Kind::Mark:
        // A value missing from the column's marks shows nothing.
        return c.marks.value(m_rows->value(record, c.fieldName).toString());
    default:
        return m_rows->displayText(record, c.fieldName);
    }
}

void BandedGrid::paintHeader(QPainter& p)
{
    const QColor face = palette().color(QPalette::Button);
    const int rh = rowHeight();
    p.fillRect(QRect(0, 0, viewport()->width(), headerHeight()), face);
    p.setPen(palette().color(QPalette::Mid));
    for (int b = 0; b < m_layout.bands.size(); ++b) {
        const QRect r = bandRect(b).adjusted(0, 0, 0, rh);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(r, Qt::AlignCenter, m_layout.bands[b].caption);
        p.setPen(palette().color(QPalette::Mid));
    }
    for (int c = 0; c < m_layout.columns.size(); ++c) {
        const GridColumn& col = m_layout.columns[c];
        QRect r = cellRect(firstVisibleRecord(), c);
        // Only the horizontal place comes from cellRect; each caption sits in header row 1 +
        // col.row.
        r.moveTop(rh * (1 + col.row));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(r.adjusted(3, 0, -3, 0), int(col.headerAlignment), col.caption);
        p.setPen(palette().color(QPalette::Mid));
    }
}

void BandedGrid::paintPicture(QPainter& p, int record, const QString& field, const QRect& cell)
{
    const QRect area = cell.adjusted(2, 2, -2, -2);
    const QVariant key = m_rows->pictureKey(record, field);
    // Every painted key is noted so the loader can drop requests for pictures no longer on screen.
    m_paintedKeys.append(key);
    const QImage* image = m_pictures.find(key);
    if (!image) {
        // Reading pictures is bounded per paint, so that a screenful of
        // camera files never holds the UI thread long; the rest come in the
        // next turns of the event loop.
        if (m_picturesRead > 0 && m_paintClock.elapsed() > kPictureReadBudgetMs) {
            m_picturesDeferred = true;
            return;
        }
        ++m_picturesRead;
        const BlobSource source = m_rows->blobSource(record, field, PictureLoader::SyncBytes);
        // Decoded at the cell's size in device pixels, so a high-DPI screen gets a sharp picture
        // and the cache keeps no more than that.
        const QSize box = area.size() * devicePixelRatio();
        if (!source.isKnown() || source.size() > PictureLoader::SyncBytes) {
            // A larger picture, up to a camera's whole file: read and
            // decoded off the UI thread, drawn when done.
            m_loader.request(key, source, box);
            return;
        }
        image = &m_pictures.decode(key, source.read(), box);
    }
    // A picture that decoded to nothing leaves the cell empty.
    if (image->isNull())
        return;
    const QSize size = image->size().scaled(area.size(), Qt::KeepAspectRatio);
    const QRect target(area.left() + (area.width() - size.width()) / 2,
                       area.top() + (area.height() - size.height()) / 2, size.width(),
                       size.height());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, *image);
}

void BandedGrid::paintRecord(QPainter& p, int record, int top)
{
    const bool current = record == m_current;
    const QRect indicator(0, top, indicatorWidth(), recordHeight());
    p.fillRect(indicator, palette().color(QPalette::Button));
    if (current) {
        const QPoint c = indicator.center();
        const QPolygon arrow(
            {QPoint(c.x() - 3, c.y() - 4), QPoint(c.x() + 2, c.y()), QPoint(c.x() - 3, c.y() + 4)});
        p.setBrush(palette().color(QPalette::ButtonText));
        p.setPen(Qt::NoPen);
        p.drawPolygon(arrow);
        p.setBrush(Qt::NoBrush);
    }
    for (int c = 0; c < m_layout.columns.size(); ++c) {
        const GridColumn& col = m_layout.columns[c];
        const QRect r = cellRect(record, c);
        if (current)
            p.fillRect(r, palette().color(QPalette::AlternateBase));
        p.setPen(palette().color(QPalette::Midlight));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (col.kind == GridColumn::Kind::Picture) {
            paintPicture(p, record, col.fieldName, r);
            continue;
        }
        p.setPen(palette().color(QPalette::Text));
        const Qt::Alignment align =
            col.kind == GridColumn::Kind::Mark ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
        p.drawText(r.adjusted(3, 0, -3, 0), int(align), cellText(record, c));
    }
}

void BandedGrid::paintEvent(QPaintEvent*)
{
    // The per-paint bookkeeping starts afresh; the guard below runs even when painting throws.
    m_paintedKeys.clear();
    m_paintClock.start();
    m_picturesRead = 0;
    m_picturesDeferred = false;
    const auto afterPaint = qScopeGuard([this] {
        // Pictures queued for rows that have scrolled away are not decoded.
        m_loader.keepOnly(m_paintedKeys);
        // A deferred picture schedules a repaint from the event loop, so the rest arrive in the
        // following paints.
        if (m_picturesDeferred)
            QTimer::singleShot(0, viewport(), qOverload<>(&QWidget::update));
    });
    QPainter p(viewport());
    // Records are clipped below the header so a part-scrolled record never draws over it; the
    // header is painted last, unclipped.
    p.setClipRect(QRect(0, headerHeight(), viewport()->width(), viewport()->height()));
    const int first = firstVisibleRecord();
    try {
        // Asks for rows up to the last visible record and prepares that range before any cell is
        // read.
        const int records = m_rows->count(first + visibleRecordCount());
        m_rows->prepare(first, std::min(records, first + visibleRecordCount()) - 1);
        for (int r = first; r < records; ++r) {
            const int top = headerHeight() + (r - first) * recordHeight();
            // A partly shown last record is painted and clipped; the first record wholly below
            // ends the loop.
            if (top >= viewport()->height())
                break;
            paintRecord(p, r, top);
        }
    } catch (const DatabaseError& error) {
        // Painting never raises an error box (it would come back with every
        // paint); the command that meets the error tells it.
        qWarning("rows not painted: %s", error.what());
    }
    p.setClipping(false);
    paintHeader(p);
}

void BandedGrid::mousePressEvent(QMouseEvent* event)
{
    const auto [record, column] = cellAt(event->position().toPoint());
    // Clicks below the last record do nothing.
    if (record < 0 || record >= m_rows->count(record + 1))
        return;
    // Moving to another record has the cell's text written first (or refused
    // with its warning) by the dataset's update-record step.
    if (record == m_current)
        commitEditor();
    try {
        m_rows->makeCurrent(record);
    } catch (const AbortOperation&) {
        return; // a rule refused to leave the record
    }
    m_current = m_rows->currentRow();
    viewport()->update();
    // A click on the indicator only moves the record; a cell click also names its column by
    // caption.
    if (column >= 0)
        emit cellClicked(record, m_layout.columns[column].caption);
}

void BandedGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const auto [record, column] = cellAt(event->position().toPoint());
    if (record >= 0 && column >= 0)
        editCell(record, column);
}

void BandedGrid::keyPressEvent(QKeyEvent* event)
{
    DataSet* ds = m_source ? m_source->dataSet() : nullptr;
    switch (event->key()) {
    // Up and Down move the data set itself; other keys keep the scroll area's handling.
    case Qt::Key_Down:
        if (ds && ds->isActive())
            ds->next();
        return;
    case Qt::Key_Up:
        if (ds && ds->isActive())
            ds->prior();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void BandedGrid::editCell(int record, int column)
{
    closeEditor();
    const GridColumn& col = m_layout.columns.value(column);
    // Marks, pictures, unbound columns, columns with no field name and columns that are not
    // editable open no editor.
    if (!col.editable || col.fieldName.isEmpty() || col.kind == GridColumn::Kind::Mark ||
        col.kind == GridColumn::Kind::Picture || col.kind == GridColumn::Kind::Unbound || !m_source)
        return;
    try {
        // makeCurrent can refuse by returning false or through AbortOperation from a rule; either
        // way no editor opens.
        if (!m_rows->makeCurrent(record))
            return;
    } catch (const AbortOperation&) {
        return;
    }
    DataSet* ds = m_source->dataSet();
    Field* f = ds ? ds->findField(col.fieldName) : nullptr;
    if (!f)
        return;
    m_current = m_rows->currentRow();
    m_editRecord = m_current;
    std::optional<QStringList> lookupTexts;
    // A registered lookup always passes a list, empty when its source is missing or inactive; a
    // column without one passes none.
    if (col.kind == GridColumn::Kind::Lookup && m_lookups.contains(col.fieldName)) {
        const Lookup& l = m_lookups[col.fieldName];
        lookupTexts.emplace();
        if (DataSet* list = l.source ? l.source->dataSet() : nullptr; list && list->isActive())
            lookupTexts = list->columnTexts(l.field);
    }
    m_editor = new GridCellEditor(m_source, col, *f, lookupTexts, viewport());
    // A commit or cancel from the editor hands focus back to the grid; left commits without moving
    // focus, and refused drops the text.
    connect(m_editor, &GridCellEditor::committed, this, [this] {
        commitEditor();
        setFocus();
    });
    connect(m_editor, &GridCellEditor::cancelled, this, [this] {
        closeEditor();
        setFocus();
    });
    connect(m_editor, &GridCellEditor::left, this, &BandedGrid::commitEditor);
    connect(m_editor, &GridCellEditor::refused, this, &BandedGrid::closeEditor);
    m_editor->setGeometry(cellRect(m_editRecord, column));
    m_editor->show();
    m_editor->setFocus();
}

void BandedGrid::commitEditor()
{
    if (!m_editor)
        return;
    // Column and text are copied before closing, because closing clears m_editor and schedules its
    // deletion. Writing after the close means any refresh the write sets off finds no editor open.
    const GridColumn col = m_editor->column();
    const QString text = m_editor->text();
    closeEditor();
    GridCellEditor::write(m_source, col, text);
}

void BandedGrid::commitEditorBeforeLeaving()
{
    if (!m_editor)
        return;
    if (m_editor->holdsInvalidDate()) {
        // A button took the record away while the cell holds no date: the
        // user is told, the cell stays open to be put right.
        DataSet* ds = m_source->dataSet();
        m_prompter.warning(QStringLiteral("「%1」の日付が正しくありません。")
                               .arg(ds->findField(m_editor->column().fieldName)->displayLabel()));
        ds->refuseUpdate();
        return;
    }
    commitEditor();
}

void BandedGrid::closeEditor()
{
    if (!m_editor)
        return;
    GridCellEditor* editor = m_editor;
    // m_editor is cleared first and the editor disconnected, so signals it sends while hiding
    // cannot call back into commitEditor; deleteLater lets this run from inside one of the
    // editor's own signals.
    m_editor = nullptr;
    editor->disconnect(this);
    editor->hide();
    editor->deleteLater();
    viewport()->update();
}
