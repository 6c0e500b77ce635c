#pragma once

#include <QPlainTextEdit>

// The multi-line text box of the Exif information window. It tells, after the box has
// handled them, of the key and mouse events that may change the selection, so that the
// window's copy rule sees the selection as the user left it.
class ReportMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit ReportMemo(QWidget* parent = nullptr);

signals:
    // A key went down or up, a mouse button went down or up, or a double click.
    void inputHandled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
