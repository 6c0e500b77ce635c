#pragma once

#include "prompt/PromptTypes.h"

#include <QByteArray>
#include <QString>

class DataSet;
class RecordCommands;
class TDTMPhotoDiary;
class TExifInfo;
class TFormGazouSize;

// Brings one picture file into the catalogue as a new record: where the file
// lies, the shooting date, maker and camera from its Exif data, today's date,
// and the picture reduced to DestWidth and turned upright as the image-size
// window's choice and the Exif orientation ask. The new record is left in
// the insert state for the user to complete and post. Cancelling the file
// dialog or the image-size window takes the new record back and returns to
// the record that was current. A failure is thrown to the caller's error box
// and leaves the record with what was set so far.
class PhotoImport
{
public:
    PhotoImport(TDTMPhotoDiary& dataModule, RecordCommands& commands, TExifInfo& exifInfo,
                TFormGazouSize& sizeWindow, int& destWidth);

    // askForFile: show the open dialog first (the button); otherwise the
    // file is srcImageFilename (a drop). srcImageFilename takes the chosen path.
    void run(bool askForFile, QString& srcImageFilename);

    static FileDialogOptions openPictureDialog();
    static QString turnQuestion();
    static QString reencodeQuestion();

private:
    enum class Turn
    {
        None,
        Clockwise,
        CounterClockwise
    };
    DataSet& photos() const;
    void goBack(const QString& dirName, const QString& fileName);
    // What the picture's Exif says; fills the record's date, maker and camera.
    Turn readExif(const QString& path);
    bool askSize(int width, int height);
    bool resizeChosen() const;
    void store(const QByteArray& jpeg);
    static QByteArray turnedAtFullSize(const QByteArray& file, Turn turn);
    static QByteArray reduced(const QByteArray& file, int destWidth, Turn turn);

    TDTMPhotoDiary& m_dm;
    RecordCommands& m_commands;
    TExifInfo& m_exif;
    TFormGazouSize& m_sizeWindow;
    int& m_destWidth;
};
