#pragma once

#include "contests/ContestEntries.h"

#include <QDate>
#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;

// The note after start-up naming the user's entries not yet entered whose
// closing date is near: not modal, with a button that opens 応募管理.
class DeadlineNote : public QDialog
{
    Q_OBJECT

public:
    DeadlineNote(const std::vector<ContestEntry>& entries, const QDate& today,
                 QWidget* parent = nullptr);

    QLabel* LabelText = nullptr;
    QPushButton* BtnOpenBoard = nullptr;
    QPushButton* BtnClose = nullptr;

    // The note's text for the entries due on `today`.
    static QString text(const std::vector<ContestEntry>& entries, const QDate& today);

signals:
    void openBoardRequested();
};
