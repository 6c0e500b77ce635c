#pragma once

#include <QPixmap>
#include <QWidget>

// The splash window shown while the catalogue connects: borderless, on top,
// centred, one picture in its middle.
class TFormSplash : public QWidget
{
    Q_OBJECT

public:
    explicit TFormSplash(QWidget* parent = nullptr);
    // Shows the window and paints it at once, before the event loop runs.
    void showAndPaint();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QPixmap makePicture(qreal devicePixelRatio = 1.0);

    QPixmap m_picture;
};
