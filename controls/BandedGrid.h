#pragma once

#include "controls/GridCellEditor.h"
#include "controls/GridLayout.h"
#include "controls/PictureCache.h"
#include "controls/PictureLoader.h"

#include "data/DataSource.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QPointer>

class DataSource;
class GridRows;
class Prompter;
class QLineEdit;

// A grid of records over a data source, each record in several rows of
// cells under band headers and column headers, with a record indicator. It
// shows the dataset's own rows in the dataset's order (GridRows) and follows
// their signals.
// Pictures are decoded only for the records on screen, at the size of their
// cells, a few kept; a large one is decoded off the UI thread. The
// current record follows the dataset and a click moves the dataset. Cells of
// editable columns are edited in place (double-click, F2 or Return) under the
// dataset's edit rules.
class BandedGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // The prompter tells that a cell's text is no date when a button takes the record.
    explicit BandedGrid(Prompter& prompter, QWidget* parent = nullptr);
    ~BandedGrid() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }

    void setGridLayout(const GridLayout& layout);
    const GridLayout& gridLayout() const { return m_layout; }
    // The list offered by a Lookup column's editor.
    void setLookupList(const QString& fieldName, DataSource* listSource, const QString& listField);

    // Geometry, in viewport coordinates.
    int rowHeight() const;
    int recordHeight() const { return rowHeight() * m_layout.rowsPerRecord; }
    int headerHeight() const;
    int indicatorWidth() const { return 12; }
    int firstVisibleRecord() const;
    int visibleRecordCount() const;
    QRect cellRect(int record, int column) const;
    // Record and column at a point; -1 where there is none.
    std::pair<int, int> cellAt(const QPoint& pos) const;

    int recordCount();
    int currentRecord() const { return m_current; }
    QString cellText(int record, int column);
    // Pictures decoded so far.
    int decodeCount() const { return m_pictures.decodeCount(); }
    // Large pictures still being decoded off the UI thread.
    PictureLoader& pictureLoader() { return m_loader; }

    void scrollToRecord(int record);
    void editCell(int record, int column);
    QLineEdit* cellEditor() const { return m_editor; }

signals:
    // A cell was clicked; caption is its column's caption.
    void cellClicked(int record, const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Lookup
    {
        QPointer<DataSource> source;
        QString field;
    };

    void onDataChanged();
    void onRowsChanged(int row);
    void onStateChanged();
    void updateScrollRange();
    void followCurrent();
    QVector<int> columnLefts(int band, int row, int* widths) const;
    QRect bandRect(int band) const;
    void paintHeader(QPainter& p);
    void paintRecord(QPainter& p, int record, int top);
    void paintPicture(QPainter& p, int record, const QString& field, const QRect& cell);
    void pictureReady(const QVariant& key, const QImage& image);
    void commitEditor();
    void commitEditorBeforeLeaving();
    void closeEditor();

    Prompter& m_prompter;
    QPointer<DataSource> m_source;
    GridRows* m_rows;
    GridLayout m_layout;
    QHash<QString, Lookup> m_lookups;
    PictureCache m_pictures{12};
    PictureLoader m_loader;
    QVariantList m_paintedKeys; // the pictures of the last paint
    static constexpr int kPictureReadBudgetMs = 6;
    QElapsedTimer m_paintClock;
    int m_picturesRead = 0;
    bool m_picturesDeferred = false;
    int m_current = -1;
    GridCellEditor* m_editor = nullptr;
    int m_editRecord = -1;
};
