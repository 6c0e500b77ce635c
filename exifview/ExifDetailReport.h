#pragma once

#include <QString>

class Prompter;
class TExifInfo;
class TFormExifInfo;

// The "詳細情報" command of the card: reads the Exif data of the photo file of the current
// record and shows it, one fact a line, in the Exif information window.
//
// The main window calls it from BitBtnExifInfoClick with its own reader ExifInfo1, the
// window FormExifInfo and the texts as its folder and file-name fields show them:
//     ExifDetailReport(ExifInfo1, *FormExifInfo, prompter)
//         .run(cxDBHyperLinkEditDir->text(), DBEditFilename->text());
// A missing file and a file without Exif data are told in a
// box; any other failure (an unreadable file, a broken Exif structure) leaves run() as an
// exception for the program's default error box, and the window does not open.
class ExifDetailReport
{
public:
    ExifDetailReport(TExifInfo& ExifInfo1, TFormExifInfo& FormExifInfo, Prompter& prompter);

    // The whole command; returns when the window has been closed (or was not opened).
    void run(const QString& folderText, const QString& fileNameText);

    // The photo's path: the folder, "/" unless the folder already ends in one, the name.
    static QString photoPath(const QString& folderText, const QString& fileNameText);
    // Reads the file at Path into the reader and fills the window's text box with the
    // report, line by line (a failure leaves the lines composed so far).
    void fill(const QString& Path);

private:
    void appendExifLines();
    void appendGeneralReaderFocalLength(const QString& Path);
    void appendGeneralReaderWhiteBalanceAndVersion(const QString& Path);
    void appendGpsLines();

    TExifInfo& FExifInfo;
    TFormExifInfo& FForm;
    Prompter& FPrompter;
};
