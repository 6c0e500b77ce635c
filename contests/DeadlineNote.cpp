/*
 * Builds the start-up deadline note, a non-modal dialog whose plain-text label holds the lines of
 * text(), with one button that asks for 応募管理 and one that closes.
 */
#include "contests/DeadlineNote.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DeadlineNote::DeadlineNote(const std::vector<ContestEntry>& entries, const QDate& today,
                           QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("応募の締切"));
    setModal(false);
    LabelText = new QLabel(text(entries, today), this);
    // Plain text, so contest names and titles are never read as markup.
    LabelText->setTextFormat(Qt::PlainText);
    LabelText->setWordWrap(true);
    BtnOpenBoard = new QPushButton(QStringLiteral("応募管理を開く"), this);
    BtnClose = new QPushButton(QStringLiteral("閉じる"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOpenBoard);
    buttons->addWidget(BtnClose);
    auto* column = new QVBoxLayout(this);
    column->addWidget(LabelText);
    column->addLayout(buttons);

    // The request is emitted before closing, so the receiver acts while the note still exists.
    connect(BtnOpenBoard, &QPushButton::clicked, this, [this] {
        emit openBoardRequested();
        close();
    });
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
}

QString DeadlineNote::text(const std::vector<ContestEntry>& entries, const QDate& today)
{
    QStringList lines{QStringLiteral("締切が近く、まだ応募日が入っていない応募作品があります。")};
    for (const ContestEntry& e : entries) {
        // Days from today to closing: 0 shows 今日, 3 shows あと3日. An entry with no entry title shows
        // the photo's title.
        const qint64 left = today.daysTo(e.closing);
        lines << QStringLiteral("・%1「%2」　締切 %3（%4）")
                     .arg(e.contest, e.title.isEmpty() ? e.photoTitle : e.title,
                          e.closing.toString(QStringLiteral("yyyy/MM/dd")),
                          left == 0 ? QStringLiteral("今日")
                                    : QStringLiteral("あと%1日").arg(left));
    }
    return lines.join(u'\n');
}
