/*
 * Shows a thumbnail of the file under a Qt file dialog's cursor. attachTo() puts a fixed-size
 * framed label into the dialog's grid and connects currentChanged to showFile(), which decodes the
 * file at the reduced size.
 */
#include "ui/PicturePreview.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>

namespace {
constexpr int kSide = 220;
}

PicturePreview::PicturePreview(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("picturePreview"));
    setFixedSize(kSide, kSide);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
}

PicturePreview* PicturePreview::attachTo(QFileDialog& dialog)
{
    // Only Qt's own dialog has a grid layout to add to; when the layout is not a grid, no preview
    // is made and nullptr is returned.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return nullptr;
    auto* preview = new PicturePreview(&dialog);
    grid->addWidget(preview, 1, grid->columnCount(), grid->rowCount() - 1, 1);
    connect(&dialog, &QFileDialog::currentChanged, preview, &PicturePreview::showFile);
    return preview;
}

void PicturePreview::showFile(const QString& path)
{
    clear();
    if (!QFileInfo(path).isFile())
        return;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(size.scaled(kSide - 8, kSide - 8, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        setText(QStringLiteral("（プレビューなし）"));
    else
        setPixmap(QPixmap::fromImage(image));
}
