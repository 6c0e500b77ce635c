#pragma once

#include "exif/TExifInfo.h"
#include "exifview/TFormExifInfo.h"
#include "ui/ScriptedPrompter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& Text, std::ostream* Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

// A reader, a window and a scripted prompter, and photo files made in a temporary folder.
class ReportFixture : public testing::Test
{
protected:
    // A decodable JPEG of Width x Height with the TIFF data as its Exif segment.
    QString Photo(const QString& Name, const QByteArray& Tiff, int Width = 640, int Height = 480);
    // Runs the command on the file and returns the window's lines as it was shown
    // (empty when it was not shown).
    QStringList Report(const QString& Path);

    QTemporaryDir Dir;
    ScriptedPrompter Prompts;
    TExifInfo ExifInfo1;
    TFormExifInfo FormExifInfo;
};
