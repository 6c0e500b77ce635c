#pragma once

#include "contests/ContestEntries.h"

#include <QDate>
#include <QHash>
#include <QWidget>
#include <functional>
#include <vector>

class PictureLoader;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TDTMPhotoDiary;

// 応募管理: every contest entry of the catalogue grouped by contest, each
// group by closing date, with its state on the day, the number of entries
// per contest and per photographer, and a thumbnail. It follows the photo
// dataset (a post, a delete, a new selection read it again); a double click
// names the record to show on the card.
class ContestBoard : public QWidget
{
    Q_OBJECT

public:
    using Today = std::function<QDate()>;
    ContestBoard(TDTMPhotoDiary& dataModule, Today today, QWidget* parent = nullptr);
    ~ContestBoard() override;

    QRadioButton* RadioMine = nullptr;
    QRadioButton* RadioAll = nullptr;
    QCheckBox* CheckBeforeClosing = nullptr;
    QPushButton* BtnSameWork = nullptr;
    QPushButton* BtnLabels = nullptr;
    QPushButton* BtnClose = nullptr;
    QTreeWidget* Tree = nullptr;
    QLabel* LabelCounts = nullptr;

    enum Column
    {
        ColumnEntry, // the contest on a group row, the entry title on an entry row
        ColumnState,
        ColumnClosing,
        ColumnEntered,
        ColumnTheme,
        ColumnPhotographer,
        ColumnRegistrant,
        ColumnCount
    };

    // Reads the entries again and shows them under the filters.
    void reload();
    // The entries shown, in their order (what the labels print).
    const std::vector<const ContestEntry*>& shown() const { return m_shown; }
    // The notice period of the settings (days before the closing date).
    int noticeDays() const;
    // Every pair of entries that are the same work, one line each; empty when none.
    QStringList sameWorkPairs();

    static QString noSameWork() { return QStringLiteral("同じ作品の応募は見つかりませんでした。"); }
    static QString sameWorkFound() { return QStringLiteral("同じ作品と思われる応募があります。"); }

    // The thumbnails' size.
    static constexpr QSize kThumbnail{48, 36};

signals:
    // The user asked for the record on the card.
    void recordChosen(int id);
    // The user asked to print the labels of the entries shown.
    void labelsRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void connectHandlers();
    void fill();
    void requestVisibleThumbnails();
    void scheduleReload();
    void BtnSameWorkClick();

    TDTMPhotoDiary& m_dm;
    Today m_today;
    std::vector<ContestEntry> m_entries;
    std::vector<const ContestEntry*> m_shown;
    QHash<int, QTreeWidgetItem*> m_items; // by photo number
    QHash<int, const ContestEntry*> m_byId;
    PictureLoader* m_loader = nullptr;
    QTimer* m_reloadTimer = nullptr;
};
