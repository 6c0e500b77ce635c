#pragma once

#include "importing/PhotoFacts.h"
#include "prompt/PromptTypes.h"

#include <QByteArray>
#include <QString>

class DataSet;
class ImageSizeQuestion;
class RecordCommands;
class TDTMPhotoDiary;

// Brings one picture file into the catalogue as a new record: where the file
// lies, the shooting date, maker and camera from its Exif data, today's date,
// and the picture reduced to the size question's width and turned upright as
// its answer and the Exif orientation ask. The new record is left in the
// insert state for the user to complete and post. Cancelling the file
// dialog or the size question takes the new record back and returns to
// the record that was current. A failure is thrown to the caller's error box
// and leaves the record with what was set so far.
class PhotoImport
{
public:
    PhotoImport(TDTMPhotoDiary& dataModule, RecordCommands& commands,
                ImageSizeQuestion& sizeQuestion);

    enum class Outcome
    {
        Imported,
        Abandoned,
        // Imported, but no Exif date read as a date: 撮影日 is left for the user.
        ShotDateMissing
    };

    // askForFile: show the open dialog first (the button); otherwise the
    // file is srcImageFilename (a drop). srcImageFilename takes the chosen path.
    Outcome run(bool askForFile, QString& srcImageFilename);

    static FileDialogOptions openPictureDialog();
    static QString turnQuestion();
    static QString reencodeQuestion();
    // The note shown when the file's Exif data holds no usable date.
    static QString shotDateMissingNote();

private:
    DataSet& photos() const;
    void goBack(const QString& dirName, const QString& fileName);
    // Fills the record's date, maker and camera from the facts.
    void fillFromExif(const PhotoFacts& facts);
    void store(const QByteArray& jpeg);

    TDTMPhotoDiary& m_dm;
    RecordCommands& m_commands;
    ImageSizeQuestion& m_sizeQuestion;
};
