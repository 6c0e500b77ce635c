#pragma once

#include "catalogue/PhotoBin.h"

#include <QIcon>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class TDTMPhotoDiary;
class Transaction;

// ごみ箱: the photo records deleted from the catalogue, the latest first,
// with when and by whom, the title and a thumbnail. The registrant of a
// record (or SYSDBA) can put it back (元に戻す) or remove it for good
// (完全に削除); SYSDBA can empty the records deleted more than a number of
// days ago. The server checks the same rules; its refusal is shown as the
// program's warning. Each command works in a short transaction of its own,
// so the card's pending edit is never touched.
class TFormGomibako : public QWidget
{
    Q_OBJECT

public:
    TFormGomibako(TDTMPhotoDiary& dataModule, QWidget* parent = nullptr);
    ~TFormGomibako() override;

    QTreeWidget* TreeBin = nullptr;
    QPushButton* BtnRestore = nullptr;
    QPushButton* BtnRemove = nullptr;
    QLabel* LabelOlderDays = nullptr;
    QSpinBox* SpinOlderDays = nullptr;
    QPushButton* BtnEmptyOld = nullptr;
    QPushButton* BtnClose = nullptr;
    QLabel* LabelNote = nullptr;

    enum Column
    {
        ColumnDeletedAt,
        ColumnDeletedBy,
        ColumnTitle,
        ColumnShot,
        ColumnRegistrant,
        ColumnCount
    };

    // Reads the bin again.
    void reload();
    const std::vector<PhotoBin::Entry>& entries() const { return m_entries; }

    static QString removeQuestion()
    {
        return QStringLiteral("選んだレコードをごみ箱から完全に削除しますか？\r\n"
                              "削除したレコードは元に戻せません。");
    }
    static QString emptyQuestion(int days, qint64 count);
    static QString sysdbaOnly() { return QStringLiteral("SYSDBA以外はごみ箱を空にできません。"); }
    static QString restoredNote(int oldId, int newId);
    static QString notKept()
    {
        return QStringLiteral("このデータベースにはごみ箱がありません。"
                              "管理者がデータベースを更新すると使えるようになります。");
    }
    static QString gone()
    {
        return QStringLiteral("このレコードは、ほかのユーザーが元に戻したか削除したため、"
                              "ごみ箱にありません。");
    }
    static constexpr QSize kThumbnail{64, 48};

signals:
    // A record went back into the catalogue under this number.
    void restored(int id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void connectHandlers();
    void updateInterface();
    bool keepsBin() const;
    const PhotoBin::Entry* current() const;
    // Runs a command in a short transaction of its own; false, after the
    // message, when it failed (the list is read again then).
    bool runCommand(const QString& failure, const std::function<void(Transaction&)>& command);

    void BtnRestoreClick();
    void BtnRemoveClick();
    void BtnEmptyOldClick();

    TDTMPhotoDiary& m_dm;
    std::vector<PhotoBin::Entry> m_entries;
    QString m_commandNote;             // what the last command did, kept over reloads
    std::map<int, QIcon> m_thumbnails; // by bin row, for the rows listed
};
