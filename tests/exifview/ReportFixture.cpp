/*
 * Photo writes a decodable JPEG with the TIFF as its Exif segment into the fixture's folder;
 * Report runs the command on a path and keeps the lines seen while the window is up.
 */
#include "ReportFixture.h"

#include "TiffBuilder.h"
#include "exifview/ExifDetailReport.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QFileInfo>

QString ReportFixture::Photo(const QString& Name, const QByteArray& Tiff, int Width, int Height)
{
    return writeTestFile(Dir.filePath(Name),
                         TestJpeg::WithExif(TestJpeg::Real(Width, Height), Tiff));
}

QStringList ReportFixture::Report(const QString& Path)
{
    QStringList shown;
    Prompts.answerModal(QDialog::Accepted, [&](QDialog&) { shown = FormExifInfo.Lines(); });
    const QFileInfo file(Path);
    ExifDetailReport(ExifInfo1, FormExifInfo, Prompts).run(file.path(), file.fileName());
    return shown;
}
