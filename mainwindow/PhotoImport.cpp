/*
 * Imports one picture file as a new photo record. run first checks the dataset and has
 * RecordCommands post the typed record. It then remembers the current record's folder and file
 * name, appends, and takes the file from the dialog or from the caller. Next it fills the folder,
 * the file name and the picture field with the file's bytes. The Exif facts and the size question
 * then decide whether those bytes are replaced by a reduced or turned copy. A cancelled dialog or
 * question calls goBack, which cancels the append and returns to the remembered record.
 */
#include "mainwindow/PhotoImport.h"

#include "catalogue/TDTMPhotoDiary.h"
#include "importing/PhotoFile.h"
#include "importing/StoredPicture.h"
#include "mainwindow/RecordCommands.h"
#include "prompt/Prompter.h"
#include "settings/ImageSizeQuestion.h"
#include "ui/BusyCursor.h"

#include <QDir>
#include <QFileInfo>

PhotoImport::PhotoImport(TDTMPhotoDiary& dataModule, RecordCommands& commands,
                         ImageSizeQuestion& sizeQuestion)
    : m_dm(dataModule), m_commands(commands), m_sizeQuestion(sizeQuestion)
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

QString PhotoImport::shotDateMissingNote()
{
    return QStringLiteral("この写真のExif情報には撮影日時がありません。\r\n"
                          "撮影日を入力してから登録してください。");
}

DataSet& PhotoImport::photos() const
{
    return m_dm.IBDataSetPhotoDiary;
}

PhotoImport::Outcome PhotoImport::run(bool askForFile, QString& srcImageFilename)
{
    DataSet& ds = photos();
    if (!ds.isActive())
        return Outcome::Abandoned;
    // Typed text of the record on screen goes into it before the append
    // posts it; a refused post has been told and stops the import.
    if (!m_commands.postTypedRecord())
        return Outcome::Abandoned;
    // Read before append, because the appended record has its own empty fields; these name the
    // record to return to on cancel, and with an empty dataset they stay empty and goBack does not
    // locate.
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
            return Outcome::Abandoned;
        }
        // Written back so the caller holds the path that was actually imported.
        srcImageFilename = *chosen;
    }

    BusyCursor busy;
    // The folder is stored without the file name and with native separators: on Windows,
    // C:/pics/a.jpg gives DIRNAME C:\pics and FILENAME a.jpg.
    const QFileInfo info(srcImageFilename);
    ds.fieldByName(QStringLiteral("DIRNAME"))
        ->setAsString(QDir::toNativeSeparators(info.absolutePath()));
    ds.fieldByName(QStringLiteral("FILENAME"))->setAsString(info.fileName());

    const QByteArray file = PhotoFile::read(srcImageFilename);
    // A folder import later passes this file over once the record is posted.
    m_dm.noteImportedFile(ds.fieldByName(QStringLiteral("TOUROKUID"))->asInteger(),
                          PhotoFile::sha256(file));
    // The size comes from the original bytes, so the question and the reduce test below see the
    // file's own width, not that of a copy already made.
    const QSize size = PhotoFacts::pictureSize(file);
    store(file); // the card shows the picture at once

    const PhotoFacts facts = PhotoFacts::readExif(file);
    if (facts.hasExif)
        fillFromExif(facts);
    // No answer means the question was cancelled: the record is taken back as for a cancelled
    // dialog, along with the picture already stored in it.
    const std::optional<ImageSizeQuestion::Answer> answer = m_sizeQuestion.ask(size);
    if (!answer) {
        goBack(lastDir, lastFile);
        return Outcome::Abandoned;
    }
    // Reducing needs both a yes to resizing and a wider picture: with destWidth 1024, a
    // 4000-pixel-wide file is reduced and an 800-pixel-wide one keeps its size.
    const bool reduce = answer->resize && size.width() > answer->destWidth;
    if (facts.hasExif) {
        // Without resizing, the user is asked about turning only when Exif says the picture is not
        // upright; with resizing, the turn is made without asking, either inside the reduction or
        // at full size.
        if (!answer->resize) {
            bool turnIt = false;
            if (facts.turn != PictureTurn::None) {
                BusyCursor::Pause arrow;
                turnIt = m_dm.prompter().askYesNo(MessageKind::Confirmation, turnQuestion());
            }
            if (turnIt)
                store(StoredPicture::turnedAtFullSize(file, facts.turn));
        } else if (reduce) {
            store(StoredPicture::reduced(file, answer->destWidth, facts.turn));
        } else if (facts.turn != PictureTurn::None) {
            store(StoredPicture::turnedAtFullSize(file, facts.turn));
        }
    } else if (!answer->resize) {
        // A file without Exif has no turn to apply, so the question is only whether to re-encode
        // it at full size, which passes PictureTurn::None.
        bool encode = false;
        {
            BusyCursor::Pause arrow;
            encode = m_dm.prompter().askYesNo(MessageKind::Confirmation, reencodeQuestion());
        }
        if (encode)
            store(StoredPicture::turnedAtFullSize(file, PictureTurn::None));
    } else if (reduce) {
        store(StoredPicture::reduced(file, answer->destWidth, PictureTurn::None));
    }
    // Only a file with Exif data but no readable date gives ShotDateMissing; a file without Exif
    // counts as Imported. Any branch above that stored nothing leaves the file's own bytes in the
    // record.
    return facts.hasExif && !facts.shot ? Outcome::ShotDateMissing : Outcome::Imported;
}

void PhotoImport::fillFromExif(const PhotoFacts& facts)
{
    DataSet& ds = photos();
    Field* shot = ds.fieldByName(QStringLiteral("SATUEIBI"));
    // Without a date that reads as one, 撮影日 stays empty for the user to type.
    if (shot->isNull() && facts.shot)
        shot->setAsDateTime(*facts.shot);
    // Today's date, maker and camera are set only when the file has Exif data, because this method
    // is called only then.
    ds.fieldByName(QStringLiteral("HOZONBI"))->setValue(QDate::currentDate());
    ds.fieldByName(QStringLiteral("MAKER"))->setAsString(facts.maker);
    ds.fieldByName(QStringLiteral("CAMERA"))->setAsString(facts.model);
}

void PhotoImport::store(const QByteArray& jpeg)
{
    photos().fieldByName(QStringLiteral("GAZOU"))->setAsBytes(jpeg);
}

void PhotoImport::goBack(const QString& dirName, const QString& fileName)
{
    // The dropped insert is cancelled through RecordCommands, so it is committed like any cancel;
    // then the cursor moves back to the remembered record by folder and file name.
    m_commands.cancel();
    DataSet& ds = photos();
    if (ds.isActive() && !ds.isEmpty())
        ds.locate({QStringLiteral("DIRNAME"), QStringLiteral("FILENAME")}, {dirName, fileName});
}
