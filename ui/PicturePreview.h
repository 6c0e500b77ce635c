#pragma once

#include <QLabel>

class QFileDialog;

// A picture beside a file dialog's list showing the file under the cursor,
// read at the preview's size (JPEG files are decoded at a reduced scale, so
// a camera file shows at once).
class PicturePreview : public QLabel
{
    Q_OBJECT

public:
    // Puts the preview into the dialog's own layout (Qt's dialog, not the
    // desktop's) and follows its current file.
    static PicturePreview* attachTo(QFileDialog& dialog);

    void showFile(const QString& path);

private:
    explicit PicturePreview(QWidget* parent);
};
