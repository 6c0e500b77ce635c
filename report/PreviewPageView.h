#pragma once

#include <QImage>
#include <QWidget>

// Shows one rendered page on a grey desk; the image is made by the preview,
// at the screen's device-pixel ratio, and drawn at its logical size.
class PreviewPageView : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewPageView(QWidget* parent = nullptr);
    void setPageImage(const QImage& image);
    const QImage& pageImage() const { return FImage; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FImage;
};
