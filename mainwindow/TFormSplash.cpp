/*
 * Builds the splash window and its picture. The constructor draws the picture once through
 * makePicture at the window's pixel ratio, fixes the window size and centres it on the primary
 * screen. showAndPaint puts the window on screen without waiting for the event loop, and
 * paintEvent then fills the background and draws the stored picture in the middle.
 */
#include "mainwindow/TFormSplash.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

TFormSplash::TFormSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(makePicture(devicePixelRatio()))
{
    // The picture is 257 by 223, so this size leaves a 10-pixel margin on each side: (277 − 257) /
    // 2 = 10.
    setFixedSize(277, 243);
    // With no primary screen the window keeps its default position.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFormSplash::showAndPaint()
{
    show();
    // repaint paints at once, and processEvents excluding user input lets the window show on
    // screen without handling clicks or keys early.
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(250, 248, 240));
    // The size is divided by the pixel ratio, so at ratio 2 a 514 by 446 pixmap still counts as
    // 257 by 223 and lands at (10, 10).
    const QSizeF picture = m_picture.deviceIndependentSize();
    p.drawPixmap(QPointF((width() - picture.width()) / 2, (height() - picture.height()) / 2),
                 m_picture);
}

// A small picture of our own: an evening landscape in a photo frame with the
// program's name under it, drawn at the screen's pixel density.
QPixmap TFormSplash::makePicture(qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(257, 223) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF photo(18, 14, 221, 150);
    p.setPen(QPen(QColor(90, 80, 70), 6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(photo);
    QLinearGradient sky(photo.topLeft(), photo.bottomLeft());
    sky.setColorAt(0, QColor(50, 70, 140));
    sky.setColorAt(1, QColor(245, 170, 110));
    // A 6-pixel pen straddles the frame edge by 3 pixels on each side, so this inset starts the
    // sky at the frame's inner edge.
    p.fillRect(photo.adjusted(3, 3, -3, -3), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 235, 190));
    p.drawEllipse(QPointF(photo.center().x() + 40, photo.top() + 55), 16, 16);
    QPainterPath mountain;
    mountain.moveTo(photo.left() + 3, photo.bottom() - 3);
    mountain.lineTo(photo.left() + 70, photo.top() + 60);
    mountain.lineTo(photo.left() + 120, photo.top() + 100);
    mountain.lineTo(photo.left() + 165, photo.top() + 70);
    mountain.lineTo(photo.right() - 3, photo.bottom() - 40);
    mountain.lineTo(photo.right() - 3, photo.bottom() - 3);
    p.setBrush(QColor(60, 60, 90));
    p.drawPath(mountain);

    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(60, 50, 40));
    p.drawText(QRectF(0, 170, 257, 40), Qt::AlignCenter, QStringLiteral("ルクスノート"));
    return pixmap;
}
