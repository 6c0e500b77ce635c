#include "mainwindow/PhotoImport.h"

#include "catalogue/TDTMPhotoDiary.h"
#include "exif/TExifInfo.h"
#include "imaging/EImageError.h"
#include "imaging/JpegDecoder.h"
#include "imaging/JpegEncoder.h"
#include "imaging/RotateBitmap.h"
#include "mainwindow/RecordCommands.h"
#include "prompt/Prompter.h"
#include "settings/TFormGazouSize.h"
#include "ui/BusyCursor.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QRadioButton>
#include <stdexcept>

namespace {

// Maker and model strings come padded with blanks or NULs.
QString trimmedOfControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("ファイルを開けません。\n%1\n%2")
                                     .arg(path, file.errorString())
                                     .toStdString());
    return file.readAll();
}

QSize withinLimit(QSize size)
{
    if (qint64(size.width()) * size.height() > JpegDecoder::MaxPixels)
        throw EImageError::tooLarge(size.width(), size.height());
    return size;
}

// The picture's size as it lies in the file: the JPEG frame, or for another
// format whatever Qt's readers make of it. A picture too large to be shown
// ends the import here, before anything is decoded.
QSize pictureSize(const QByteArray& bytes)
{
    try {
        // The decoder's header read refuses frames over its pixel limit itself.
        const JpegHeader header = JpegDecoder::readHeader(bytes);
        return {header.width, header.height};
    } catch (const EImageError&) {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        if (size.isValid())
            return withinLimit(size);
        throw;
    }
}

// "2022:12:04 10:11:12" read as 2022/12/04 10:11:12.
QDateTime exifDateTime(const QString& text)
{
    const QString slashed =
        text.mid(0, 4) + u'/' + text.mid(5, 2) + u'/' + text.mid(8, 2) + u' ' + text.mid(11, 8);
    const QDateTime value = QDateTime::fromString(slashed, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    if (!value.isValid())
        throw std::runtime_error(
            QStringLiteral("撮影日時を日付として読み取れません：%1").arg(text).toStdString());
    return value;
}

} // namespace

PhotoImport::PhotoImport(TDTMPhotoDiary& dataModule, RecordCommands& commands, TExifInfo& exifInfo,
                         TFormGazouSize& sizeWindow, int& destWidth)
    : m_dm(dataModule), m_commands(commands), m_exif(exifInfo), m_sizeWindow(sizeWindow),
      m_destWidth(destWidth)
{
}

FileDialogOptions PhotoImport::openPictureDialog()
{
    return {
        .title = QStringLiteral("写真を読み込む"),
        .filters = {{QStringLiteral("JPEG イメージファイル (*.jpg)"), QStringLiteral("*.jpg")},
                    {QStringLiteral("JPEG イメージファイル (*.jpeg)"), QStringLiteral("*.jpeg")},
                    {QStringLiteral("すべて (*.png;*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.tif;*."
                                    "tiff;*.ico;*.emf;*.wmf)"),
                     QStringLiteral("*.png;*.gif;*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;"
                                    "*.emf;*.wmf")}},
        .defaultExtension = QStringLiteral("jpg"),
        .picturePreview = true};
}

QString PhotoImport::turnQuestion()
{
    return QStringLiteral(
        "画像サイズが大きいと、画像を縦長に変換するのに\r\n少々時間がかかります。"
        "それでも実行しますか？\r\n[はい]で変換します。[いいえ]でそのまま保存します。");
}

QString PhotoImport::reencodeQuestion()
{
    return QStringLiteral(
        "画像サイズを変更しますか？\r\n[はい]で変換します。[いいえ]でそのまま保存します。");
}

DataSet& PhotoImport::photos() const
{
    return m_dm.IBDataSetPhotoDiary;
}

void PhotoImport::run(bool askForFile, QString& srcImageFilename)
{
    DataSet& ds = photos();
    if (!ds.isActive())
        return;
    // Typed text of the record on screen goes into it before the append
    // posts it; a refused post has been told and stops the import.
    if (!m_commands.postTypedRecord())
        return;
    QString lastDir;
    QString lastFile;
    if (!ds.isEmpty()) {
        lastDir = ds.fieldByName(QStringLiteral("DIRNAME"))->asString();
        lastFile = ds.fieldByName(QStringLiteral("FILENAME"))->asString();
    }
    ds.append();

    if (askForFile) {
        const std::optional<QString> chosen = m_dm.prompter().openFileName(openPictureDialog());
        if (!chosen) {
            goBack(lastDir, lastFile);
            return;
        }
        srcImageFilename = *chosen;
    }

    BusyCursor busy;
    const QFileInfo info(srcImageFilename);
    ds.fieldByName(QStringLiteral("DIRNAME"))
        ->setAsString(QDir::toNativeSeparators(info.absolutePath()));
    ds.fieldByName(QStringLiteral("FILENAME"))->setAsString(info.fileName());

    const QByteArray file = readWholeFile(srcImageFilename);
    const QSize size = pictureSize(file);
    store(file); // the card shows the picture at once

    if (m_exif.IsExif(srcImageFilename)) {
        const Turn turn = readExif(srcImageFilename);
        if (!askSize(size.width(), size.height())) {
            goBack(lastDir, lastFile);
            return;
        }
        if (!resizeChosen()) {
            bool turnIt = false;
            if (turn != Turn::None) {
                BusyCursor::Pause arrow;
                turnIt = m_dm.prompter().askYesNo(MessageKind::Confirmation, turnQuestion());
            }
            if (turnIt)
                store(turnedAtFullSize(file, turn));
        } else if (size.width() > m_destWidth) {
            store(reduced(file, m_destWidth, turn));
        } else if (turn != Turn::None) {
            store(turnedAtFullSize(file, turn));
        }
    } else {
        if (!askSize(size.width(), size.height())) {
            goBack(lastDir, lastFile);
            return;
        }
        if (!resizeChosen()) {
            bool encode = false;
            {
                BusyCursor::Pause arrow;
                encode = m_dm.prompter().askYesNo(MessageKind::Confirmation, reencodeQuestion());
            }
            if (encode)
                store(turnedAtFullSize(file, Turn::None));
        } else if (size.width() > m_destWidth) {
            store(reduced(file, m_destWidth, Turn::None));
        }
    }
}

PhotoImport::Turn PhotoImport::readExif(const QString& path)
{
    m_exif.SetImageFileName(path);
    const TExifOrientation orientation = m_exif.Orientation();
    DataSet& ds = photos();
    Field* shot = ds.fieldByName(QStringLiteral("SATUEIBI"));
    if (shot->isNull())
        shot->setAsDateTime(exifDateTime(m_exif.DateTimeOriginalText()));
    ds.fieldByName(QStringLiteral("HOZONBI"))->setValue(QDate::currentDate());
    ds.fieldByName(QStringLiteral("MAKER"))->setAsString(trimmedOfControls(m_exif.Make()));
    ds.fieldByName(QStringLiteral("CAMERA"))->setAsString(trimmedOfControls(m_exif.Model()));
    if (orientation == TExifOrientation::eoRightTop)
        return Turn::Clockwise;
    if (orientation == TExifOrientation::eoLeftBottom)
        return Turn::CounterClockwise;
    return Turn::None;
}

bool PhotoImport::askSize(int width, int height)
{
    m_sizeWindow.LabelOriginalWidth->setText(QStringLiteral("幅：%1 ピクセル").arg(width));
    m_sizeWindow.LabelOriginalHeight->setText(QStringLiteral("高さ：%1 ピクセル").arg(height));
    BusyCursor::Pause arrow;
    return m_dm.prompter().showModal(m_sizeWindow) == QDialog::Accepted;
}

bool PhotoImport::resizeChosen() const
{
    return m_sizeWindow.RadioButtonResize->isChecked();
}

void PhotoImport::store(const QByteArray& jpeg)
{
    photos().fieldByName(QStringLiteral("GAZOU"))->setAsBytes(jpeg);
}

void PhotoImport::goBack(const QString& dirName, const QString& fileName)
{
    m_commands.cancel();
    DataSet& ds = photos();
    if (ds.isActive() && !ds.isEmpty())
        ds.locate({QStringLiteral("DIRNAME"), QStringLiteral("FILENAME")}, {dirName, fileName});
}

QByteArray PhotoImport::turnedAtFullSize(const QByteArray& file, Turn turn)
{
    Bitmap24 bitmap = JpegDecoder::decode(file);
    if (turn != Turn::None)
        RotateBitmap(bitmap, turn == Turn::Clockwise ? 0 : 2);
    return JpegEncoder::encode(bitmap, 90);
}

QByteArray PhotoImport::reduced(const QByteArray& file, int destWidth, Turn turn)
{
    const JpegHeader header = JpegDecoder::readHeader(file);
    // 32-bit signed arithmetic, the division truncated.
    const int height = int(qint64(header.height) * destWidth / header.width);
    Bitmap24 bitmap = JpegDecoder::decodeScaled(file, destWidth, std::max(height, 1));
    if (turn != Turn::None)
        RotateBitmap(bitmap, turn == Turn::Clockwise ? 0 : 2);
    return JpegEncoder::encode(bitmap, 90);
}
